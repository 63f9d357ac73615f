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
    // Off by default. On, each move with Shift held toggles keep-aspect, and with Alt held
    // scales about the frame centre, halfway to the anchor, instead of the anchor.
    void setModifiersEnabled(bool enabled);
    bool areModifiersEnabled() const;
    // While scaleChanged() is emitted: whether that move keeps the aspect, Shift included.
    bool keepsAspectInThisMove() const;

Q_SIGNALS:
    void scaleChanged(const QPointF &, const QSizeF &);
    void scalingFinished();

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent *event) override;

private:
    bool m_keepAspect = false;
    bool m_modifiersEnabled = false;
    bool m_moveKeepsAspect = false;
    Qt::WindowFrameSection m_section;
};

#endif
