// SPDX-License-Identifier: MIT
#include "StarItem.h"

#include <QtMath>

StarItem::StarItem(int points, qreal outerRadius, qreal innerRadius, QGraphicsItem *parent)
    : NoSelectionBox<QGraphicsPolygonItem>(parent)
{
    QPolygonF star;
    const int corners = 2 * qMax(points, 2);
    for (int i = 0; i < corners; ++i) {
        // Starts straight up, so that the star stands on two points.
        const qreal angle = -M_PI / 2 + i * M_PI / (corners / 2);
        const qreal r = i % 2 == 0 ? outerRadius : innerRadius;
        star << QPointF(r * qCos(angle), r * qSin(angle));
    }
    setPolygon(star);
}
