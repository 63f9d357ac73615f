// SPDX-License-Identifier: MIT
#ifndef GVDECOR_PLACEMENTS_H
#define GVDECOR_PLACEMENTS_H

#include <QList>
#include <QPointF>
#include <QTransform>
#include <QVector>

class QGraphicsItem;

// Where a host's own undo step would put its items: each one's position and transform.
struct Placement
{
    QPointF pos;
    QTransform transform;
};

QVector<Placement> placementsOf(const QList<QGraphicsItem *> &items);
// The host's restoring loop: sets each item's transform and position.
void place(const QList<QGraphicsItem *> &items, const QVector<Placement> &placements);

#endif
