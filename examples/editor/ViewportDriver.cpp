// SPDX-License-Identifier: MIT
#include "ViewportDriver.h"

#include <gvdecor/decoration/GroupDecoration.h>
#include <gvdecor/handles/AbstractHandle.h>
#include <gvdecor/styling/StylingObject.h>

#include <QApplication>
#include <QContextMenuEvent>
#include <QGraphicsObject>
#include <QGraphicsView>
#include <QLineF>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QtMath>

namespace {
// The knob is a handle-sized disc at the top of the handle's rectangle, as it is painted.
QPointF knobCentre(const QGraphicsObject *knob)
{
    // For a rectangle 10 wide with its top at -40 and a handle size of 10, the centre is 5 below
    // the top, at -35. Without a styling object half the width stands in for the size, which gives
    // -37.5.
    const QRectF rect = knob->boundingRect();
    const auto *handle = dynamic_cast<const AbstractHandle *>(knob);
    StylingObject *styling = handle ? handle->stylingObject() : nullptr;
    const qreal size = styling ? styling->handleSize() : rect.width() * 0.5;
    return QPointF(rect.center().x(), rect.top() + size * 0.5);
}
} // namespace

// The view is borrowed and must outlive the driver.
ViewportDriver::ViewportDriver(QGraphicsView *view)
    : m_view(view)
{
}

QPoint ViewportDriver::toViewport(const QPointF &scenePos) const
{
    // Rounds to whole pixels, so mapping back can differ from the scene point by a fraction of a
    // pixel.
    return m_view->mapFromScene(scenePos);
}

QPoint ViewportDriver::toViewport(const QGraphicsItem *item, const QPointF &itemPos) const
{
    // Through the view: handles on top ignore its transformations.
    return item->deviceTransform(m_view->viewportTransform()).map(itemPos).toPoint();
}

QPointF ViewportDriver::toScene(const QGraphicsItem *item, const QPointF &itemPos) const
{
    // Goes to device pixels and back instead of using mapToScene(), which disregards the
    // ignore-transformations flag. At zoom 2, a point 10 units from such a handle's origin shows
    // 10 pixels away, which is 5 scene units.
    const QTransform toDevice = item->deviceTransform(m_view->viewportTransform());
    return m_view->viewportTransform().inverted().map(toDevice.map(itemPos));
}

QGraphicsObject *ViewportDriver::handle(const QString &objectName) const
{
    // items() lists the topmost first, so of several visible objects with the same name the top
    // one wins. The search runs anew on each call; look a handle up again after the selection
    // changes instead of keeping the pointer.
    const QList<QGraphicsItem *> all = m_view->scene()->items();
    for (QGraphicsItem *item : all) {
        QGraphicsObject *object = item->toGraphicsObject();
        if (object && object->isVisible() && object->objectName() == objectName)
            return object;
    }
    return nullptr;
}

void ViewportDriver::send(QWidget *target, QEvent::Type type, const QPoint &pos,
                          Qt::MouseButton button, Qt::MouseButtons buttons,
                          Qt::KeyboardModifiers modifiers)
{
    QMouseEvent event(type, pos, target->mapToGlobal(pos), button, buttons, modifiers);
    // Mapped before delivery, because handling the event may move or change the target.
    m_lastPointer = target->mapTo(target->window(), pos);
    QApplication::sendEvent(target, &event);
    // A user's next gesture comes through the event loop, which first delivers the calls
    // queued by this release (the decorator's news of the selection among them).
    if (type == QEvent::MouseButtonRelease)
        QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
}

void ViewportDriver::send(QEvent::Type type, const QPoint &pos, Qt::MouseButton button,
                          Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers)
{
    // A graphics view receives its mouse input through its viewport widget, and `pos` is in that
    // widget's coordinates.
    send(m_view->viewport(), type, pos, button, buttons, modifiers);
}

void ViewportDriver::press(const QPoint &pos, Qt::KeyboardModifiers modifiers)
{
    // As Qt reports it, the held buttons already include the one being pressed; on release they no
    // longer do.
    send(QEvent::MouseButtonPress, pos, Qt::LeftButton, Qt::LeftButton, modifiers);
}

void ViewportDriver::move(const QPoint &pos, Qt::MouseButtons buttons)
{
    // The buttons held travel with the move, or the view would not drag.
    send(QEvent::MouseMove, pos, Qt::NoButton, buttons, Qt::NoModifier);
}

void ViewportDriver::release(const QPoint &pos, Qt::KeyboardModifiers modifiers)
{
    send(QEvent::MouseButtonRelease, pos, Qt::LeftButton, Qt::NoButton, modifiers);
}

void ViewportDriver::click(const QPoint &pos, Qt::KeyboardModifiers modifiers)
{
    press(pos, modifiers);
    release(pos, modifiers);
}

