// SPDX-License-Identifier: MIT
#include "HandlePositionFilter.h"

#include <QGraphicsSceneMouseEvent>

// Recomputes the local positions of a mouse move from its scene positions before the watched item
// handles it. The filter item itself draws nothing, takes no mouse buttons and has an empty
// bounding rectangle.
HandlePositionFilter::HandlePositionFilter()
{
    setAcceptedMouseButtons(Qt::NoButton);
    setFlag(QGraphicsItem::ItemHasNoContents);
}

QRectF HandlePositionFilter::boundingRect() const
{
    return QRectF();
}

void HandlePositionFilter::paint(QPainter *, const QStyleOptionGraphicsItem *, QWidget *) { }

bool HandlePositionFilter::sceneEventFilter(QGraphicsItem *watched, QEvent *event)
{
    if (event->type() == QEvent::GraphicsSceneMouseMove) {
        auto *mouse = static_cast<QGraphicsSceneMouseEvent *>(event);
        mouse->setPos(watched->mapFromScene(mouse->scenePos()));
        mouse->setLastPos(watched->mapFromScene(mouse->lastScenePos()));
    }
    // The event goes on to the watched item with the new positions.
    return false;
}
