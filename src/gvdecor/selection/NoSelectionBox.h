// SPDX-License-Identifier: MIT
#ifndef GVDECOR_NOSELECTIONBOX_H
#define GVDECOR_NOSELECTIONBOX_H

#include <QStyle>
#include <QStyleOptionGraphicsItem>

/// Any item class, painted without the dashed box that Qt's items draw when selected (and a
/// text item when it has the focus), which would only repeat the decoration's frame:
/// `new NoSelectionBox<QGraphicsRectItem>(rect)`, or derive a host's own item from
/// `NoSelectionBox<QGraphicsPolygonItem>`. Takes the item's constructors.
template<class Item>
class NoSelectionBox : public Item
{
public:
    using Item::Item;

    /// Paints the item as if it were neither selected nor focused.
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option,
               QWidget *widget = nullptr) override
    {
        QStyleOptionGraphicsItem plain(*option);
        plain.state &= ~(QStyle::State_Selected | QStyle::State_HasFocus);
        Item::paint(painter, &plain, widget);
    }
};

#endif
