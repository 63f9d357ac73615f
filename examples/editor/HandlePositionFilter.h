// SPDX-License-Identifier: MIT
#ifndef GVDECOR_EDITOR_HANDLEPOSITIONFILTER_H
#define GVDECOR_EDITOR_HANDLEPOSITIONFILTER_H

#include <QGraphicsItem>

// Works around stale item positions in mouse moves: Qt 5.15 gives the grabbing item a pos()
// measured from where the item stood before its previous move, and the scale and point
// handles, which move under the pointer, read pos() and overshoot. Installed as a scene event
// filter on them, this item recomputes pos() and lastPos() from the scene positions.
class HandlePositionFilter : public QGraphicsItem
{
public:
    HandlePositionFilter();

    QRectF boundingRect() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option,
               QWidget *widget = nullptr) override;

protected:
    bool sceneEventFilter(QGraphicsItem *watched, QEvent *event) override;
};

#endif
