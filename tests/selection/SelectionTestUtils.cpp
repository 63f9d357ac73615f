// SPDX-License-Identifier: MIT
#include "SelectionTestUtils.h"

#include <QGraphicsRectItem>
#include <QPainter>
#include <QStringList>

#include <cmath>

// Builds scenes of boxes and rectangles for the selection tests and compares where they show. The
// add functions hand each item to the scene, which owns it from then on, and select() then marks
// items one by one after clearing. sceneCorners() and nearPolygon() compare shapes in scene
// coordinates, whatever parent or transform an item has.
Box::Box(const QSizeF &size, QGraphicsItem *parent)
    : QGraphicsObject(parent)
    , m_size(size)
{
}

QRectF Box::boundingRect() const
{
    return QRectF(QPointF(0, 0), m_size);
}

void Box::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    painter->fillRect(boundingRect(), Qt::lightGray);
}

void Box::setSize(const QSizeF &size)
{
    // Must come before the size changes: the scene needs the old bounds to repaint and reindex the
    // area the item leaves.
    prepareGeometryChange();
    m_size = size;
}

SelectionScene::SelectionScene()
    : scene(-400, -300, 800, 600)
    , decorator(new SelectionDecorator(&scene, &scene))
{
}

Box *SelectionScene::addBox(const QPointF &pos, const QSizeF &size,
                            QGraphicsItem::GraphicsItemFlags flags)
{
    auto *box = new Box(size);
    box->setFlags(flags);
    box->setPos(pos);
    scene.addItem(box);
    return box;
}

QGraphicsRectItem *SelectionScene::addRect(const QPointF &pos, const QSizeF &size,
                                           QGraphicsItem::GraphicsItemFlags flags)
{
    auto *rect = new QGraphicsRectItem(QRectF(QPointF(0, 0), size));
    rect->setFlags(flags);
    rect->setPos(pos);
    scene.addItem(rect);
    return rect;
}

void SelectionScene::select(const QList<QGraphicsItem *> &items)
{
    scene.clearSelection();
    for (QGraphicsItem *item : items)
        item->setSelected(true);
}

QPolygonF sceneCorners(const QGraphicsItem *item)
{
    // The polygon is closed, with five points. Unlike sceneBoundingRect(), its ordered corners
    // show a turn: a square turned by 90 degrees about its centre keeps its bounds, but each
    // corner has moved.
    return item->sceneTransform().map(QPolygonF(item->boundingRect()));
}

bool nearPolygon(const QPolygonF &a, const QPolygonF &b, qreal tolerance)
{
    if (a.size() != b.size())
        return false;
    for (int i = 0; i < a.size(); ++i) {
        if (std::abs(a.at(i).x() - b.at(i).x()) > tolerance
            || std::abs(a.at(i).y() - b.at(i).y()) > tolerance)
            return false;
    }
    return true;
}

QString describe(const QPolygonF &polygon)
{
    QStringList points;
    for (const QPointF &p : polygon)
        points << QStringLiteral("(%1, %2)").arg(p.x(), 0, 'g', 17).arg(p.y(), 0, 'g', 17);
    return points.join(QLatin1Char(' '));
}
