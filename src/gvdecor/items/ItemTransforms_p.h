// SPDX-License-Identifier: MIT
#ifndef GVDECOR_ITEMTRANSFORMS_P_H
#define GVDECOR_ITEMTRANSFORMS_P_H

// Private to the library; not installed.

#include <QPointF>
#include <QTransform>

class QGraphicsItem;

namespace gvdecor::detail {

// How Qt composes an item's map to its parent, written down once: a point goes through the
// rotation and scale about the origin, then the transform, then the graphics transformations,
// then the position.
class ItemTransforms
{
public:
    // The product of the item's QGraphicsTransforms, in list order.
    static QTransform transformations(const QGraphicsItem *item);
    // The rotation and scale about `origin`, the first step of the map.
    static QTransform ownProperties(const QPointF &origin, qreal rotation, qreal scale);
    // Whether the item's rotation, scale and graphics transformations can be taken out again.
    static bool hasInvertibleProperties(const QGraphicsItem *item);
    // Gives an item that just got its new parent and position the transform that keeps it where
    // `toNewParent` (item to new parent) shows it, its own properties left as they are.
    static void absorb(QGraphicsItem *item, QTransform toNewParent);
    // Gives `item` the position and transform that show it where `pos` and `transform` did
    // under a frame mapped to the item's parent by `frameToParent`.
    static void placeInParent(QGraphicsItem *item, const QPointF &pos, const QTransform &transform,
                              const QTransform &frameToParent);
};

} // namespace gvdecor::detail

#endif
