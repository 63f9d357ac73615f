// SPDX-License-Identifier: MIT
#ifndef GVDECOR_SCALEHANDLE_H
#define GVDECOR_SCALEHANDLE_H

#include <gvdecor/handles/AbstractHandle.h>

#include <QPointF>
#include <QSizeF>

// A resize handle bound to one side or corner. Its anchor, the opposite handle's position, is
// kept as its transform origin point by the tool. Every move of a left-button drag reports the
// factors of a scale about the anchor, in the parent's coordinates.
class GVDECOR_EXPORT ScaleHandle : public AbstractHandle
{
    Q_OBJECT
public:
    ScaleHandle(Qt::WindowFrameSection section, const QRectF &rect, QGraphicsItem *parent);
    ~ScaleHandle() override;

    Qt::WindowFrameSection section() const;
    bool isKeepingAspect() const;
    // Used from the next mouse move on.
    void setKeepAspectRatio(bool keep);

Q_SIGNALS:
    void scaleChanged(const QPointF &, const QSizeF &);
    void scalingFinished();

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent *event) override;

private:
    bool m_keepAspect = false;
    Qt::WindowFrameSection m_section;
};

#endif
