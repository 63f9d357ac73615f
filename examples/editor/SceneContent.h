// SPDX-License-Identifier: MIT
#ifndef GVDECOR_EDITOR_SCENECONTENT_H
#define GVDECOR_EDITOR_SCENECONTENT_H

#include <QList>

class CardItem;
class EditableTextItem;
class PolylineItem;
class QGraphicsEllipseItem;
class QGraphicsItem;
class QGraphicsPixmapItem;
class QGraphicsRectItem;
class QGraphicsScene;
class StarItem;

// The sample drawing the editor opens with; the scene owns the items.
// `items()` lists these seven, not what the user adds later.
class SceneContent
{
public:
    explicit SceneContent(QGraphicsScene *scene);

    QList<QGraphicsItem *> items() const;

    QGraphicsRectItem *rect;
    QGraphicsEllipseItem *ellipse;
    StarItem *star;
    EditableTextItem *text;
    QGraphicsPixmapItem *picture;
    CardItem *card;
    PolylineItem *polyline;
};

#endif
