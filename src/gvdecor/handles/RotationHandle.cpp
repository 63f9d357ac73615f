// SPDX-License-Identifier: MIT
#include <gvdecor/handles/RotationHandle.h>

#include <gvdecor/styling/DrawUtils.h>
#include <gvdecor/transform/TransformHelpers.h>

#include <QGraphicsSceneMouseEvent>

#include <cmath>
#include <utility>

namespace {
constexpr double Pi = 3.141592653589793;

double degreesFrom(const QPointF &pivot, const QPointF &point)
{
    return std::atan2(point.y() - pivot.y(), point.x() - pivot.x()) * 180 / Pi;
}

// How far apart two directions are, the short way round: in [0, 180].
double angularDistance(double a, double b)
{
    const double d = std::fmod(std::abs(a - b), 360.0);
    return d > 180.0 ? 360.0 - d : d;
}
} // namespace

RotationHandle::RotationHandle(const QRectF &rect, QGraphicsItem *parent)
    : AbstractHandle(rect, parent)
{
}

RotationHandle::~RotationHandle() = default;

void RotationHandle::addMagnet(double angle)
{
    if (!std::isfinite(angle)) {
        qWarning("RotationHandle::addMagnet: ignoring a non-finite angle");
        return;
    }
    if (angle < 0) {
        // Folded in one step: adding 360 in a loop never ends for huge magnitudes.
        angle = std::fmod(angle, 360.0) + 360.0;
        if (angle >= 360.0)
            angle -= 360.0;
    }
    m_magnets.append(angle);
}

void RotationHandle::setMagnetArea(double area)
{
    m_magnetArea = area;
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

void RotationHandle::mouseMoveEvent(QGraphicsSceneMouseEvent *event)
{
    if (!isLeftDragMove(event))
        return;
    const QPointF pivot = mapToScene(transformOriginPoint());
    const QPointF press = mapToScene(event->buttonDownPos(Qt::LeftButton));
    const QPointF pointer = event->scenePos();
    const double travel = degreesFrom(pivot, pointer) - degreesFrom(pivot, press);
    const double current = Tessel::ExtractRotation(sceneTransform());

    double target = current + travel;
    // Both bounded: |current| <= 180 and |travel| < 360, so each loop runs at most twice.
    while (target > 360)
        target -= 360;
    while (target < 0)
        target += 360;

    double diff = travel;
    for (double magnet : std::as_const(m_magnets)) {
        if (m_magnetArea > angularDistance(magnet, target)) {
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
