// SPDX-License-Identifier: MIT
#include <gvdecor/handles/PointHandle.h>

#include "../transform/FiniteGeometry_p.h"
#include "HandleMapping_p.h"

#include <QGraphicsSceneMouseEvent>
#include <QPointer>

using namespace gvdecor::detail;

PointHandle::PointHandle(const QRectF &rect, QGraphicsItem *parent)
    : AbstractHandle(rect, parent)
{
    setFlag(QGraphicsItem::ItemIsSelectable, false);
    setFlag(QGraphicsItem::ItemIsMovable, false);
}

PointHandle::~PointHandle() = default;

void PointHandle::setBounds(const QRectF &bounds)
{
    m_bounds = bounds;
}

QRectF PointHandle::bounds() const
{
    return m_bounds;
}

void PointHandle::mousePressEvent(QGraphicsSceneMouseEvent *event)
{
    beginLeftDrag(event);
}

void PointHandle::mouseMoveEvent(QGraphicsSceneMouseEvent *event)
{
    if (!isLeftDragMove(event))
        return;
    const QPointF oldPos = pos();
    // Mapped here rather than taken from event->pos(): the scene computes that from a scene
    // transform it may not have refreshed since the last step moved the handle, and the
    // handle would then run ahead of the pointer by that step.
    QPointF newPos = gvdecor::detail::HandleMapping::draggedPos(this, event);
    if (!m_bounds.isNull()) {
        // Not normalised on purpose: an inverted rectangle pins the point to its left/top edge.
        newPos.setX(qMax(m_bounds.left(), qMin(m_bounds.right(), newPos.x())));
        newPos.setY(qMax(m_bounds.top(), qMin(m_bounds.bottom(), newPos.y())));
    }
    // Without bounds a far-out pointer, mapped through a small decoration scale, still
    // overflows.
    if (!FiniteGeometry::isUsable(newPos)) {
        qWarning("PointHandle::mouseMoveEvent: ignoring a move to (%g, %g), beyond the usable "
                 "coordinates",
                 newPos.x(), newPos.y());
        return;
    }
    // A decoration that wraps this handle reports the move to host slots, which may delete us.
    const QPointer<PointHandle> self(this);
    setPos(newPos);
    if (self && newPos != oldPos)
        Q_EMIT positionChanged();
}

void PointHandle::mouseReleaseEvent(QGraphicsSceneMouseEvent *event)
{
    if (endLeftDragAfterMove(event))
        Q_EMIT moveFinished();
}
