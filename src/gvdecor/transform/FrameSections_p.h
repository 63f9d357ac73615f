// SPDX-License-Identifier: MIT
#ifndef GVDECOR_FRAMESECTIONS_P_H
#define GVDECOR_FRAMESECTIONS_P_H

// Private to the library; not installed.

#include <Qt>

namespace gvdecor::detail {

namespace FrameSections {

// Which axes of the frame a side or corner handle moves.
inline bool movesX(Qt::WindowFrameSection section)
{
    return section != Qt::TopSection && section != Qt::BottomSection;
}

inline bool movesY(Qt::WindowFrameSection section)
{
    return section != Qt::LeftSection && section != Qt::RightSection;
}

} // namespace FrameSections

} // namespace gvdecor::detail

#endif
