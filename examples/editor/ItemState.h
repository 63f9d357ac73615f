// SPDX-License-Identifier: MIT
#ifndef GVDECOR_EDITOR_ITEMSTATE_H
#define GVDECOR_EDITOR_ITEMSTATE_H

#include <QPointF>
#include <QPolygonF>
#include <QSizeF>
#include <QTransform>
#include <QVector>

class QGraphicsItem;

// What an edit can change on one item, as the item stands at the top level of the scene: its
// position, its transform, and the size of a card or the vertices of a polyline.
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
    // For a top-level item only: the state is in scene coordinates.
    void apply() const;
};

#endif
