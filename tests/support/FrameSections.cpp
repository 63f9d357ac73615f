// SPDX-License-Identifier: MIT
#include "FrameSections.h"

// Supplies the window frame sections as an ordered list and as a set built from that same list, so
// the two cannot drift apart, and pairs each section with the one straight across the rectangle.
QList<Qt::WindowFrameSection> scaleSectionList()
{
    return {Qt::LeftSection,  Qt::TopLeftSection,     Qt::TopSection,    Qt::TopRightSection,
            Qt::RightSection, Qt::BottomRightSection, Qt::BottomSection, Qt::BottomLeftSection};
}

QSet<Qt::WindowFrameSection> allScaleSections()
{
    const QList<Qt::WindowFrameSection> list = scaleSectionList();
    return QSet<Qt::WindowFrameSection>(list.cbegin(), list.cend());
}

Qt::WindowFrameSection oppositeSection(Qt::WindowFrameSection section)
{
    switch (section) {
    case Qt::LeftSection:
        return Qt::RightSection;
    case Qt::TopLeftSection:
        return Qt::BottomRightSection;
    case Qt::TopSection:
        return Qt::BottomSection;
    case Qt::TopRightSection:
        return Qt::BottomLeftSection;
    case Qt::RightSection:
        return Qt::LeftSection;
    case Qt::BottomRightSection:
        return Qt::TopLeftSection;
    case Qt::BottomSection:
        return Qt::TopSection;
    case Qt::BottomLeftSection:
        return Qt::TopRightSection;
    default:
        return Qt::NoSection;
    }
}