void ViewportDriver::doubleClick(const QPoint &pos)
{
    click(pos);
    // The double-click is an event of its own here, so the time between the clicks plays no part.
    send(QEvent::MouseButtonDblClick, pos, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    release(pos);
}

void ViewportDriver::contextClick(const QPoint &pos)
{
    // In the order of X11 and most desktops: the menu opens on the press, before the release.
    send(QEvent::MouseButtonPress, pos, Qt::RightButton, Qt::RightButton, Qt::NoModifier);
    QWidget *viewport = m_view->viewport();
    QContextMenuEvent event(QContextMenuEvent::Mouse, pos, viewport->mapToGlobal(pos));
    sendTo(viewport, &event, pos);
    send(QEvent::MouseButtonRelease, pos, Qt::RightButton, Qt::NoButton, Qt::NoModifier);
}

void ViewportDriver::wheel(const QPoint &pos, int delta, Qt::KeyboardModifiers modifiers,
                           bool horizontal)
{
    QWidget *viewport = m_view->viewport();
    // The pixel delta passed below is null, so handlers have to go by this angle, in eighths of a
    // degree: 120 is 15 degrees.
    const QPoint angle = horizontal ? QPoint(delta, 0) : QPoint(0, delta);
    QWheelEvent event(pos, viewport->mapToGlobal(pos), QPoint(), angle, Qt::NoButton, modifiers,
                      Qt::NoScrollPhase, false);
    sendTo(viewport, &event, pos);
}

void ViewportDriver::middleDrag(const QPoint &from, const QPoint &to, int steps)
{
    send(QEvent::MouseButtonPress, from, Qt::MiddleButton, Qt::MiddleButton, Qt::NoModifier);
    // Starts at 1 because the press was already at `from`, and ends exactly on `to`. With 0 steps
    // there is no move, just the press and a release at `to`.
    for (int i = 1; i <= steps; ++i)
        move(from + (to - from) * (qreal(i) / steps), Qt::MiddleButton);
    send(QEvent::MouseButtonRelease, to, Qt::MiddleButton, Qt::NoButton, Qt::NoModifier);
}

void ViewportDriver::sendTo(QWidget *target, QEvent *event, const QPoint &pos)
{
    // Records the pointer as send() does, but does not deliver queued calls.
    m_lastPointer = target->mapTo(target->window(), pos);
    QApplication::sendEvent(target, event);
}

void ViewportDriver::clickWidget(QWidget *widget)
{
    // The events go straight to the widget without a hit test, so it is clicked even where
    // something covers it. It must not be null.
    const QPoint centre = widget->rect().center();
    send(widget, QEvent::MouseButtonPress, centre, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    send(widget, QEvent::MouseButtonRelease, centre, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
}

void ViewportDriver::drag(const QVector<QPoint> &path)
{
    // first() and last() need at least one point. A single point makes a plain click.
    if (path.isEmpty())
        return;
    press(path.first());
    for (int i = 1; i < path.size(); ++i)
        move(path.at(i));
    release(path.last());
}

void ViewportDriver::drag(const QPoint &from, const QPoint &to, int steps)
{
    // From (0, 0) to (80, 40) in 8 steps the moves are (10, 5) apart. With 0 steps the path holds
    // `from` alone, so the drag never reaches `to`.
    QVector<QPoint> path = {from};
    for (int i = 1; i <= steps; ++i)
        path.append(from + (to - from) * (qreal(i) / steps));
    drag(path);
}

bool ViewportDriver::dragHandle(const QString &objectName, const QPointF &sceneDelta,
                                const QPointF &grab)
{
    const QGraphicsObject *target = handle(objectName);
    if (!target)
        return false;
    // The distance is added in scene units before mapping to pixels, so at zoom 2 a delta of 60
    // travels 120 pixels. The handle is not touched once the drag begins, and true says that it
    // was found, not that anything moved.
    const QPointF from = toScene(target, grab);
    drag(toViewport(from), toViewport(from + sceneDelta));
    return true;
}

bool ViewportDriver::turnRotationHandle(double degrees, int steps)
{
    const QGraphicsObject *knob = handle(QStringLiteral("rotation_handle"));
    if (!knob)
        return false;
    // The rotation tool puts the knob's pivot at the frame's centre.
    const QPointF pivot = knob->mapToScene(knob->transformOriginPoint());
    const QPointF grab = toScene(knob, knobCentre(knob));
    // The grab point's distance from the pivot is the radius of the whole turn.
    const QLineF radius(pivot, grab);
    QVector<QPoint> path = {toViewport(grab)};
    for (int i = 1; i <= steps; ++i) {
        // Each arm starts from the original radius, so rounding does not add up over the steps.
        // setAngle() keeps the pivot end and the length, which puts the other end on the circle.
        QLineF arm = radius;
        // QLineF angles run counter-clockwise on screen.
        arm.setAngle(radius.angle() - degrees * i / steps);
        // For 88 degrees in 10 steps the arm turns 8.8 at a time: one pointing straight up, at 90,
        // ends at 2, almost to the right. Following the arc keeps the pointer away from the pivot,
        // which a straight line would cross on a half turn.
        path.append(toViewport(arm.p2()));
    }
    drag(path);
    return true;
}
