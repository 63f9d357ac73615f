// SPDX-License-Identifier: MIT
#ifndef GVDECOR_EDITREADOUT_H
#define GVDECOR_EDITREADOUT_H

#include <gvdecor/gvdecor_export.h>

#include <QMetaType>
#include <QPointF>
#include <QSizeF>

/// Where a decoration's frame stands during a drag, turn or resize, in scene units, for a status
/// bar or a tooltip; GroupDecoration::editProgressed() carries it at every step.
struct GVDECOR_EXPORT EditReadout
{
    /// The scene position of the frame's top-left corner, as the group's own axes see it.
    QPointF pos;
    /// The frame's width and height along the group's own axes, in scene units.
    QSizeF size;
    /// The group's turn on screen, in degrees, as Tessel::ExtractRotation() reads it.
    qreal angle = 0;
    /// How far that corner has moved in the scene since the gesture began.
    QPointF delta;
};

Q_DECLARE_METATYPE(EditReadout)

#endif
