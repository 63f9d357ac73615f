// SPDX-License-Identifier: MIT
#ifndef GVDECOR_GVDECOR_H
#define GVDECOR_GVDECOR_H

#include <gvdecor/gvdecor_export.h>

#include <gvdecor/styling/DrawUtils.h>
#include <gvdecor/styling/PaletteStyling.h>
#include <gvdecor/styling/StylingObject.h>

#include <gvdecor/transform/SnapSettings.h>
#include <gvdecor/transform/TransformHelpers.h>

#include <gvdecor/handles/AbstractHandle.h>
#include <gvdecor/handles/PointHandle.h>
#include <gvdecor/handles/RotationHandle.h>
#include <gvdecor/handles/ScaleHandle.h>

#include <gvdecor/tools/AbstractTool.h>
#include <gvdecor/tools/PointTool.h>
#include <gvdecor/tools/RotationTool.h>
#include <gvdecor/tools/ScaleTool.h>
#include <gvdecor/tools/SizeTool.h>
#include <gvdecor/tools/ToolEvent.h>

#include <gvdecor/decoration/EditReadout.h>
#include <gvdecor/decoration/GroupDecoration.h>

#include <gvdecor/selection/GroupEditCommand.h>
#include <gvdecor/selection/NoSelectionBox.h>
#include <gvdecor/selection/SelectionDecorator.h>

#endif
