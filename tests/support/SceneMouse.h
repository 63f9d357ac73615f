// SPDX-License-Identifier: MIT
#ifndef GVDECOR_TESTS_SCENEMOUSE_H
#define GVDECOR_TESTS_SCENEMOUSE_H

#include <QPointF>
#include <Qt>

class QGraphicsScene;

// Scene-level mouse input: QGraphicsSceneMouseEvents sent straight to the scene, at exact scene
// coordinates and with no window. The scene fills in item positions and button-down positions
// as it does for real input. Tracks the last position and the buttons held per scene.
class SceneMouse
{
public:
    explicit SceneMouse(QGraphicsScene *scene);

    // Each returns whether the scene accepted the event.
    bool press(const QPointF &scenePos, Qt::MouseButton button = Qt::LeftButton,
               Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    bool move(const QPointF &scenePos, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    bool release(const QPointF &scenePos, Qt::MouseButton button = Qt::LeftButton,
                 Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    bool doubleClick(const QPointF &scenePos, Qt::MouseButton button = Qt::LeftButton);

    // Press at `from`, `steps` evenly spaced moves ending at `to`, release at `to`.
    void drag(const QPointF &from, const QPointF &to, int steps = 10,
              Qt::MouseButton button = Qt::LeftButton);

    Qt::MouseButtons buttons() const { return m_buttons; }

private:
    bool send(int type, const QPointF &scenePos, Qt::MouseButton button,
              Qt::KeyboardModifiers modifiers);

    QGraphicsScene *m_scene;
    QPointF m_last;
    Qt::MouseButtons m_buttons = Qt::NoButton;
};

#endif
