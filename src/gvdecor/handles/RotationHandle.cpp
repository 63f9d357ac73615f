// SPDX-License-Identifier: MIT
#include <gvdecor/handles/RotationHandle.h>

#include <gvdecor/styling/DrawUtils.h>
#include <gvdecor/transform/TransformHelpers.h>

#include "HandleMapping_p.h"
#include "MagnetAngles_p.h"

#include <QGraphicsSceneMouseEvent>

#include <cmath>
#include <utility>

using namespace gvdecor::detail;

namespace {
constexpr double Pi = 3.141592653589793;

// Scene y grows downwards, so the angle grows clockwise on screen. The result lies in [-180, 180],
// and a point on the pivot itself gives 0.
double degreesFrom(const QPointF &pivot, const QPointF &point)
{
    return std::atan2(point.y() - pivot.y(), point.x() - pivot.x()) * 180 / Pi;
}
} // namespace

RotationHandle::RotationHandle(const QRectF &rect, QGraphicsItem *parent)
    : AbstractHandle(rect, parent)
{
}

RotationHandle::~RotationHandle() = default;

void RotationHandle::addMagnet(double angle)
{
    // Folding changes the local copy, so -90 is stored as 270. Angles of 360 and above are stored
    // as given, which MagnetAngles::distance() allows for by taking the difference modulo 360.
    if (!MagnetAngles::fold(&angle)) {
        qWarning("RotationHandle::addMagnet: ignoring a non-finite angle");
        return;
    }
    m_magnets.append(angle);
}

void RotationHandle::clearMagnets()
{
    m_magnets.clear();
}

QList<double> RotationHandle::magnets() const
{
    return m_magnets;
}

// Taken unchecked: with zero or a negative area no magnet catches, since mouseMoveEvent() asks for
// an area strictly greater than a distance that is at least 0.
void RotationHandle::setMagnetArea(double area)
{
    m_magnetArea = area;
}

double RotationHandle::magnetArea() const
{
    return m_magnetArea;
}

void RotationHandle::setShiftStep(double step)
{
    if (!std::isfinite(step) || step < 0) {
        qWarning("RotationHandle::setShiftStep: ignoring %g, the step must be 0 (off) or a "
                 "positive finite angle",
                 step);
        return;
    }
    m_shiftStep = step;
}

double RotationHandle::shiftStep() const
{
    return m_shiftStep;
}

void RotationHandle::paint(QPainter *painter, const QStyleOptionGraphicsItem *option,
                           QWidget *widget)
{
    Q_UNUSED(option)
    Q_UNUSED(widget)
    DrawUtils::paintRotationHandle(painter, boundingRect(), stylingObject(), false);
}

void RotationHandle::mousePressEvent(QGraphicsSceneMouseEvent *event)
{
    beginLeftDrag(event);
}

// Only reports a turn and leaves the handle where it is; the receiver of rotationChanged() turns
// the group. The press point is fixed in handle coordinates and mapped afresh on each move, so
// once the handle has followed, the travel is what remains since the last step, not the whole
// drag.
void RotationHandle::mouseMoveEvent(QGraphicsSceneMouseEvent *event)
{
    if (!isLeftDragMove(event))
        return;
    const QPointF pivot = mapToScene(transformOriginPoint());
    const QPointF press = gvdecor::detail::HandleMapping::pressInScene(this, event);
    const QPointF pointer = event->scenePos();
    // Crossing the seam of atan2 adds a whole turn: from 179 to -179 degrees gives -358, which
    // ends in the same direction as 2.
    const double travel = degreesFrom(pivot, pointer) - degreesFrom(pivot, press);
    const double current = gvdecor::detail::HandleMapping::sceneRotation(this);

    double target = current + travel;
    // Both bounded: |current| <= 180 and |travel| < 360, so each loop runs at most twice.
    while (target > 360)
        target -= 360;
    while (target < 0)
        target += 360;

    if (m_shiftStep > 0 && (event->modifiers() & Qt::ShiftModifier)) {
        // The resulting rotation is rounded, not the travel: at 10 degrees with a travel of 25 and
        // a step of 15, the target 35 rounds to 30 and the report is 20.
        Q_EMIT rotationChanged(std::round(target / m_shiftStep) * m_shiftStep - current);
        return;
    }
    double diff = travel;
    for (double magnet : std::as_const(m_magnets)) {
        // The first magnet in range wins in the order added, even if a later one is nearer. At 80
        // degrees with a travel of 8, a magnet at 90 is 2 away from the target 88, so 10 is
        // reported instead of 8.
        if (m_magnetArea > MagnetAngles::distance(magnet, target)) {
            diff = magnet - current;
            break;
        }
    }
    Q_EMIT rotationChanged(diff);
}

void RotationHandle::mouseReleaseEvent(QGraphicsSceneMouseEvent *event)
{
    if (endLeftDragAfterMove(event))
        Q_EMIT rotationFinished();
}
