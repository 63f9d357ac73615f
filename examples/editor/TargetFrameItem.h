// SPDX-License-Identifier: MIT
#ifndef GVDECOR_EDITOR_TARGETFRAMEITEM_H
#define GVDECOR_EDITOR_TARGETFRAMEITEM_H

#include <QGraphicsObject>
#include <QPointer>

class StylingObject;

// An overlay that marks a rectangle in the alternate target look: the item under the mouse,
// or the box a polyline vertex may move in. It takes no mouse input. An object, so that a
// holder can tell when the scene has deleted it.
class TargetFrameItem : public QGraphicsObject
{
    Q_OBJECT
public:
    explicit TargetFrameItem(StylingObject *styling, QGraphicsItem *parent = nullptr);

    // `rect` in the coordinates that `toScene` maps to the scene.
    void showFrame(const QRectF &rect, const QTransform &toScene);
    QRectF frameRect() const { return m_rect; }

    QRectF boundingRect() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option,
               QWidget *widget = nullptr) override;

private:
    QPointer<StylingObject> m_styling;
    QRectF m_rect;
};

#endif
