// SPDX-License-Identifier: MIT
#include <gvdecor/handles/ScaleHandle.h>

#include <gvdecor/transform/TransformHelpers.h>

#include <QCursor>
#include <QGraphicsScene>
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
    if (event->button() != Qt::LeftButton)
        return;
    event->accept();
    setCursor(Qt::ClosedHandCursor);
}

void ScaleHandle::mouseMoveEvent(QGraphicsSceneMouseEvent *event)
{
    if (!scene() || scene()->mouseGrabberItem() != this)
        return;
    // Another button's press leaves this handle the grabber; only a left drag resizes.
    if (!(event->buttons() & Qt::LeftButton))
        return;
    event->accept();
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
    if (event->button() != Qt::LeftButton)
        return;
    event->accept();
    setCursor(Qt::OpenHandCursor);
    if (event->buttonDownScenePos(Qt::LeftButton) != event->scenePos())
        Q_EMIT scalingFinished();
}
