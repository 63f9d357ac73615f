// SPDX-License-Identifier: MIT
#ifndef GVDECOR_HANDLELAYER_P_H
#define GVDECOR_HANDLELAYER_P_H

// Private to the library; not installed.

#include <QGraphicsObject>
#include <QPainterPath>
#include <QPointer>
#include <QVector>

class AbstractHandle;
class GroupDecoration;
class QGraphicsView;
class StylingObject;

namespace gvdecor::detail {

// The frame and the handles of a decoration, lifted above every item of its scene: a
// top-level item that follows the decoration's scene transform, so that the tools' positions
// in the decoration's coordinates hold for its children too. It paints the frame, passes
// presses on the frame's line to the decoration, and gives the handles, which ignore the
// views' transformations, their size and turn.
class HandleLayer : public QGraphicsObject
{
public:
    // Lifts the decoration's handles, and any it gets later through lift().
    HandleLayer(GroupDecoration *decoration, const QVector<QPointer<AbstractHandle>> &handles);
    ~HandleLayer() override;
    // Gives the handles back to the decoration as they were, and deletes the layer.
    void lowerAll(const QVector<QPointer<AbstractHandle>> &handles);

    // The view whose zoom the decoration's view scale was set for; null: the scene's first.
    void setReferenceView(QGraphicsView *view);

    void lift(AbstractHandle *handle);

    // For the update cycle, before the tools place the handles: each handle's transform, its
    // place above the others and whether it shows, for the frame as it will be.
    void arrange(const QVector<QPointer<AbstractHandle>> &handles, const QRectF &frame);
    // The decoration's scene, transform and visibility, as they are now.
    void follow();
    // From the decoration's itemChange(): follows what changed.
    void decorationChanged(QGraphicsItem::GraphicsItemChange change);

    QRectF boundingRect() const override;
    QPainterPath shape() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option,
               QWidget *widget = nullptr) override;

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent *event) override;

private:
    QGraphicsView *referenceView() const;
    // Device pixels per unit of the decoration's parent, in the reference view.
    qreal referenceZoom() const;
    // Device pixels per unit of the decoration, along its two axes, in the reference view.
    QSizeF pixelsPerUnit() const;
    void forward(QGraphicsSceneMouseEvent *event);
    void setFrame(const QRectF &frame);

    QPointer<GroupDecoration> m_decoration;
    QPointer<QGraphicsView> m_referenceView;
    QRectF m_frame;
    // The side handles hidden on a small frame, to show again on a larger one.
    QVector<QPointer<AbstractHandle>> m_hidden;
    // Half the width of the frame line's press band and the paint margin, in our units.
    qreal m_margin = 4;
};

// Strokes a frame's outline with the styling's frame pens, only as far as it can show.
void paintFrameOutline(QPainter *painter, QPainterPath path, StylingObject *styling);

} // namespace gvdecor::detail

#endif
