// SPDX-License-Identifier: MIT
#include "ItemPose.h"

#include <QDataStream>
#include <QGraphicsItem>

// Splits the scene transform in two: the translation becomes the position and the 2x2 part the
// matrix.
ItemPose ItemPose::of(const QGraphicsItem *item)
{
    const QTransform t = item->sceneTransform();
    ItemPose pose;
    pose.pos = QPointF(t.dx(), t.dy());
    pose.linear = QTransform(t.m11(), t.m12(), t.m21(), t.m22(), 0, 0);
    return pose;
}

void ItemPose::applyTo(QGraphicsItem *item, const QPointF &offset) const
{
    // The matrix holds no translation, so it turns and scales about the item's own origin, and
    // setPos alone decides where that lands.
    item->setTransform(linear);
    item->setPos(pos + offset);
}

QDataStream &operator<<(QDataStream &stream, const ItemPose &pose)
{
    return stream << pose.pos << pose.linear;
}

QDataStream &operator>>(QDataStream &stream, ItemPose &pose)
{
    return stream >> pose.pos >> pose.linear;
}
