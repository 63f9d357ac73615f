// SPDX-License-Identifier: MIT
#ifndef GVDECOR_ABSTRACTHANDLE_H
#define GVDECOR_ABSTRACTHANDLE_H

#include <gvdecor/gvdecor_export.h>

#include <QCursor>
#include <QGraphicsObject>
#include <QPointer>

class QWidget;
class StylingObject;

/// Base of the items the user grabs. A tool creates it as a child of the decoration, which
/// gives it its transform and z-value on every update; it paints a styled disc centred in its
/// fixed bounding rectangle. Subclasses add the dragging.
class GVDECOR_EXPORT AbstractHandle : public QGraphicsObject
{
    Q_OBJECT
public:
    /// A handle that takes presses on `rect`, in handle units, and shows the open hand.
    explicit AbstractHandle(const QRectF &rect = QRectF(0, 0, 20, 20),
                            QGraphicsItem *parent = nullptr);
    ~AbstractHandle() override;

    /// The rectangle given at construction.
    QRectF boundingRect() const override;
    /// A disc of the styling object's handleSize(), centred in boundingRect(); nothing without
    /// a styling object.
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option,
               QWidget *widget = nullptr) override;

    /// Takes effect at the next repaint; not owned.
    void setStylingObject(StylingObject *stylingObject);
    /// The styling object, or null once it is destroyed.
    StylingObject *stylingObject() const;

    /// The cursor at rest and while dragged: the open and the closed hand unless a tool says
    /// what the handle does. Shown at once.
    void setCursors(const QCursor &resting, const QCursor &dragged);
    /// The cursor while the handle is not dragged.
    QCursor restingCursor() const;
    /// The cursor while the handle is dragged.
    QCursor draggedCursor() const;

    /// The keyboard modifiers of the latest move of the left drag, for the tool that reports it.
    Qt::KeyboardModifiers dragModifiers() const;
    /// The viewport that delivered the latest move of the left drag, or null for a move sent to
    /// the scene directly; a tool measures screen pixels in its view.
    QWidget *dragWidget() const;

Q_SIGNALS:
    /// The left button was pressed on the handle: a drag may follow, moved or not.
    void grabbed();

protected:
    /// The left-button drag that every handle shares, for its own mouse handlers. A press or
    /// release of another button is left as delivered; the helpers return whether the event
    /// belongs to a left drag, having accepted it and set the cursor.
    bool beginLeftDrag(QGraphicsSceneMouseEvent *event);
    /// Whether a move belongs to the left drag of this handle, the mouse grabber.
    bool isLeftDragMove(QGraphicsSceneMouseEvent *event);
    /// Ends the left drag; true only when it was released away from where it was pressed.
    bool endLeftDragAfterMove(QGraphicsSceneMouseEvent *event);

private:
    Q_DISABLE_COPY(AbstractHandle)

    QPointer<StylingObject> m_stylingObject;
    QRectF m_rect;
    QCursor m_restingCursor{Qt::OpenHandCursor};
    QCursor m_draggedCursor{Qt::ClosedHandCursor};
    bool m_dragging = false;
    Qt::KeyboardModifiers m_dragModifiers;
    QPointer<QWidget> m_dragWidget;
};

#endif
