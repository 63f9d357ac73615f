// SPDX-License-Identifier: MIT
#ifndef GVDECOR_ITEMOUTLINE_P_H
#define GVDECOR_ITEMOUTLINE_P_H

// Private to the library; not installed.

#include <QSizeF>
#include <QVariant>

class QGraphicsItem;

namespace gvdecor::detail {

// The outline of Qt's own shape items (a QGraphicsRectItem's or QGraphicsEllipseItem's rect, a
// QGraphicsPolygonItem's polygon): how such an item takes a new size under the same pen, and how
// what it had is read and put back.
class ItemOutline
{
public:
    // Whether the item is one of those shape items.
    static bool hasOutline(const QGraphicsItem *item);
    // Its rect or polygon; invalid for any other item.
    static QVariant of(const QGraphicsItem *item);
    // Puts back what of() read, when it differs; an invalid one changes nothing.
    static void restore(QGraphicsItem *item, const QVariant &outline);
    // Gives the item this bounding size, pen included, keeping the outline's top-left corner;
    // false, and nothing changed, for an item without an outline.
    static bool resize(QGraphicsItem *item, const QSizeF &bounds);
};

} // namespace gvdecor::detail

#endif
