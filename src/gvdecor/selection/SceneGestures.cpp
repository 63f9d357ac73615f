// SPDX-License-Identifier: MIT
#include <gvdecor/selection/SceneGestures_p.h>

#include <gvdecor/handles/AbstractHandle.h>
#include <gvdecor/selection/GroupState_p.h>
#include <gvdecor/selection/SelectionDecoratorPrivate_p.h>
#include <gvdecor/selection/SelectionGroup_p.h>

#include "../decoration/HandleLayer_p.h"
#include "../items/SceneListing_p.h"

#include <QApplication>
#include <QCoreApplication>
#include <QGraphicsScene>
#include <QGraphicsSceneMouseEvent>
#include <QGraphicsView>
#include <QPointer>
#include <QSet>

#include <cmath>
#include <utility>

namespace gvdecor::detail {

SceneGestures::SceneGestures(SelectionDecoratorPrivate *d)
    : d(d)
{
}

bool SceneGestures::follow(QGraphicsSceneMouseEvent *event)
{
    if (m_dispatchingRelease)
        return false;
    if (event->type() != QEvent::GraphicsSceneMouseRelease) {
        // A gesture begun while paused moves nothing of ours.
        if (event->buttons() == event->button())
            m_pressPositions.clear();
        m_buttonsDown = true;
        return false;
    }
    if (event->buttons() != Qt::NoButton)
        return false;
    m_buttonsDown = false;
    if (m_pressPositions.isEmpty() || !d->m_scene)
        return false;
    // As at the end of any gesture: the scene and every filter finish it, then Qt's move is
    // read, with the items where they stand as a fresh decoration would hold them.
    const QPointer<SelectionDecorator> self(d->q);
    if (!dispatchRelease(event))
        return true;
    const std::unique_ptr<GroupState> moved = takeQtMove();
    if (!moved)
        return true;
    GroupState after = *moved;
    for (GroupState::Member &member : after.members)
        member = GroupState::Member::capture(member.item);
    const bool edited = d->recorder.recordEdit(*moved, after);
    // Paused, the decorator holds no baseline.
    if (self)
        d->recorder.forget();
    if (edited && self)
        Q_EMIT d->q->contentEdited();
    return true;
}

bool SceneGestures::filter(QGraphicsSceneMouseEvent *event)
{
    switch (event->type()) {
    case QEvent::GraphicsSceneMousePress:
        // No other button held: a new gesture, whatever took the last one's release.
        if (m_buttonsDown && event->buttons() == event->button() && !m_dispatchingRelease) {
            m_buttonsDown = false;
            d->flushPending();
            if (!d->m_scene)
                return false;
        }
        if (!m_buttonsDown) {
            // A press acts on the present selection's decoration; a host slot on its news may
            // delete us.
            const QPointer<SelectionDecorator> self(d->q);
            d->ensureCurrent();
            if (!self || !d->m_scene)
                return false;
            press(event);
        }
        m_buttonsDown = true;
        if (m_shiftToggles)
            event->setModifiers(event->modifiers() | Qt::ControlModifier);
        return false;
    case QEvent::GraphicsSceneMouseDoubleClick:
        m_buttonsDown = true;
        m_pressMember = nullptr;
        passDoubleClick(event);
        return false;
    default:
        break;
    }
    if (event->buttons() != Qt::NoButton || m_dispatchingRelease)
        return false;
    return finishGesture(event);
}

void SceneGestures::press(QGraphicsSceneMouseEvent *event)
{
    // First in line for the rest of the gesture, so that handing the release to the scene below
    // reaches every other filter exactly once. Moving to the front keeps the place of the
    // filters after us in this dispatch.
    d->m_scene->installEventFilter(d->q);
    m_cancelled = false;
    // Shift extends and toggles as Ctrl does, but on a handle, where it is the tools'.
    m_shiftToggles = event->button() == Qt::LeftButton && (event->modifiers() & Qt::ShiftModifier)
        && !(event->modifiers() & Qt::ControlModifier) && !handleAt(event);
    m_pressScenePos = event->scenePos();
    m_pressMember = event->button() == Qt::LeftButton ? memberAt(event->scenePos()) : nullptr;
    // Host changes since the last edit belong to no undo step of ours.
    d->recorder.takeBaseline();
    m_pressPositions.clear();
    if (event->button() == Qt::LeftButton) {
        // Qt moves the item pressed and the selected ones itself, outside any decoration; their
        // move becomes an undo step all the same.
        QList<QGraphicsItem *> movable = d->m_scene->items(event->scenePos());
        movable += d->m_scene->selectedItems();
        for (QGraphicsItem *item : std::as_const(movable)) {
            if (item->flags() & QGraphicsItem::ItemIsMovable)
                m_pressPositions.insert(item, item->pos());
        }
    }
}

bool SceneGestures::finishGesture(QGraphicsSceneMouseEvent *event)
{
    // The last button comes up: the scene and every filter handle the release first, so that
    // its grabber finishes its gesture, and then the selection is read.
    if (std::exchange(m_shiftToggles, false))
        event->setModifiers(event->modifiers() | Qt::ControlModifier);
    if (std::exchange(m_cancelled, false)) {
        // Released where it was pressed, the grabber ends a gesture that did nothing.
        const Qt::MouseButton button = event->button();
        event->setScenePos(event->buttonDownScenePos(button));
        event->setLastScenePos(event->buttonDownScenePos(button));
        event->setScreenPos(event->buttonDownScreenPos(button));
        event->setLastScreenPos(event->buttonDownScreenPos(button));
        m_pressMember = nullptr;
        m_pressPositions.clear();
    }
    SelectionGroup *decoration = d->decoration();
    QGraphicsItem *clicked = nullptr;
    // On top, presses on the frame's line reach the decoration through its layer.
    QGraphicsItem *grabber = d->m_scene->mouseGrabberItem();
    const bool grabbedByFrame = decoration
        && (grabber == decoration
            || (grabber && dynamic_cast<const HandleLayer *>(grabber->toGraphicsObject())));
    if (event->button() == Qt::LeftButton && decoration && m_pressMember && grabbedByFrame
        && decoration->isMember(m_pressMember) && event->scenePos() == m_pressScenePos)
        clicked = m_pressMember;
    const bool toggle = event->modifiers() & Qt::ControlModifier;
    m_pressMember = nullptr;

    const QPointer<SelectionDecorator> self(d->q);
    if (!dispatchRelease(event))
        return true;
    m_buttonsDown = false;
    if (!d->m_scene)
        return true;
    if (m_doubleClickGrab && d->m_scene->mouseGrabberItem() == m_doubleClickGrab)
        m_doubleClickGrab->ungrabMouse();
    m_doubleClickGrab = nullptr;
    if (clicked && d->decoration() && d->decoration()->isMember(clicked))
        finishClick(clicked, toggle);
    if (!self)
        return true;
    const std::unique_ptr<GroupState> moved = takeQtMove();
    if (!self)
        return true;
    d->flushPending();
    if (self && moved && d->decoration()
        && d->recorder.recordEdit(*moved, GroupState::capture(d->decoration())) && self)
        Q_EMIT d->q->contentEdited();
    return true;
}

bool SceneGestures::dispatchRelease(QGraphicsSceneMouseEvent *event)
{
    const QPointer<SelectionDecorator> self(d->q);
    m_dispatchingRelease = true;
    QCoreApplication::sendEvent(d->m_scene, event);
    if (!self)
        return false;
    m_dispatchingRelease = false;
    return true;
}

bool SceneGestures::isQtDragging() const
{
    if (!m_buttonsDown || m_pressPositions.isEmpty() || !d->m_scene)
        return false;
    QGraphicsItem *grabber = d->m_scene->mouseGrabberItem();
    const SelectionGroup *decoration = d->decoration();
    return grabber && m_pressPositions.contains(grabber)
        && !(decoration && (grabber == decoration || decoration->isAncestorOf(grabber)));
}

void SceneGestures::lockQtDrag(QGraphicsSceneMouseEvent *event) const
{
    if (!(event->buttons() & Qt::LeftButton) || !(event->modifiers() & Qt::ShiftModifier)
        || !d->m_scene)
        return;
    QGraphicsItem *grabber = d->m_scene->mouseGrabberItem();
    if (!grabber || !(grabber->flags() & QGraphicsItem::ItemIsMovable)
        || !m_pressPositions.contains(grabber))
        return;
    const QPointF down = event->buttonDownScenePos(Qt::LeftButton);
    QPointF locked = event->scenePos();
    if (std::abs(locked.x() - down.x()) >= std::abs(locked.y() - down.y()))
        locked.setY(down.y());
    else
        locked.setX(down.x());
    event->setScenePos(locked);
}

std::unique_ptr<GroupState> SceneGestures::takeQtMove()
{
    const QHash<QGraphicsItem *, QPointF> pressed = std::exchange(m_pressPositions, {});
    if (pressed.isEmpty() || !d->m_scene)
        return nullptr;
    // As a fresh decoration around them would hold them: an upright frame at the origin.
    auto before = std::make_unique<GroupState>();
    before->scene = d->m_scene;
    before->inOwnParents = true;
    bool moved = false;
    const QList<QGraphicsItem *> selected = d->m_scene->selectedItems();
    for (QGraphicsItem *item : selected) {
        if (d->decoration() && item->parentItem() == d->decoration())
            return nullptr;
        GroupState::Member member = GroupState::Member::capture(item);
        const auto press = pressed.constFind(item);
        if (press != pressed.constEnd() && press.value() != member.pos) {
            member.pos = press.value();
            moved = true;
        }
        before->members.append(member);
    }
    return moved ? std::move(before) : nullptr;
}

void SceneGestures::finishClick(QGraphicsItem *member, bool toggle)
{
    // As Qt's own items do on a click that did not move: the multi-select modifier toggles the
    // item, a plain click keeps only it.
    if (toggle) {
        member->setSelected(false);
        return;
    }
    if (d->decoration()->items().size() < 2)
        return;
    // A host slot on the first change may delete us, the scene or the member.
    const QPointer<SelectionDecorator> self(d->q);
    ++d->m_holdRebuilds;
    d->m_scene->clearSelection();
    if (!self)
        return;
    if (d->m_scene && d->decoration() && d->decoration()->isMember(member))
        member->setSelected(true);
    if (self)
        --d->m_holdRebuilds;
}

void SceneGestures::passDoubleClick(QGraphicsSceneMouseEvent *event)
{
    SelectionGroup *decoration = d->decoration();
    if (event->button() != Qt::LeftButton || !decoration || d->m_scene->mouseGrabberItem())
        return;
    QGraphicsItem *member = memberAt(event->scenePos());
    if (!member || !d->decoration()->passButtons(member)
        || !(member->acceptedMouseButtons() & Qt::LeftButton))
        return;
    if ((member->flags() & QGraphicsItem::ItemIsFocusable) && !member->hasFocus())
        member->setFocus(Qt::MouseFocusReason);
    // Grabbed, the member gets the double-click itself; the scene would turn it into a press for
    // an item that did not take the first click.
    member->grabMouse();
    m_doubleClickGrab = member;
}

void SceneGestures::selectionChangedWhileDown()
{
    if (m_releaseCheckQueued)
        return;
    m_releaseCheckQueued = true;
    QMetaObject::invokeMethod(
        d->q, [this] { checkLostRelease(); }, Qt::QueuedConnection);
}

void SceneGestures::checkLostRelease()
{
    m_releaseCheckQueued = false;
    if (!m_buttonsDown || m_dispatchingRelease)
        return;
    // A context menu's popup, or a widget that grabbed the mouse, takes the release: the
    // scene's gesture is over.
    QWidget *grabber = QWidget::mouseGrabber();
    const QWidget *viewport = d->zoom.viewport();
    const QWidget *view = d->zoom.view();
    if (!QApplication::activePopupWidget() && !(grabber && grabber != viewport && grabber != view))
        return;
    m_buttonsDown = false;
    m_pressMember = nullptr;
    m_cancelled = false;
    m_shiftToggles = false;
    m_pressPositions.clear();
    d->flushPending();
}

bool SceneGestures::canCancel() const
{
    // A rubber band is the view's, with no grabber: not ours to cancel.
    return m_buttonsDown && d->m_scene && (m_cancelled || d->m_scene->mouseGrabberItem());
}

bool SceneGestures::cancel()
{
    if (m_cancelled)
        return true;
    if (!canCancel())
        return false;
    m_cancelled = true;
    const QPointer<SelectionDecorator> self(d->q);
    // Frame and handle drags: the group as it stood at the press.
    d->recorder.restoreBaseline();
    if (!self || !d->m_scene)
        return true;
    // Qt's own drag: the items it moved, where they stood; only those still in the scene.
    const QHash<QGraphicsItem *, QPointF> pressed = m_pressPositions;
    const QList<QGraphicsItem *> all = SceneListing::unordered(d->m_scene);
    const QSet<QGraphicsItem *> present(all.cbegin(), all.cend());
    for (auto it = pressed.cbegin(); it != pressed.cend(); ++it) {
        if (present.contains(it.key()) && it.key()->pos() != it.value())
            it.key()->setPos(it.value());
        if (!self)
            return true;
    }
    return true;
}

bool SceneGestures::handleAt(const QGraphicsSceneMouseEvent *event) const
{
    QWidget *viewport = event->widget();
    const auto *view = viewport ? qobject_cast<QGraphicsView *>(viewport->parentWidget()) : nullptr;
    const QList<QGraphicsItem *> under =
        d->m_scene->items(event->scenePos(), Qt::IntersectsItemShape, Qt::DescendingOrder,
                          view ? view->viewportTransform() : QTransform());
    for (QGraphicsItem *item : under) {
        if (item->acceptedMouseButtons() & event->button()) {
            const QGraphicsObject *object = item->toGraphicsObject();
            return object && dynamic_cast<const AbstractHandle *>(object);
        }
    }
    return false;
}

QGraphicsItem *SceneGestures::memberAt(const QPointF &scenePos) const
{
    SelectionGroup *decoration = d->decoration();
    if (!decoration)
        return nullptr;
    QGraphicsView *view = d->zoom.view();
    const QList<QGraphicsItem *> under =
        d->m_scene->items(scenePos, Qt::IntersectsItemShape, Qt::DescendingOrder,
                          view ? view->viewportTransform() : QTransform());
    for (QGraphicsItem *item : under) {
        QGraphicsItem *member = item;
        while (member && member->parentItem() != decoration)
            member = member->parentItem();
        if (member)
            return decoration->isMember(member) ? member : nullptr;
        if (item == decoration || (item->acceptedMouseButtons() & Qt::LeftButton))
            return nullptr;
    }
    return nullptr;
}

} // namespace gvdecor::detail
