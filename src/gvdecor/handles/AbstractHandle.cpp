// SPDX-License-Identifier: MIT
#include <gvdecor/handles/AbstractHandle.h>

#include <gvdecor/styling/DrawUtils.h>
#include <gvdecor/styling/StylingObject.h>

#include "../transform/FiniteGeometry_p.h"

#include <QCursor>
#include <QGraphicsScene>
#include <QGraphicsSceneMouseEvent>
#include <QWidget>

using namespace gvdecor::detail;

AbstractHandle::AbstractHandle(const QRectF &rect, QGraphicsItem *parent)
    : QGraphicsObject(parent)
    , m_rect(rect)
{
    setFlag(QGraphicsItem::ItemIsSelectable, false);
    setFlag(QGraphicsItem::ItemIsMovable, false);
    setCursor(m_restingCursor);
}

AbstractHandle::~AbstractHandle() = default;

QRectF AbstractHandle::boundingRect() const
{
    return m_rect;
}

void AbstractHandle::paint(QPainter *painter, const QStyleOptionGraphicsItem *option,
                           QWidget *widget)
{
    Q_UNUSED(option)
    Q_UNUSED(widget)
    if (!m_stylingObject)
        return;
    const qreal d = m_stylingObject->handleSize();
    const QRectF b = boundingRect();
    const qreal mx = (b.width() - d) * 0.5;
    const qreal my = (b.height() - d) * 0.5;
    DrawUtils::paintHandle(painter, b.adjusted(mx, my, -mx, -my), m_stylingObject, false);
}

void AbstractHandle::setStylingObject(StylingObject *stylingObject)
{
    m_stylingObject = stylingObject;
}

StylingObject *AbstractHandle::stylingObject() const
{
    return m_stylingObject;
}

void AbstractHandle::setCursors(const QCursor &resting, const QCursor &dragged)
{
    m_restingCursor = resting;
    m_draggedCursor = dragged;
    // Setting a cursor makes every view look for the item under the pointer again; the update
    // cycle hands most handles the cursor they already show.
    const QCursor &shown = m_dragging ? m_draggedCursor : m_restingCursor;
    if (shown.shape() == Qt::BitmapCursor || cursor().shape() != shown.shape())
        setCursor(shown);
}

QCursor AbstractHandle::restingCursor() const
{
    return m_restingCursor;
}

QCursor AbstractHandle::draggedCursor() const
{
    return m_draggedCursor;
}

Qt::KeyboardModifiers AbstractHandle::dragModifiers() const
{
    return m_dragModifiers;
}

QWidget *AbstractHandle::dragWidget() const
{
    return m_dragWidget;
}

bool AbstractHandle::beginLeftDrag(QGraphicsSceneMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return false;
    event->accept();
    m_dragging = true;
    setCursor(m_draggedCursor);
    // Last: a slot may destroy the handle.
    Q_EMIT grabbed();
    return true;
}

bool AbstractHandle::isLeftDragMove(QGraphicsSceneMouseEvent *event)
{
    if (!scene() || scene()->mouseGrabberItem() != this)
        return false;
    // Another button's press, left accepted as delivered, makes this handle the grabber too:
    // only a move with the left button held is a drag.
    if (!(event->buttons() & Qt::LeftButton))
        return false;
    event->accept();
    m_dragModifiers = event->modifiers();
    m_dragWidget = event->widget();
    // Such a pointer would carry the handle, and whatever follows it, past every finite value.
    const QPointF pointer = event->scenePos();
    if (!FiniteGeometry::isUsable(pointer)
        || !FiniteGeometry::isUsable(event->buttonDownScenePos(Qt::LeftButton))) {
        qWarning("AbstractHandle::mouseMoveEvent: ignoring a pointer at (%g, %g), beyond the "
                 "usable coordinates",
                 pointer.x(), pointer.y());
        return false;
    }
    return true;
}

bool AbstractHandle::endLeftDragAfterMove(QGraphicsSceneMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return false;
    event->accept();
    m_dragging = false;
    setCursor(m_restingCursor);
    return event->buttonDownScenePos(Qt::LeftButton) != event->scenePos();
}
