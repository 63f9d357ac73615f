// SPDX-License-Identifier: MIT
#include "Geometry.h"

#include <QGraphicsItem>
#include <QStringList>

#include <cmath>

namespace {

// Flattens the matrix row by row, so that two matrices can be compared index by index. Taking
// `out` as a reference to an array of nine makes a buffer of another size a compile error.
void entries(const QTransform &t, qreal (&out)[9])
{
    const qreal all[] = {t.m11(), t.m12(), t.m13(), t.m21(), t.m22(),
                         t.m23(), t.m31(), t.m32(), t.m33()};
    for (int i = 0; i < 9; ++i)
        out[i] = all[i];
}

} // namespace

bool fuzzyEqual(const QTransform &a, const QTransform &b, qreal eps)
{
    qreal ea[9];
    qreal eb[9];
    entries(a, ea);
    entries(b, eb);
    for (int i = 0; i < 9; ++i) {
        // Written as a negated `<=` because any comparison with NaN is false: a plain `> eps`
        // would let a NaN entry pass as equal. Two equal infinities fail as well, since their
        // difference is NaN.
        if (!(qAbs(ea[i] - eb[i]) <= eps))
            return false;
    }
    return true;
}

bool fuzzyEqual(const QRectF &a, const QRectF &b, qreal eps)
{
    // Compares edges, not sizes, so errors in position and width add up: x off by 0.6 eps and
    // width off by 0.6 eps put the right edge 1.2 eps away, which fails.
    return qAbs(a.left() - b.left()) <= eps && qAbs(a.top() - b.top()) <= eps
        && qAbs(a.right() - b.right()) <= eps && qAbs(a.bottom() - b.bottom()) <= eps;
}

bool nearPoint(const QPointF &a, const QPointF &b, qreal tolerance)
{
    // The tolerance holds for each axis on its own: with tolerance 1, (0, 0) and (1, 1) are near
    // although 1.41 apart.
    return std::abs(a.x() - b.x()) <= tolerance && std::abs(a.y() - b.y()) <= tolerance;
}

bool nearSize(const QSizeF &a, const QSizeF &b, qreal tolerance)
{
    return std::abs(a.width() - b.width()) <= tolerance
        && std::abs(a.height() - b.height()) <= tolerance;
}

bool nearPolygon(const QPolygonF &a, const QPolygonF &b, qreal tolerance)
{
    // Keeps `b.at(i)` in range below. Corners are matched by index, so the same outline started
    // from another corner does not match.
    if (a.size() != b.size())
        return false;
    for (int i = 0; i < a.size(); ++i) {
        if (!nearPoint(a.at(i), b.at(i), tolerance))
            return false;
    }
    return true;
}

bool isFinite(const QTransform &t)
{
    qreal all[9];
    entries(t, all);
    for (qreal entry : all) {
        if (!std::isfinite(entry))
            return false;
    }
    return true;
}

bool isFinite(const QRectF &r)
{
    return std::isfinite(r.x()) && std::isfinite(r.y()) && std::isfinite(r.width())
        && std::isfinite(r.height());
}

bool isFinite(const QPointF &p)
{
    return std::isfinite(p.x()) && std::isfinite(p.y());
}

QString describe(const QTransform &t)
{
    return QStringLiteral("[%1 %2 %3; %4 %5 %6; %7 %8 %9]")
        .arg(t.m11())
        .arg(t.m12())
        .arg(t.m13())
        .arg(t.m21())
        .arg(t.m22())
        .arg(t.m23())
        .arg(t.m31())
        .arg(t.m32())
        .arg(t.m33());
}

QString describe(const QPointF &p)
{
    // Seventeen significant digits tell any two different doubles apart, so a mismatch just over a
    // tiny tolerance still shows in the message.
    return QStringLiteral("(%1, %2)").arg(p.x(), 0, 'g', 17).arg(p.y(), 0, 'g', 17);
}

QString describe(const QSizeF &s)
{
    return QStringLiteral("(%1 x %2)").arg(s.width(), 0, 'g', 17).arg(s.height(), 0, 'g', 17);
}

QString describe(const QPolygonF &polygon)
{
    QStringList points;
    for (const QPointF &p : polygon)
        points << describe(p);
    return points.join(QLatin1Char(' '));
}

double angleDistance(double a, double b)
{
    // `std::remainder` rounds to the nearest whole turn, leaving -180 to 180: for 350 and 10, 340
    // becomes -20, and the distance is 20.
    return std::abs(std::remainder(a - b, 360.0));
}

QSizeF axisScales(const QTransform &t)
{
    // Lengths carry no sign, so a mirrored axis reads the same as a plain one, and rotation does
    // not change them.
    return QSizeF(std::hypot(t.m11(), t.m12()), std::hypot(t.m21(), t.m22()));
}

QPolygonF sceneCorners(const QGraphicsItem *item)
{
    // Maps the corners themselves, so a turned item stays turned. A polygon made from a rectangle
    // is closed: five points, the last repeating the first.
    return item->sceneTransform().map(QPolygonF(item->boundingRect()));
}

QPointF inside(const QGraphicsItem *item)
{
    return item->mapToScene(item->boundingRect().center());
}

QSet<QGraphicsItem *> asSet(const QList<QGraphicsItem *> &items)
{
    return QSet<QGraphicsItem *>(items.cbegin(), items.cend());
}
