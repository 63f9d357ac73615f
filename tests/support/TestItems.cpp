// SPDX-License-Identifier: MIT
#include "TestItems.h"

#include <QPainter>

// Supplies rectangles for the tests to decorate. Those built on this class draw and bound
// themselves from one stored size, which changes through resize() alone; PlainObject keeps the
// rectangle it was made with.
FilledRect::FilledRect(const QSizeF &size, const QColor &fill, QGraphicsItem *parent)
    : QGraphicsObject(parent)
    , m_size(size)
    , m_fill(fill)
{
}

QRectF FilledRect::boundingRect() const
{
    return QRectF(QPointF(0, 0), m_size);
}

void FilledRect::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    painter->fillRect(boundingRect(), m_fill);
}

void FilledRect::resize(const QSizeF &size)
{
    // Must come before the new size is stored: the scene still needs the old bounds to update its
    // index and repaint the area left behind.
    prepareGeometryChange();
    m_size = size;
}

SizedObject::SizedObject(const QSizeF &size, QGraphicsItem *parent)
    : FilledRect(size, Qt::gray, parent)
{
}

void SizedObject::setSize(const QSizeF &size)
{
    sizeCalls.append(size);
    resize(size);
    // Emitted once the new size is in place, so a listener reads the new bounds.
    Q_EMIT geometryChanged();
}

void SizedObject::setViewScale(qreal scale)
{
    viewScaleCalls.append(scale);
}

NoisyObject::~NoisyObject()
{
    // The base destructors run after this body, so connections still stand and the signal reaches
    // its listeners.
    Q_EMIT geometryChanged();
    setX(x() + 1);
}

Box::Box(const QSizeF &size, QGraphicsItem *parent)
    : FilledRect(size, Qt::lightGray, parent)
{
}

void Box::setSize(const QSizeF &size)
{
    resize(size);
}

PlainObject::PlainObject(const QRectF &rect, QGraphicsItem *parent)
    : QGraphicsObject(parent)
    , m_rect(rect)
{
}

QRectF PlainObject::boundingRect() const
{
    return m_rect;
}

void PlainObject::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    painter->fillRect(m_rect, Qt::darkGray);
}
