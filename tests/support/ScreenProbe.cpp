// SPDX-License-Identifier: MIT
#include "ScreenProbe.h"

#include <gvdecor/handles/AbstractHandle.h>
#include <gvdecor/selection/SelectionDecorator.h>
#include <gvdecor/tools/AbstractTool.h>

#include <QGraphicsView>
#include <QLineF>

// Looks up a decorator's handles by object name and turns item geometry into viewport pixels.
// pixelOnScreen() rounds what onScreen() maps, and sizeOnScreen() measures with the same device
// transform. A tool's handles come as a QSet, so if two of them shared a name, which one is found
// would not be fixed.
AbstractHandle *handleNamed(const SelectionDecorator *decorator, const QString &name)
{
    const QList<AbstractTool *> tools = decorator->tools();
    for (AbstractTool *tool : tools) {
        const QSet<AbstractHandle *> handles = tool->handles();
        for (AbstractHandle *handle : handles) {
            if (handle->objectName() == name)
                return handle;
        }
    }
    return nullptr;
}

QPointF onScreen(const QGraphicsItem *item, const QGraphicsView &view, const QPointF &itemPos)
{
    return item->deviceTransform(view.viewportTransform()).map(itemPos);
}

QPoint pixelOnScreen(const QGraphicsItem *item, const QGraphicsView &view, const QPointF &itemPos)
{
    return onScreen(item, view, itemPos).toPoint();
}

QSizeF sizeOnScreen(const QGraphicsItem *item, const QGraphicsView &view)
{
    const QRectF r = item->boundingRect();
    const QTransform t = item->deviceTransform(view.viewportTransform());
    // Measures the mapped edges and not a box around them, so a rotation does not change the
    // result: 100 by 60 turned by 30 degrees still gives 100 by 60 in an unscaled view.
    return QSizeF(QLineF(t.map(r.topLeft()), t.map(r.topRight())).length(),
                  QLineF(t.map(r.topLeft()), t.map(r.bottomLeft())).length());
}

QGraphicsItem *itemUnderPointer(const QGraphicsView &view, const QPoint &pos)
{
    // items() lists the topmost first. Those that refuse the left button are passed over, as a
    // press goes on to the item below them.
    const QList<QGraphicsItem *> under = view.items(pos);
    for (QGraphicsItem *item : under) {
        if (item->acceptedMouseButtons() & Qt::LeftButton)
            return item;
    }
    return nullptr;
}
