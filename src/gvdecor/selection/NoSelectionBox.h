// SPDX-License-Identifier: MIT
#ifndef GVDECOR_NOSELECTIONBOX_H
#define GVDECOR_NOSELECTIONBOX_H

#include <QStyle>
#include <QStyleOptionGraphicsItem>

/// Any item class, painted without Qt's dashed selection box, which would only repeat the
/// decoration's frame: `new NoSelectionBox<QGraphicsRectItem>(rect)`, or derive a host's own
/// item from `NoSelectionBox<QGraphicsPolygonItem>`. Takes the item's constructors; an item
/// class of the host that overrides paint() itself puts this in front of that class.
template<class Item>
class NoSelectionBox : public Item
{
public:
    using Item::Item;

    /// Paints the item as if it were not selected.
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option,
               QWidget *widget = nullptr) override
    {
        QStyleOptionGraphicsItem plain(*option);
        plain.state &= ~QStyle::State_Selected;
        Item::paint(painter, &plain, widget);
    }
};

#endif
