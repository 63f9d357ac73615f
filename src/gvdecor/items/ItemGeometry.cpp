// SPDX-License-Identifier: MIT
#include "ItemGeometry_p.h"

#include "ItemOutline_p.h"
#include "ItemSize_p.h"

#include <QGraphicsObject>

namespace gvdecor::detail {

// Everything is copied by value and no pointer to the item is kept, so the snapshot stays readable
// after the item is gone.
ItemGeometry ItemGeometry::of(const QGraphicsItem *item)
{
    ItemGeometry geometry;
    geometry.pos = item->pos();
    geometry.transform = item->transform();
    geometry.rotation = item->rotation();
    geometry.scale = item->scale();
    geometry.origin = item->transformOriginPoint();
    geometry.size = ItemSize::of(item->toGraphicsObject());
    geometry.outline = ItemOutline::of(item);
    return geometry;
}

// Rotation and scale must match exactly, while QPointF's own comparison forgives tiny rounding.
// Two invalid sizes or outlines count as equal.
bool ItemGeometry::sameGeometry(const ItemGeometry &other) const
{
    return pos == other.pos && transform == other.transform && rotation == other.rotation
        && scale == other.scale && origin == other.origin && size == other.size
        && outline == other.outline;
}

} // namespace gvdecor::detail
