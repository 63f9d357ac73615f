// SPDX-License-Identifier: MIT
#ifndef GVDECOR_ABSTRACTHANDLE_H
#define GVDECOR_ABSTRACTHANDLE_H

#include <gvdecor/gvdecor_export.h>

#include <QGraphicsObject>
#include <QPointer>

class StylingObject;

// Base of the items the user grabs. A tool creates it as a child of the decoration, which
// gives it its transform and z-value on every update; it paints a styled disc centred in its
// fixed bounding rectangle. Subclasses add the dragging.
class GVDECOR_EXPORT AbstractHandle : public QGraphicsObject
{
public:
    explicit AbstractHandle(const QRectF &rect = QRectF(0, 0, 20, 20),
                            QGraphicsItem *parent = nullptr);
    ~AbstractHandle() override;

    QRectF boundingRect() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option,
               QWidget *widget = nullptr) override;

    // Takes effect at the next repaint; not owned.
    void setStylingObject(StylingObject *stylingObject);
    StylingObject *stylingObject() const;

private:
    Q_DISABLE_COPY(AbstractHandle)

    QPointer<StylingObject> m_stylingObject;
    QRectF m_rect;
};

#endif
