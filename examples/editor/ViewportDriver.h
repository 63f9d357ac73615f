// SPDX-License-Identifier: MIT
#ifndef GVDECOR_EDITOR_VIEWPORTDRIVER_H
#define GVDECOR_EDITOR_VIEWPORTDRIVER_H

#include <QEvent>
#include <QPoint>
#include <QPointF>
#include <QString>
#include <QVector>

#include <optional>

class QGraphicsItem;
class QGraphicsObject;
class QGraphicsView;
class QWidget;

// Plays a user at the mouse: real QMouseEvents on the view's viewport, at positions found by
// mapping scene points, items and handles (by object name) to viewport coordinates, and clicks
// on other widgets such as toolbar buttons. Shared by the scripted screenshot session and the
// end-to-end tests.
class ViewportDriver
{
public:
    explicit ViewportDriver(QGraphicsView *view);

    QPoint toViewport(const QPointF &scenePos) const;
    QPoint toViewport(const QGraphicsItem *item, const QPointF &itemPos = QPointF()) const;
    // An item's point in the scene, as the view shows it.
    QPointF toScene(const QGraphicsItem *item, const QPointF &itemPos = QPointF()) const;
    // The visible handle with that object name, or null.
    QGraphicsObject *handle(const QString &objectName) const;

    void press(const QPoint &pos, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    void move(const QPoint &pos, Qt::MouseButtons buttons = Qt::LeftButton);
    void release(const QPoint &pos, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    void click(const QPoint &pos, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    // Press, release, double-click and release, as the window system sends a double-click.
    void doubleClick(const QPoint &pos);
    // A right click and the context menu event that the window system sends on the press.
    void contextClick(const QPoint &pos);
    // Wheel notches (120 each; negative: towards the user), vertical unless `horizontal`.
    void wheel(const QPoint &pos, int delta, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
               bool horizontal = false);
    // A drag with the middle button.
    void middleDrag(const QPoint &from, const QPoint &to, int steps = 8);
    // A left click at the centre of any widget, e.g. a toolbar button.
    void clickWidget(QWidget *widget);
    // Press at the first point, a move through each of the others, release at the last.
    void drag(const QVector<QPoint> &path);
    void drag(const QPoint &from, const QPoint &to, int steps = 8);

    // Drags the handle's point `grab` (its own coordinates) by `sceneDelta`; false without
    // such a handle.
    bool dragHandle(const QString &objectName, const QPointF &sceneDelta,
                    const QPointF &grab = QPointF());
    // Drags the rotation knob around the frame centre by `degrees` (clockwise on screen).
    bool turnRotationHandle(double degrees, int steps = 10);

    // Where the last event put the pointer, in its top-level window's coordinates; empty
    // before the first event.
    std::optional<QPoint> lastPointer() const { return m_lastPointer; }

private:
    void send(QWidget *target, QEvent::Type type, const QPoint &pos, Qt::MouseButton button,
              Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers);
    void send(QEvent::Type type, const QPoint &pos, Qt::MouseButton button,
              Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers);
    void sendTo(QWidget *target, QEvent *event, const QPoint &pos);

    QGraphicsView *m_view;
    std::optional<QPoint> m_lastPointer;
};

#endif
