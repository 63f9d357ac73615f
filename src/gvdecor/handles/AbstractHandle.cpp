// SPDX-License-Identifier: MIT
#include <gvdecor/handles/AbstractHandle.h>

#include <gvdecor/styling/DrawUtils.h>
#include <gvdecor/styling/StylingObject.h>

#include <QCursor>

AbstractHandle::AbstractHandle(const QRectF &rect, QGraphicsItem *parent)
    : QGraphicsObject(parent)
    , m_rect(rect)
{
    setFlag(QGraphicsItem::ItemIsSelectable, false);
    setFlag(QGraphicsItem::ItemIsMovable, false);
    setCursor(Qt::OpenHandCursor);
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
