// SPDX-License-Identifier: MIT
#ifndef GVDECOR_SCENEGESTURES_P_H
#define GVDECOR_SCENEGESTURES_P_H

#include <QHash>
#include <QPointF>

#include <memory>

class QGraphicsItem;
class QGraphicsSceneMouseEvent;

namespace gvdecor::detail {

class SelectionDecoratorPrivate;
struct GroupState;

// The scene's mouse gestures as the decorator sees them through its scene event filter: holds
// rebuilds while a button is down, narrows the selection on a click of a member, passes
// double-clicks to the member under the mouse, and dispatches the last release itself so
// that the rebuild and the undo step of Qt's own drag come after every other handler.
class SceneGestures
{
public:
    explicit SceneGestures(SelectionDecoratorPrivate *d);
    Q_DISABLE_COPY(SceneGestures)

    // For the scene's press, double-click and release; whether the event was handled.
    bool filter(QGraphicsSceneMouseEvent *event);
    // A mouse button is down on the scene: selection changes wait for the release.
    bool buttonsDown() const { return m_buttonsDown; }
    // The decoration went: the member pressed is no longer known to be one.
    void forgetPress() { m_pressMember = nullptr; }

private:
    void press(QGraphicsSceneMouseEvent *event);
    bool finishGesture(QGraphicsSceneMouseEvent *event);
    void finishClick(QGraphicsItem *member, bool toggle);
    void passDoubleClick(QGraphicsSceneMouseEvent *event);
    QGraphicsItem *memberAt(const QPointF &scenePos) const;
    // The selection as it stood before Qt itself dragged some of it, or null if it did not.
    std::unique_ptr<GroupState> takeQtMove();

    SelectionDecoratorPrivate *const d;
    bool m_buttonsDown = false;
    bool m_dispatchingRelease = false;
    QPointF m_pressScenePos;
    // Compared by address only until checked to be a member.
    QGraphicsItem *m_pressMember = nullptr;
    QGraphicsItem *m_doubleClickGrab = nullptr;
    // Where the movable items that Qt may drag stood at the press; keys compared by address.
    QHash<QGraphicsItem *, QPointF> m_pressPositions;
};

} // namespace gvdecor::detail

#endif
