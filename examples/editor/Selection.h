// SPDX-License-Identifier: MIT
#ifndef GVDECOR_EDITOR_SELECTION_H
#define GVDECOR_EDITOR_SELECTION_H

#include <QList>

class PolylineItem;
class QGraphicsItem;

// The items under the decoration, and the polyline vertex that has a point handle, if any.
struct Selection
{
    QList<QGraphicsItem *> items;
    PolylineItem *polyline = nullptr;
    int vertex = -1;

    bool isEmpty() const { return items.isEmpty(); }
};

#endif
