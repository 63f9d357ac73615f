// SPDX-License-Identifier: MIT
#ifndef GVDECOR_EDITOR_NOSELECTIONBOX_H
#define GVDECOR_EDITOR_NOSELECTIONBOX_H

#include <QStyleOptionGraphicsItem>

// A stock item that paints as if it were never selected: the selection decoration shows the
// selection, and Qt's dashed box inside it would only repeat it.
template<class Item>
class NoSelectionBox : public Item
{
public:
    using Item::Item;

    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option,
               QWidget *widget = nullptr) override
    {
        QStyleOptionGraphicsItem plain(*option);
        plain.state &= ~QStyle::State_Selected;
        Item::paint(painter, &plain, widget);
    }
};

#endif
