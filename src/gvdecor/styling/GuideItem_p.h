// SPDX-License-Identifier: MIT
#ifndef GVDECOR_GUIDEITEM_P_H
#define GVDECOR_GUIDEITEM_P_H

// Private to the library; not installed.

#include <QGraphicsObject>
#include <QLineF>
#include <QPointer>
#include <QVector>

class StylingObject;

namespace gvdecor::detail {

// The top-level item that paints a GuideOverlay's lines above every other item; it takes no
// input and is never under the pointer.
class GuideItem : public QGraphicsObject
{
    Q_OBJECT
public:
    enum { Type = UserType + 0x6776 };

    GuideItem();
    ~GuideItem() override;

    int type() const override;
    // `margin` in scene units around the lines, for the pen's width.
    void setLines(const QVector<QLineF> &lines, StylingObject *styling, qreal margin);
    QVector<QLineF> lines() const;

    QRectF boundingRect() const override;
    QPainterPath shape() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option,
               QWidget *widget = nullptr) override;

private:
    QVector<QLineF> m_lines;
    QPointer<StylingObject> m_styling;
    QRectF m_bounds;
    // Where the present lines paint.
    QRectF m_shown;
};

} // namespace gvdecor::detail

#endif
