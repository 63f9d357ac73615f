// SPDX-License-Identifier: MIT
#include "TestItems.h"

#include <QPainter>

// Provides two simple items for a scene: one with a size that can be changed, which logs the calls
// made to it, and one with a fixed rectangle. A resize is logged first, then applied, then
// announced by a signal.
SizedObject::SizedObject(const QSizeF &size, QGraphicsItem *parent)
    : QGraphicsObject(parent)
    , m_size(size)
{
}

QRectF SizedObject::boundingRect() const
{
    return QRectF(QPointF(0, 0), m_size);
}

void SizedObject::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    painter->fillRect(boundingRect(), Qt::gray);
}

void SizedObject::setSize(const QSizeF &size)
{
    sizeCalls.append(size);
    // Must run before m_size changes: the scene still needs the old bounding rectangle to update
    // its index and repaint the area left behind.
    prepareGeometryChange();
    m_size = size;
    // Emitted for an unchanged size too, as nothing here compares old and new.
    Q_EMIT geometryChanged();
}

void SizedObject::setViewScale(qreal scale)
{
    viewScaleCalls.append(scale);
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
