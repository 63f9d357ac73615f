// SPDX-License-Identifier: MIT
#ifndef GVDECOR_EDITOR_STARITEM_H
#define GVDECOR_EDITOR_STARITEM_H

#include <gvdecor/selection/NoSelectionBox.h>

#include <QGraphicsPolygonItem>

// A star polygon centred on the item's origin.
class StarItem : public NoSelectionBox<QGraphicsPolygonItem>
{
public:
    StarItem(int points, qreal outerRadius, qreal innerRadius, QGraphicsItem *parent = nullptr);
};

#endif
