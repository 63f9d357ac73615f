// SPDX-License-Identifier: MIT
#include "Placements.h"

#include <QGraphicsItem>

// Records and restores where items stand: placementsOf() takes a snapshot in list order, and
// place() writes one back by index.
QVector<Placement> placementsOf(const QList<QGraphicsItem *> &items)
{
    QVector<Placement> placements;
    placements.reserve(items.size());
    for (const QGraphicsItem *item : items)
        placements.append({item->pos(), item->transform()});
    return placements;
}

void place(const QList<QGraphicsItem *> &items, const QVector<Placement> &placements)
{
    // Entry i belongs to item i, so there must be at least as many placements as items.
    for (int i = 0; i < items.size(); ++i) {
        items.at(i)->setTransform(placements.at(i).transform);
        items.at(i)->setPos(placements.at(i).pos);
    }
}
