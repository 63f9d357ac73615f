// SPDX-License-Identifier: MIT
#include "DiagramStyling.h"

DiagramStyling::DiagramStyling(QObject *parent)
    : PaletteStyling(parent)
{
    setPixelAligned(true);
}

QPen DiagramStyling::pen(int role, bool alternate)
{
    if (role != FrameUnderRole && role != FrameOverRole)
        return PaletteStyling::pen(role, alternate);
    // The members paint over the frame, so only its outer half shows beside their outline: a
    // wide glow in the highlight colour under a dashed line.
    QColor glow = color(FrameOverRole, alternate);
    glow.setAlpha(90);
    QPen pen = role == FrameUnderRole ? QPen(glow, 8)
                                      : QPen(color(FrameOverRole, alternate), 2, Qt::DashLine);
    pen.setCosmetic(true);
    return pen;
}
