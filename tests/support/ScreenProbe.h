// SPDX-License-Identifier: MIT
#ifndef GVDECOR_TESTS_SCREENPROBE_H
#define GVDECOR_TESTS_SCREENPROBE_H

#include <QPoint>
#include <QPointF>
#include <QSizeF>

class AbstractHandle;
class QGraphicsItem;
class QGraphicsView;
class SelectionDecorator;

// What a user sees of the decoration in one view, read through the views' own mapping, which
// holds for items that ignore the view's transformations as for any other.

// The decorator's handle of this object name, or null.
AbstractHandle *handleNamed(const SelectionDecorator *decorator, const QString &name);
// Where an item's point shows in the view's viewport.
QPointF onScreen(const QGraphicsItem *item, const QGraphicsView &view,
                 const QPointF &itemPos = QPointF());
QPoint pixelOnScreen(const QGraphicsItem *item, const QGraphicsView &view,
                     const QPointF &itemPos = QPointF());
// The lengths on screen of the two edges of an item's bounding rectangle.
QSizeF sizeOnScreen(const QGraphicsItem *item, const QGraphicsView &view);
// The topmost item that a press at this viewport point reaches first, as the view asks.
QGraphicsItem *itemUnderPointer(const QGraphicsView &view, const QPoint &pos);

#endif
