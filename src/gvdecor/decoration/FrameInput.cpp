// SPDX-License-Identifier: MIT
#include "FrameInput_p.h"

#include <gvdecor/decoration/GroupDecoration.h>

#include "../transform/FiniteGeometry_p.h"
#include "HandleLayer_p.h"
#include "Membership_p.h"
#include "SceneSignalHold_p.h"
#include "ToolNotice_p.h"

#include <QCursor>
#include <QGraphicsScene>
#include <QGraphicsSceneMouseEvent>
#include <QMetaMethod>
#include <QPointer>

#include <utility>

namespace gvdecor::detail {

FrameInput::FrameInput(GroupDecoration *group)
    : m_group(group)
    , m_aids(group)
{
}

FrameInput::~FrameInput() = default;

void FrameInput::mousePress(QGraphicsSceneMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        m_pressPos = m_group->pos();
        m_aids.begin(m_group->m_frame);
    }
    m_group->QGraphicsObject::mousePressEvent(event);
}

void FrameInput::mouseMove(QGraphicsSceneMouseEvent *event)
{
    GroupDecoration *group = m_group;
    // Qt's own move would put the group at infinity, or at NaN for good.
    if (event->buttons() & Qt::LeftButton) {
        const QPointF pointer = event->scenePos();
        const QPointF delta = group->mapToParent(group->mapFromScene(pointer))
            - group->mapToParent(group->mapFromScene(event->buttonDownScenePos(Qt::LeftButton)));
        if (!FiniteGeometry::isUsable(pointer) || !FiniteGeometry::isUsable(delta)
            || !FiniteGeometry::isUsable(group->pos() + delta)) {
            qWarning("GroupDecoration::mouseMoveEvent: ignoring a pointer at (%g, %g), beyond "
                     "the usable coordinates",
                     pointer.x(), pointer.y());
            return;
        }
    }
    // Held to an axis or snapped, the pointer Qt's move reads is where the group is to go: one
    // move, and the other selected items Qt takes along go the same way.
    const QPointF pointer = event->scenePos();
    const QGraphicsItem *layer = group->m_layer.data();
    const bool dragging = (event->buttons() & Qt::LeftButton) && m_aids.isTracking(layer);
    if (dragging && (m_aids.axisLock || m_aids.snapSettings.isActive()))
        event->setScenePos(pointer
                           + m_aids.moveCorrection(event, m_pressPos, group->m_frame, layer));
    // Qt's move takes every selected movable item along; ours, and their descendants, must move
    // only with us, never a second time on their own. Unselected ones Qt leaves alone.
    QList<QGraphicsItem *> movable;
    bool allChildren = true;
    const QList<QGraphicsItem *> selected =
        group->scene() ? group->scene()->selectedItems() : QList<QGraphicsItem *>();
    for (QGraphicsItem *item : selected) {
        if ((item->flags() & QGraphicsItem::ItemIsMovable) && group->isAncestorOf(item)) {
            item->setFlag(QGraphicsItem::ItemIsMovable, false);
            movable.append(item);
            allChildren = allChildren && item->parentItem() == group;
        }
    }
    // The move reaches host slots, which may delete wrapped items, their children or us.
    const QPointer<GroupDecoration> self(group);
    const Membership &membership = *group->m_membership;
    const quint64 removals = membership.childRemovals();
    {
        const SceneSignalHold hold(group);
        group->QGraphicsObject::mouseMoveEvent(event);
    }
    event->setScenePos(pointer);
    if (!self)
        return;
    // We count only our own children's removals; deeper ones are found by a walk.
    const QList<QGraphicsItem *> live = allChildren ? membership.stillChildren(movable, removals)
                                                    : membership.stillDescendants(movable);
    for (QGraphicsItem *item : live)
        item->setFlag(QGraphicsItem::ItemIsMovable, true);
    if (dragging
        && group->isSignalConnected(QMetaMethod::fromSignal(&GroupDecoration::editProgressed)))
        Q_EMIT group->editProgressed(m_aids.readout(group->m_frame));
}

void FrameInput::mouseRelease(QGraphicsSceneMouseEvent *event)
{
    GroupDecoration *group = m_group;
    const QPointer<GroupDecoration> self(group);
    group->QGraphicsObject::mouseReleaseEvent(event);
    if (self && event->button() == Qt::LeftButton)
        m_aids.end();
    // The pointer's travel is no measure: the moves may have gone to someone else.
    if (self && event->button() == Qt::LeftButton && group->pos() != m_pressPos)
        Q_EMIT group->contentEdited();
}

void FrameInput::setEditCursorsEnabled(bool enabled)
{
    GroupDecoration *group = m_group;
    m_editCursors = enabled;
    if (enabled)
        group->setCursor(Qt::SizeAllCursor);
    else
        group->unsetCursor();
    if (ToolNotice::send(group, ToolEvent::EditCursorsChanged, enabled))
        group->updateDecoration();
}

void FrameInput::setKeyboardEditingEnabled(bool enabled)
{
    if (enabled == bool(m_keyboard))
        return;
    if (enabled) {
        m_keyboard = std::make_unique<KeyboardEditing>(m_group);
        m_group->setFlag(QGraphicsItem::ItemIsFocusable, true);
        return;
    }
    if (m_group->hasFocus())
        m_group->clearFocus();
    m_group->setFlag(QGraphicsItem::ItemIsFocusable, false);
    // Taken out first: the edit's slots may switch editing on again.
    const std::unique_ptr<KeyboardEditing> keyboard = std::move(m_keyboard);
    keyboard->finish();
}

bool FrameInput::keyPress(QKeyEvent *event)
{
    return m_keyboard && m_keyboard->keyPress(event);
}

bool FrameInput::keyRelease(QKeyEvent *event)
{
    return m_keyboard && m_keyboard->keyRelease(event);
}

void FrameInput::focusOut()
{
    if (m_keyboard)
        m_keyboard->finish();
}

} // namespace gvdecor::detail
