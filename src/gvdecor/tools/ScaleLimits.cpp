// SPDX-License-Identifier: MIT
#include "ScaleLimits_p.h"

#include <QLineF>

#include <algorithm>
#include <cmath>

namespace gvdecor::detail {

// Gathers a lowest and highest scale factor for each axis, then holds a requested factor between
// them. Each add() measures one length and narrows the range through bound(), so the calls belong
// before clamp(), which applies the result. With nothing added, factors from 0 up pass unchanged.
void ScaleLimits::add(const QPointF &direction, const QTransform &measure, qreal minimum,
                      qreal maximum)
{
    const qreal dx = std::abs(direction.x());
    const qreal dy = std::abs(direction.y());
    const qreal tolerance = 1e-9 * std::max(dx, dy);
    const auto parentLength = [&measure](const QPointF &d) {
        return QLineF(measure.map(QPointF()), measure.map(d)).length();
    };
    if (dy <= tolerance) {
        bound(0, parentLength(QPointF(direction.x(), 0)), minimum, maximum);
    } else if (dx <= tolerance) {
        bound(1, parentLength(QPointF(0, direction.y())), minimum, maximum);
    } else {
        const qreal length = parentLength(direction);
        bound(0, length, minimum, maximum);
        bound(1, length, minimum, maximum);
    }
}

void ScaleLimits::bound(int axis, qreal length, qreal minimum, qreal maximum)
{
    // Nothing to hold on a side without extent.
    if (!(length > 0) || !std::isfinite(length))
        return;
    // A side 50 long with limits 20 and 200 allows factors from 0.4 to 4.
    m_low[axis] = std::max(m_low[axis], minimum / length);
    m_high[axis] = std::min(m_high[axis], maximum / length);
}

qreal ScaleLimits::clampAxis(qreal factor, qreal low, qreal high) const
{
    // A side already too short may give a low of 1.5; a factor of 0.8 then becomes 1, not 1.5.
    if (factor < 1)
        return std::min(qreal(1), std::max(factor, low));
    if (factor > 1)
        return std::max(qreal(1), std::min(factor, high));
    return factor;
}

QSizeF ScaleLimits::clamp(const QSizeF &factor, bool uniform) const
{
    // Only the width's factor is read here, against the tighter bounds of both axes.
    if (uniform) {
        const qreal f =
            clampAxis(factor.width(), std::max(m_low[0], m_low[1]), std::min(m_high[0], m_high[1]));
        return QSizeF(f, f);
    }
    return QSizeF(clampAxis(factor.width(), m_low[0], m_high[0]),
                  clampAxis(factor.height(), m_low[1], m_high[1]));
}

} // namespace gvdecor::detail
