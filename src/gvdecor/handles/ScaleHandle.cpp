// SPDX-License-Identifier: MIT
#include <gvdecor/handles/ScaleHandle.h>

#include <gvdecor/transform/TransformHelpers.h>

#include <QGraphicsSceneMouseEvent>

ScaleHandle::ScaleHandle(Qt::WindowFrameSection section, const QRectF &rect, QGraphicsItem *parent)
    : AbstractHandle(rect, parent)
    , m_section(section)
{
}

ScaleHandle::~ScaleHandle() = default;

Qt::WindowFrameSection ScaleHandle::section() const
{
    return m_section;
}

bool ScaleHandle::isKeepingAspect() const
{
    return m_keepAspect;
}

void ScaleHandle::setKeepAspectRatio(bool keep)
{
    m_keepAspect = keep;
}

void ScaleHandle::mousePressEvent(QGraphicsSceneMouseEvent *event)
{
    beginLeftDrag(event);
}

void ScaleHandle::mouseMoveEvent(QGraphicsSceneMouseEvent *event)
{
    if (!isLeftDragMove(event))
        return;
    // Mapped afresh: the event's own item position can come from a placement that the previous
    // move has already changed, when the view delivers moves back to back.
    const QPointF current = mapToParent(mapFromScene(event->scenePos()));
    const QPointF press = mapToParent(event->buttonDownPos(Qt::LeftButton));
    const QPointF anchor = mapToParent(transformOriginPoint());
    const QSizeF factor =
        Tessel::CalculateResizeFactor(anchor, press, current, m_keepAspect, m_section);
    if (factor.isValid())
        Q_EMIT scaleChanged(anchor, factor);
}

void ScaleHandle::mouseReleaseEvent(QGraphicsSceneMouseEvent *event)
{
    if (endLeftDragAfterMove(event))
        Q_EMIT scalingFinished();
}
