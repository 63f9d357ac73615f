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
    // The same events while the decorator is paused: only whether a button is down, so that
    // a gesture that began or ended meanwhile counts right once it follows again, and Qt's own
    // drag begun before the pause, which becomes an undo step at its release. Whether the
    // event was handled.
    bool follow(QGraphicsSceneMouseEvent *event);
    // A mouse button is down on the scene: selection changes wait for the release.
    bool buttonsDown() const { return m_buttonsDown; }
    // With axis lock on: Qt drags the items it moves by the pointer's travel, so a pointer held
    // to one axis holds them there. The decoration's own drag locks itself.
    void lockQtDrag(QGraphicsSceneMouseEvent *event) const;
    // The decoration went: the member pressed is no longer known to be one.
    void forgetPress() { m_pressMember = nullptr; }
    // A selection changed under a held button: the release may never come, when a popup (a
    // context menu) or a widget's grab takes it; checked once the change is over.
    void selectionChangedWhileDown();
    // Escape: the drag under way is undone, and the rest of its gesture changes nothing.
    // Whether there was one.
    bool cancel();
    // Whether a drag is under way that Escape would cancel.
    bool canCancel() const;
    // Qt's own drag of an item that no decoration of ours holds is under way: wrapping that item
    // now would end the drag and lose its undo step.
    bool isQtDragging() const;
    // Whether a move belongs to a cancelled gesture and goes nowhere.
    bool isCancelled() const { return m_cancelled && m_buttonsDown; }

private:
    void press(QGraphicsSceneMouseEvent *event);
    bool finishGesture(QGraphicsSceneMouseEvent *event);
    // Hands the release to the scene and every filter after us; whether we live after it.
    bool dispatchRelease(QGraphicsSceneMouseEvent *event);
    void finishClick(QGraphicsItem *member, bool toggle);
    void passDoubleClick(QGraphicsSceneMouseEvent *event);
    QGraphicsItem *memberAt(const QPointF &scenePos) const;
    // Whether the press lands on a handle first.
    bool handleAt(const QGraphicsSceneMouseEvent *event) const;
    void checkLostRelease();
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
    bool m_releaseCheckQueued = false;
    // Escape ended the gesture under way.
    bool m_cancelled = false;
    // Shift in this gesture extends and toggles the selection as Ctrl does.
    bool m_shiftToggles = false;
};

} // namespace gvdecor::detail

#endif
