// SPDX-License-Identifier: MIT
#include "PolylineItem.h"

#include <QLineF>
#include <QPainter>
#include <QPainterPathStroker>

namespace {
// Draws a line with a dot on each vertex and gives it a hit area wider than the line. Edits to one
// vertex work on a copy and go through setVertices, which stores the points, asks for a repaint
// and emits geometryChanged.
constexpr qreal LineWidth = 4;
constexpr qreal DotRadius = 5;
// Wide enough to hit comfortably with a mouse.
constexpr qreal HitWidth = 14;
} // namespace

PolylineItem::PolylineItem(const QPolygonF &vertices, QGraphicsItem *parent)
    : QGraphicsObject(parent)
    , m_vertices(vertices)
{
}

void PolylineItem::setVertices(const QPolygonF &vertices)
{
    // Must come before the change, while boundingRect still returns the old bounds that the scene
    // has on record.
    prepareGeometryChange();
    m_vertices = vertices;
    update();
    Q_EMIT geometryChanged();
}

void PolylineItem::setVertex(int index, const QPointF &point)
{
    if (index < 0 || index >= m_vertices.size()) {
        qWarning("PolylineItem::setVertex: index %d out of range 0..%d", index,
                 int(m_vertices.size()) - 1);
        return;
    }
    QPolygonF vertices = m_vertices;
    vertices[index] = point;
    setVertices(vertices);
}

int PolylineItem::nearestVertex(const QPointF &point) const
{
    int best = -1;
    qreal bestDistance = 0;
    for (int i = 0; i < m_vertices.size(); ++i) {
        const qreal d = QLineF(point, m_vertices.at(i)).length();
        // The first vertex is taken whatever its distance. On a tie the lower index stays, as the
        // comparison is strict.
        if (best < 0 || d < bestDistance) {
            best = i;
            bestDistance = d;
        }
    }
    return best;
}

QRectF PolylineItem::boundingRect() const
{
    // The larger of 5 and 7, plus 1, gives 8 on each side, enough for the dots, their outline and
    // the hit area.
    const qreal m = qMax(DotRadius, HitWidth / 2) + 1;
    return m_vertices.boundingRect().adjusted(-m, -m, m, m);
}

QPainterPath PolylineItem::shape() const
{
    QPainterPath path;
    path.addPolygon(m_vertices);
    QPainterPathStroker stroker;
    stroker.setWidth(HitWidth);
    stroker.setCapStyle(Qt::RoundCap);
    stroker.setJoinStyle(Qt::RoundJoin);
    // Only the band along the line can be hit; a click in the space between segments misses.
    return stroker.createStroke(path);
}

void PolylineItem::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    painter->setRenderHint(QPainter::Antialiasing);
    QPen pen(QColor(0xe0, 0x5a, 0x47), LineWidth);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    painter->setPen(pen);
    painter->drawPolyline(m_vertices);
    painter->setPen(QPen(Qt::white, 1.5));
    painter->setBrush(QColor(0xe0, 0x5a, 0x47));
    for (const QPointF &v : m_vertices)
        painter->drawEllipse(v, DotRadius, DotRadius);
}
