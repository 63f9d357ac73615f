// SPDX-License-Identifier: MIT
#ifndef GVDECOR_EXAMPLES_ITEMPOSE_H
#define GVDECOR_EXAMPLES_ITEMPOSE_H

#include <QPointF>
#include <QTransform>

class QDataStream;
class QGraphicsItem;

// Where an item shows in the scene, as its clipboard entry keeps it: a position and the linear
// part of the scene transform. An item that sits under a selection decoration is written as it
// shows, and read back as a top-level item that shows the same.
class ItemPose
{
public:
    ItemPose() = default;
    static ItemPose of(const QGraphicsItem *item);

    // Puts a top-level item there, moved by `offset`.
    void applyTo(QGraphicsItem *item, const QPointF &offset = QPointF()) const;

    QPointF pos;
    QTransform linear;
};

QDataStream &operator<<(QDataStream &stream, const ItemPose &pose);
QDataStream &operator>>(QDataStream &stream, ItemPose &pose);

#endif
