// SPDX-License-Identifier: MIT
#ifndef GVDECOR_TESTS_ITEMSTATE_H
#define GVDECOR_TESTS_ITEMSTATE_H

#include <QPointF>
#include <QPolygonF>
#include <QSizeF>
#include <QTransform>
#include <QVector>

class QGraphicsItem;

// What an edit of the editor can change on one item, as the item would stand at the top level
// of the scene: its position, its transform, and the size of a card or the vertices of a
// polyline. The tests compare whole scenes by it.
struct ItemState
{
    QGraphicsItem *item = nullptr;
    QPointF pos;
    QTransform transform;
    QSizeF size;
    QPolygonF vertices;

    // A wrapped item is measured where releasing it would leave it; a top-level item is read
    // as it is, so that a state taken before an edit restores it bit for bit.
    static ItemState capture(QGraphicsItem *item);
    static QVector<ItemState> capture(const QList<QGraphicsItem *> &items);
};

#endif
