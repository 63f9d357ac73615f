// SPDX-License-Identifier: MIT
#include "ItemState.h"

#include "CardItem.h"
#include "PolylineItem.h"

#include <QGraphicsItem>

namespace {
template<typename T>
T *as(QGraphicsItem *item)
{
    return item ? qobject_cast<T *>(item->toGraphicsObject()) : nullptr;
}
} // namespace

ItemState ItemState::capture(QGraphicsItem *item)
{
    ItemState state;
    state.item = item;
    if (!item->parentItem()) {
        state.pos = item->pos();
        state.transform = item->transform();
    } else {
        // The editor's items keep rotation(), scale() and the transform origin at their
        // defaults, so the scene transform is all there is to carry over.
        state.pos = item->mapToScene(QPointF(0, 0));
        state.transform =
            item->sceneTransform() * QTransform::fromTranslate(-state.pos.x(), -state.pos.y());
    }
    if (CardItem *card = as<CardItem>(item))
        state.size = card->size();
    if (PolylineItem *polyline = as<PolylineItem>(item))
        state.vertices = polyline->vertices();
    return state;
}

QVector<ItemState> ItemState::capture(const QList<QGraphicsItem *> &items)
{
    QVector<ItemState> states;
    states.reserve(items.size());
    for (QGraphicsItem *item : items)
        states.append(capture(item));
    return states;
}
