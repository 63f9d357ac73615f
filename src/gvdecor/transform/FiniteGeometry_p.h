// SPDX-License-Identifier: MIT
#ifndef GVDECOR_FINITEGEOMETRY_P_H
#define GVDECOR_FINITEGEOMETRY_P_H

// Private to the library; not installed.

#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QTransform>

#include <algorithm>
#include <iterator>

#include <cmath>

namespace gvdecor::detail {

namespace FiniteGeometry {

// Far beyond any document, and far enough below the largest double that what the library
// composes from such a value (scales up to a billionfold, view scales up to a millionfold)
// stays finite and can be undone.
constexpr qreal maxCoordinate = 1e15;

// Finite in every coordinate, however large.
inline bool isFinite(const QPointF &p)
{
    return std::isfinite(p.x()) && std::isfinite(p.y());
}

inline bool isFinite(const QRectF &r)
{
    return isFinite(r.topLeft()) && isFinite(r.bottomRight());
}

inline bool isFinite(const QTransform &t)
{
    const qreal entries[] = {t.m11(), t.m12(), t.m13(), t.m21(), t.m22(),
                             t.m23(), t.m31(), t.m32(), t.m33()};
    return std::all_of(std::cbegin(entries), std::cend(entries),
                       [](qreal entry) { return std::isfinite(entry); });
}

inline bool isUsable(qreal v)
{
    return std::isfinite(v) && std::abs(v) <= maxCoordinate;
}

inline bool isUsable(const QPointF &p)
{
    return isUsable(p.x()) && isUsable(p.y());
}

inline bool isUsable(const QSizeF &s)
{
    return isUsable(s.width()) && isUsable(s.height());
}

inline bool isUsable(const QRectF &r)
{
    return isUsable(r.topLeft()) && isUsable(r.bottomRight());
}

} // namespace FiniteGeometry

} // namespace gvdecor::detail

#endif
