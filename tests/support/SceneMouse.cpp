// SPDX-License-Identifier: MIT
#include "SceneMouse.h"

#include <QApplication>
#include <QGraphicsScene>
#include <QGraphicsSceneMouseEvent>

#include <cmath>

namespace {

// Screen positions are integers; a far-out or NaN scene position has none.
QPoint screenPoint(const QPointF &p)
{
    const auto toInt = [](qreal v) {
        // Converting a NaN or an out-of-range double to int is undefined, so both are dealt with
        // before the cast: NaN and infinities give 0, and 5e12 is cut to 1000000000, which fits a
        // 32-bit int.
        return std::isfinite(v) ? int(qBound(-1e9, v, 1e9)) : 0;
    };
    return QPoint(toInt(p.x()), toInt(p.y()));
}

} // namespace

SceneMouse::SceneMouse(QGraphicsScene *scene)
    : m_scene(scene)
{
}

bool SceneMouse::send(int type, const QPointF &scenePos, Qt::MouseButton button,
                      Qt::KeyboardModifiers modifiers)
{
    QGraphicsSceneMouseEvent event(static_cast<QEvent::Type>(type));
    event.setScenePos(scenePos);
    event.setScreenPos(screenPoint(scenePos));
    // m_last still holds the previous event's position here. It moves on only after delivery, so a
    // handler sees the step between the two.
    event.setLastScenePos(m_last);
    event.setLastScreenPos(screenPoint(m_last));
    event.setButton(button);
    event.setButtons(m_buttons);
    event.setModifiers(modifiers);
    // A new event starts out accepted. Clearing the flag keeps an event that nothing accepts from
    // being reported as taken.
    event.setAccepted(false);
    QApplication::sendEvent(m_scene, &event);
    m_last = scenePos;
    return event.isAccepted();
}

bool SceneMouse::press(const QPointF &scenePos, Qt::MouseButton button,
                       Qt::KeyboardModifiers modifiers)
{
    m_buttons |= button;
    // Makes the last and current positions equal, so a press carries no travel from wherever the
    // pointer was before.
    m_last = scenePos;
    return send(QEvent::GraphicsSceneMousePress, scenePos, button, modifiers);
}

bool SceneMouse::move(const QPointF &scenePos, Qt::KeyboardModifiers modifiers)
{
    return send(QEvent::GraphicsSceneMouseMove, scenePos, Qt::NoButton, modifiers);
}

bool SceneMouse::release(const QPointF &scenePos, Qt::MouseButton button,
                         Qt::KeyboardModifiers modifiers)
{
    // Cleared before sending, because a release event's buttons() lists those still held, without
    // the one going up.
    m_buttons &= ~Qt::MouseButtons(button);
    return send(QEvent::GraphicsSceneMouseRelease, scenePos, button, modifiers);
}

bool SceneMouse::doubleClick(const QPointF &scenePos, Qt::MouseButton button)
{
    m_buttons |= button;
    // Sent on its own, with no press before it or release after it. The button counts as held just
    // for the delivery.
    const bool accepted =
        send(QEvent::GraphicsSceneMouseDoubleClick, scenePos, button, Qt::NoModifier);
    m_buttons &= ~Qt::MouseButtons(button);
    return accepted;
}

void SceneMouse::drag(const QPointF &from, const QPointF &to, int steps, Qt::MouseButton button)
{
    press(from, button);
    // From (0, 0) to (100, 50) in 10 steps the moves land on (10, 5), (20, 10) and so on up to
    // (100, 50). With 0 steps no move is sent.
    for (int i = 1; i <= steps; ++i)
        move(from + (to - from) * (qreal(i) / steps));
    release(to, button);
}
