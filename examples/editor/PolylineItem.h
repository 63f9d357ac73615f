// SPDX-License-Identifier: MIT
#ifndef GVDECOR_EDITOR_POLYLINEITEM_H
#define GVDECOR_EDITOR_POLYLINEITEM_H

#include <QGraphicsObject>
#include <QPolygonF>

// An open line through vertices the user drags one at a time with a point tool. Announces
// every change through geometryChanged(), so that a decoration around it follows.
class PolylineItem : public QGraphicsObject
{
    Q_OBJECT
public:
    explicit PolylineItem(const QPolygonF &vertices, QGraphicsItem *parent = nullptr);

    QPolygonF vertices() const { return m_vertices; }
    void setVertices(const QPolygonF &vertices);
    // Out-of-range indices are refused with a warning.
    void setVertex(int index, const QPointF &point);
    // The index of the vertex closest to `point` (item coordinates), -1 without vertices.
    int nearestVertex(const QPointF &point) const;

    QRectF boundingRect() const override;
    QPainterPath shape() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option,
               QWidget *widget = nullptr) override;

Q_SIGNALS:
    void geometryChanged();

private:
    QPolygonF m_vertices;
};

#endif
