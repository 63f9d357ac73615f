// SPDX-License-Identifier: MIT
#ifndef GVDECOR_SCALELIMITS_P_H
#define GVDECOR_SCALELIMITS_P_H

// Private to the library; not installed.

#include <QSizeF>
#include <QTransform>

#include <limits>

namespace gvdecor::detail {

// Bounds on the factors of one scale step, gathered from lengths that the step multiplies: the
// frame's sides, the wrapped items' sides. A factor is held back only as far as its tightest
// bound needs, and never past 1, so a length already outside its bounds is not pushed further
// out but is not pulled in either.
class ScaleLimits
{
public:
    // A length along `direction`, given in the step's coordinates (the decoration's), which
    // `measure` maps into the coordinates the bounds are given in. A direction along an axis is
    // scaled by that axis's factor alone; any other counts against both, at the smaller factor.
    void add(const QPointF &direction, const QTransform &measure, qreal minimum, qreal maximum);

    // The factors held within every bound; uniform ones stay uniform.
    QSizeF clamp(const QSizeF &factor, bool uniform) const;

private:
    static constexpr qreal Unlimited = std::numeric_limits<qreal>::infinity();

    void bound(int axis, qreal length, qreal minimum, qreal maximum);
    qreal clampAxis(qreal factor, qreal low, qreal high) const;

    qreal m_low[2] = {0, 0};
    qreal m_high[2] = {Unlimited, Unlimited};
};

} // namespace gvdecor::detail

#endif
