// SPDX-License-Identifier: MIT
#include "ConnectorItem.h"

#include "ShapeItem.h"

#include <gvdecor/transform/SnapSettings.h>

#include <QPainter>
#include <QtMath>

namespace {

constexpr qreal HeadLength = 12;

// Where the segment from inside the shape to `outside` leaves the shape's outline, in scene
// coordinates; the centre when the outline is not crossed.
QPointF exitPoint(const ShapeItem *shape, const QPointF &outside)
{
    const QPolygonF outline = shape->mapToScene(shape->polygon());
    const QPointF centre = shape->mapToScene(shape->polygon().boundingRect().center());
    const QLineF ray(centre, outside);
    // The modulo joins the last point to the first. The first edge hit in outline order wins.
    for (int i = 0; i < outline.size(); ++i) {
        const QLineF edge(outline.at(i), outline.at((i + 1) % outline.size()));
        QPointF hit;
        if (ray.intersects(edge, &hit) == QLineF::BoundedIntersection)
            return hit;
    }
    return centre;
}

QPointF centreOf(const ShapeItem *shape)
{
    return shape->mapToScene(shape->polygon().boundingRect().center());
}

} // namespace

// Registers with both shapes before working out the line, so that later moves of either can reach
// it.
ConnectorItem::ConnectorItem(ShapeItem *from, ShapeItem *to, QGraphicsItem *parent)
    : QGraphicsLineItem(parent)
    , m_from(from)
    , m_to(to)
{
    setPen(QPen(QColor(0x3a, 0x44, 0x58), 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    // Under every shape, so that an arrow never hides what it points at.
    setZValue(-1000);
    // It moves with the shapes it joins: a shape dragged must not snap to it.
    SnapSettings::setItemIgnored(this, true);
    attach();
    updatePosition();
}

// Leaves no pointer to itself in the shapes. An end cleared by forget() is skipped, since that
// shape is gone.
ConnectorItem::~ConnectorItem()
{
    if (m_from)
        m_from->detach(this);
    if (m_to)
        m_to->detach(this);
}

void ConnectorItem::attach()
{
    if (m_from)
        m_from->attach(this);
    if (m_to)
        m_to->attach(this);
}

void ConnectorItem::forget(ShapeItem *shape)
{
    // Both ends are tested on their own, so a connector from a shape to itself loses both.
    if (m_from == shape)
        m_from = nullptr;
    if (m_to == shape)
        m_to = nullptr;
}

void ConnectorItem::updatePosition()
{
    if (!m_from || !m_to)
        return;
    // Each end aims at the other shape's centre, so the arrow lies on the line between the two
    // centres.
    const QPointF start = exitPoint(m_from, centreOf(m_to));
    const QPointF end = exitPoint(m_to, centreOf(m_from));
    setLine(QLineF(start, end));
}

QPolygonF ConnectorItem::arrowHead() const
{
    const QLineF l = line();
    // A line shorter than the head gets none; the empty polygon adds nothing to the shape or the
    // painting.
    if (l.length() < HeadLength)
        return QPolygonF();
    const qreal angle = qDegreesToRadians(l.angle());
    const QPointF tip = l.p2();
    // QLineF angles run counter-clockwise while y grows downwards, hence the negated sine. For a
    // line from (0, 0) to (100, 0) the first side point is about (89.2, 5.2) and the second (89.2,
    // -5.2).
    const auto side = [&](qreal turn) {
        return tip - QPointF(qCos(angle + turn), -qSin(angle + turn)) * HeadLength;
    };
    return QPolygonF({tip, side(M_PI / 7), side(-M_PI / 7)});
}

QRectF ConnectorItem::boundingRect() const
{
    // The head reaches out sideways from the line. With the constructor's pen the margin is 12 + 2
    // = 14; too small a one would leave traces when the arrow moves.
    const qreal m = HeadLength + pen().widthF();
    return QGraphicsLineItem::boundingRect().adjusted(-m, -m, m, m);
}

QPainterPath ConnectorItem::shape() const
{
    QPainterPath path = QGraphicsLineItem::shape();
    path.addPolygon(arrowHead());
    return path;
}

void ConnectorItem::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    if (!m_from || !m_to)
        return;
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(pen());
    painter->drawLine(line());
    painter->setBrush(pen().color());
    painter->drawPolygon(arrowHead());
}
