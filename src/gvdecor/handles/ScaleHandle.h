// SPDX-License-Identifier: MIT
#ifndef GVDECOR_SCALEHANDLE_H
#define GVDECOR_SCALEHANDLE_H

#include <gvdecor/handles/AbstractHandle.h>

#include <QPointF>
#include <QSizeF>

/// A resize handle bound to one side or corner. Its anchor, the opposite handle's position, is
/// kept as its transform origin point by the tool. Every move of a left-button drag reports the
/// factors of a scale about the anchor, in the parent's coordinates.
class GVDECOR_EXPORT ScaleHandle : public AbstractHandle
{
    Q_OBJECT
public:
    /// A handle for `section`, a side or corner; see AbstractHandle for `rect`.
    ScaleHandle(Qt::WindowFrameSection section, const QRectF &rect, QGraphicsItem *parent);
    ~ScaleHandle() override;

    /// The side or corner given at construction.
    Qt::WindowFrameSection section() const;
    /// Whether drags report equal factors on both axes; false at construction.
    bool isKeepingAspect() const;
    /// Used from the next mouse move on.
    void setKeepAspectRatio(bool keep);
    /// Off by default. On, each move with Shift held toggles keep-aspect, and with Alt held
    /// scales about the frame centre, halfway to the anchor, instead of the anchor.
    void setModifiersEnabled(bool enabled);
    /// Whether Shift and Alt change a drag; off at construction.
    bool areModifiersEnabled() const;
    /// Off by default. On, a drag past the anchor mirrors the frame on that axis instead of
    /// stopping at it: the factors go negative but never near zero, the frame keeping at least
    /// one handle unit of extent.
    void setFlipEnabled(bool enabled);
    /// Whether a drag past the anchor mirrors the frame.
    bool isFlipEnabled() const;
    /// While scaleChanged() is emitted: whether that move keeps the aspect, Shift included.
    bool keepsAspectInThisMove() const;

Q_SIGNALS:
    /// A drag step: scale by the factor pair (x, y) about the anchor, both in the parent's
    /// coordinates. A move that would collapse the group reports nothing, nor one that would flip
    /// it unless flipping is enabled.
    void scaleChanged(const QPointF &, const QSizeF &);
    /// A left-button drag ended away from where it was pressed.
    void scalingFinished();

protected:
    ///@{
    /// The left-button drag that reports scale factors; other buttons are left as delivered.
    void mousePressEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent *event) override;
    ///@}

private:
    bool m_keepAspect = false;
    bool m_modifiersEnabled = false;
    bool m_moveKeepsAspect = false;
    bool m_flip = false;
    Qt::WindowFrameSection m_section;
};

#endif
