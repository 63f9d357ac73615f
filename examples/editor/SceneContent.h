// SPDX-License-Identifier: MIT
#ifndef GVDECOR_EDITOR_SCENECONTENT_H
#define GVDECOR_EDITOR_SCENECONTENT_H

#include <QList>

class CardItem;
class PolylineItem;
class QGraphicsEllipseItem;
class QGraphicsItem;
class QGraphicsPixmapItem;
class QGraphicsRectItem;
class QGraphicsScene;
class QGraphicsTextItem;
class StarItem;

// The sample drawing the editor opens with; the scene owns the items.
class SceneContent
{
public:
    explicit SceneContent(QGraphicsScene *scene);

    QList<QGraphicsItem *> items() const;

    QGraphicsRectItem *rect;
    QGraphicsEllipseItem *ellipse;
    StarItem *star;
    QGraphicsTextItem *text;
    QGraphicsPixmapItem *picture;
    CardItem *card;
    PolylineItem *polyline;
};

#endif
