// SPDX-License-Identifier: MIT
#ifndef GVDECOR_FLIPFACTOR_P_H
#define GVDECOR_FLIPFACTOR_P_H

// Private to the library; not installed.

#include <QPointF>
#include <QSizeF>

namespace gvdecor::detail {

// As Tessel::CalculateResizeFactor, except that a pointer past the anchor gives a negative
// factor, a mirror, on that axis. The frame's extent between `handle` and `anchor` never falls
// below `minimumLength` on a moved axis, so no factor is zero: a pointer on the anchor holds the
// frame at that length on the side it was. Returns false, leaving `factor` alone, for
// non-finite input or a section that moves nothing (an invalid QSizeF cannot say so: (-1, -1)
// is a mirror of both axes).
bool flippingResizeFactor(const QPointF &anchor, const QPointF &handle, const QPointF &press,
                          const QPointF &current, bool keepAspect, Qt::WindowFrameSection section,
                          qreal minimumLength, QSizeF *factor);

} // namespace gvdecor::detail

#endif
