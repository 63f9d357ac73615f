// SPDX-License-Identifier: MIT
#include <gvdecor/transform/TransformHelpers.h>

#include "FiniteGeometry_p.h"
#include "FrameSections_p.h"

#include <QtMath>

#include <cmath>

using namespace gvdecor::detail;

namespace {

// Exact values at multiples of 90 degrees, as QTransform::rotate gives them, so that a snapped
// angle produces an exactly axis-aligned transform.
void sinCos(double degrees, double *s, double *c)
{
    double folded = std::fmod(degrees, 360.0);
    if (folded < 0)
        folded += 360.0;
    if (folded == 0.0) {
        *s = 0.0;
        *c = 1.0;
    } else if (folded == 90.0) {
        *s = 1.0;
        *c = 0.0;
    } else if (folded == 180.0) {
        *s = 0.0;
        *c = -1.0;
    } else if (folded == 270.0) {
        *s = -1.0;
        *c = 0.0;
    } else {
        const double r = qDegreesToRadians(degrees);
        *s = std::sin(r);
        *c = std::cos(r);
    }
}

// A pointer put on the anchor reaches us through mappings that leave rounding noise, which
// would pass as a tiny positive factor and collapse the group all the same. No real move
// shrinks an axis to a billionth in one step, so such a factor counts as zero.
constexpr double minimumFactor = 1e-9;

bool isUsableFactor(double factor)
{
    return std::isfinite(factor) && factor >= minimumFactor;
}

// The factor that carries `press` onto `current` about `anchor` on one axis, or a negative
// value when no usable factor does.
double axisFactor(double anchor, double press, double current)
{
    const double factor = (current - anchor) / (press - anchor);
    return isUsableFactor(factor) ? factor : -1.0;
}

} // namespace

namespace Tessel {

double ExtractRotation(const QTransform &transform)
{
    const double angle = qRadiansToDegrees(std::atan2(transform.m12(), transform.m11()));
    // atan2 gives -180 for a half turn whose m12 is -0.0.
    return angle <= -180.0 ? angle + 360.0 : angle;
}

QPointF ExtractTranslate(const QTransform &transform)
{
    return QPointF(transform.dx(), transform.dy());
}

QTransform SetRotation(const QTransform &transform, double angle)
{
    if (!std::isfinite(angle)) {
        qWarning("Tessel::SetRotation: ignoring a non-finite angle");
        return transform;
    }
    // Split the linear part L into K * R(current): K keeps scale and shear, and its first row
    // lies on the x axis. Then rebuild as K * R(angle).
    const double current = std::atan2(transform.m12(), transform.m11());
    const double c0 = std::cos(current);
    const double s0 = std::sin(current);
    const double k11 = std::hypot(transform.m11(), transform.m12());
    double k21 = transform.m21() * c0 + transform.m22() * s0;
    // A shear no larger than the rounding of the split is none, so that a right angle gives
    // an exactly axis-aligned transform.
    if (std::abs(k21) <= 1e-12 * std::hypot(transform.m21(), transform.m22()))
        k21 = 0.0;
    const double k22 = -transform.m21() * s0 + transform.m22() * c0;

    double s = 0;
    double c = 1;
    sinCos(angle, &s, &c);
    return QTransform(k11 * c, k11 * s, transform.m13(), k21 * c - k22 * s, k21 * s + k22 * c,
                      transform.m23(), transform.m31(), transform.m32(), transform.m33());
}

QSizeF CalculateResizeFactor(QPointF anchor, QPointF pressPoint, QPointF currentPoint,
                             bool keepAspect, Qt::WindowFrameSection section)
{
    const bool x = FrameSections::movesX(section);
    const bool y = FrameSections::movesY(section);
    if (section == Qt::NoSection || section > Qt::BottomLeftSection || (!x && !y))
        return QSizeF();
    if (!FiniteGeometry::isFinite(anchor) || !FiniteGeometry::isFinite(pressPoint)
        || !FiniteGeometry::isFinite(currentPoint))
        return QSizeF();

    if (keepAspect && x && y) {
        // One factor for both axes: the projection of the pointer's offset on the press offset,
        // which carries the press point as close to the pointer as a uniform scale can.
        const QPointF press = pressPoint - anchor;
        const QPointF current = currentPoint - anchor;
        const double factor =
            QPointF::dotProduct(current, press) / QPointF::dotProduct(press, press);
        if (!isUsableFactor(factor))
            return QSizeF();
        return QSizeF(factor, factor);
    }

    const double fx = x ? axisFactor(anchor.x(), pressPoint.x(), currentPoint.x()) : 1.0;
    const double fy = y ? axisFactor(anchor.y(), pressPoint.y(), currentPoint.y()) : 1.0;
    if (fx < 0 || fy < 0)
        return QSizeF();
    if (keepAspect)
        return x ? QSizeF(fx, fx) : QSizeF(fy, fy);
    return QSizeF(fx, fy);
}

} // namespace Tessel
