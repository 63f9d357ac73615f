// SPDX-License-Identifier: MIT
#ifndef GVDECOR_DIAGRAM_CONNECTORITEM_H
#define GVDECOR_DIAGRAM_CONNECTORITEM_H

#include <QGraphicsLineItem>
#include <QPolygonF>

class ShapeItem;

// An arrow from one shape's outline to another's, drawn at the scene's top level. It is not
// selectable: it follows its shapes and goes with them when they are deleted.
class ConnectorItem : public QGraphicsLineItem
{
public:
    ConnectorItem(ShapeItem *from, ShapeItem *to, QGraphicsItem *parent = nullptr);
    ~ConnectorItem() override;

    ShapeItem *from() const { return m_from; }
    ShapeItem *to() const { return m_to; }
    // Reattaches to both ends, e.g. when an undone delete brings the connector back.
    void attach();
    // A shape that dies tells its connectors, which then keep no pointer to it.
    void forget(ShapeItem *shape);
    void updatePosition();

    QRectF boundingRect() const override;
    QPainterPath shape() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option,
               QWidget *widget = nullptr) override;

private:
    QPolygonF arrowHead() const;

    ShapeItem *m_from;
    ShapeItem *m_to;
};

#endif
