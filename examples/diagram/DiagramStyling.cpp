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
    QPen pen = role == FrameUnderRole ? QPen(QColor(255, 255, 255, 230), 5)
                                      : QPen(color(role, alternate), 2, Qt::DashLine);
    pen.setCosmetic(true);
    return pen;
}
