// SPDX-License-Identifier: MIT
#include "FlipFactor_p.h"

#include "FiniteGeometry_p.h"
#include "FrameSections_p.h"

#include <algorithm>
#include <cmath>

namespace gvdecor::detail {

namespace {

// Held away from zero: at least `least` in magnitude, keeping its sign (a zero keeps the
// frame's side).
qreal awayFromZero(qreal factor, qreal least)
{
    // A zero factor has no sign to keep and takes `least` as positive; with a `least` of zero it
    // stays zero, which the caller's last check refuses.
    if (std::abs(factor) >= least)
        return factor;
    return factor < 0 ? -least : least;
}

} // namespace

// Measures from the anchor to the press, not to the handle, so a handle grabbed off its centre
// still starts at a factor of 1.
bool flippingResizeFactor(const QPointF &anchor, const QPointF &handle, const QPointF &press,
                          const QPointF &current, bool keepAspect, Qt::WindowFrameSection section,
                          qreal minimumLength, QSizeF *factor)
{
    const bool x = FrameSections::movesX(section);
    const bool y = FrameSections::movesY(section);
    if (section == Qt::NoSection || section > Qt::BottomLeftSection || (!x && !y))
        return false;
    if (!FiniteGeometry::isFinite(anchor) || !FiniteGeometry::isFinite(handle)
        || !FiniteGeometry::isFinite(press) || !FiniteGeometry::isFinite(current)
        || !(minimumLength > 0) || !std::isfinite(minimumLength))
        return false;
    const QPointF pressOffset = press - anchor;
    const QPointF offset = current - anchor;
    const qreal extentX = std::abs(handle.x() - anchor.x());
    const qreal extentY = std::abs(handle.y() - anchor.y());
    const auto axis = [](qreal to, qreal from) {
        // A press level with the anchor gives nothing to divide by, so that axis keeps its size.
        return from != 0 ? to / from : qreal(1);
    };
    // With a minimum of 2, an extent of 40 may shrink to a factor of 0.05.
    const auto least = [minimumLength](qreal extent) {
        return extent > 0 ? minimumLength / extent : qreal(0);
    };

    QSizeF result;
    if (keepAspect && x && y) {
        // The projection of the pointer's offset on the press offset, as without flipping.
        const qreal norm = QPointF::dotProduct(pressOffset, pressOffset);
        if (!(norm > 0))
            return false;
        // A press offset of (30, 40) and a pointer offset of (-15, -20) give -1250 / 2500 = -0.5,
        // a mirror at half size.
        const qreal f = QPointF::dotProduct(offset, pressOffset) / norm;
        // One factor serves both axes, so the stricter minimum holds for both.
        const qreal held = awayFromZero(f, std::max(least(extentX), least(extentY)));
        result = QSizeF(held, held);
    } else {
        qreal fx = x ? awayFromZero(axis(offset.x(), pressOffset.x()), least(extentX)) : 1;
        qreal fy = y ? awayFromZero(axis(offset.y(), pressOffset.y()), least(extentY)) : 1;
        if (keepAspect) {
            if (x)
                fy = fx;
            else
                fx = fy;
        }
        result = QSizeF(fx, fy);
    }
    // Dividing by a tiny press offset can overflow, and an axis without extent has no minimum to
    // keep it off zero.
    if (!std::isfinite(result.width()) || !std::isfinite(result.height()) || result.width() == 0
        || result.height() == 0)
        return false;
    *factor = result;
    return true;
}

} // namespace gvdecor::detail
