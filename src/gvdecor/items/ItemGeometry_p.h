// SPDX-License-Identifier: MIT
#ifndef GVDECOR_ITEMGEOMETRY_P_H
#define GVDECOR_ITEMGEOMETRY_P_H

// Private to the library; not installed.

#include <QPointF>
#include <QTransform>
#include <QVariant>

class QGraphicsItem;

namespace gvdecor::detail {

// What an edit can change of an item in its parent and an undo step puts back: its position,
// transform, rotation, scale, origin, size, as ItemSize reads it, and a shape item's outline.
struct ItemGeometry
{
    QPointF pos;
    QTransform transform;
    qreal rotation = 0;
    qreal scale = 1;
    QPointF origin;
    // Invalid for an item that takes no size.
    QVariant size;
    // The rect or polygon of one of Qt's shape items, which a resize of members changes;
    // invalid for any other item.
    QVariant outline;

    static ItemGeometry of(const QGraphicsItem *item);
    bool sameGeometry(const ItemGeometry &other) const;
};

} // namespace gvdecor::detail

#endif
