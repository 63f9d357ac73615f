// SPDX-License-Identifier: MIT
#ifndef GVDECOR_POINTHANDLE_H
#define GVDECOR_POINTHANDLE_H

#include <gvdecor/handles/AbstractHandle.h>

/// A handle whose position in its parent's coordinates is a point. A left-button drag moves it,
/// keeping the grab offset, held inside its bounds.
class GVDECOR_EXPORT PointHandle : public AbstractHandle
{
    Q_OBJECT
public:
    /// A free handle; see AbstractHandle for `rect`.
    explicit PointHandle(const QRectF &rect = QRectF(0, 0, 20, 20),
                         QGraphicsItem *parent = nullptr);
    ~PointHandle() override;

    /// In the parent's coordinates; a null rectangle leaves the handle free. Applied at the next
    /// drag step, the handle is not moved now.
    void setBounds(const QRectF &bounds);
    /// The bounds, in the parent's coordinates; null when free.
    QRectF bounds() const;

Q_SIGNALS:
    /// A drag step moved the handle; pos() is the new point.
    void positionChanged();
    /// A left-button drag ended away from where it was pressed.
    void moveFinished();

protected:
    ///@{
    /// The left-button drag that moves the handle; other buttons are left as delivered.
    void mousePressEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent *event) override;
    ///@}

private:
    QRectF m_bounds;
};

#endif
