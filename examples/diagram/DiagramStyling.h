// SPDX-License-Identifier: MIT
#ifndef GVDECOR_DIAGRAM_DIAGRAMSTYLING_H
#define GVDECOR_DIAGRAM_DIAGRAMSTYLING_H

#include <gvdecor/styling/PaletteStyling.h>

// The palette's look with a frame that shows on the shapes' own dark outlines: a wide glow
// under a dashed line, both in the highlight colour.
class DiagramStyling : public PaletteStyling
{
public:
    explicit DiagramStyling(QObject *parent = nullptr);

    QPen pen(int role, bool alternate) override;
};

#endif
