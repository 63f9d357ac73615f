// SPDX-License-Identifier: MIT
#include <gvdecor/selection/EditRecorder_p.h>

#include <gvdecor/selection/GroupEditCommand.h>
#include <gvdecor/selection/GroupState_p.h>
#include <gvdecor/selection/SelectionDecoratorPrivate_p.h>
#include <gvdecor/selection/SelectionGroup_p.h>

#include <QGraphicsScene>
#include <QScopeGuard>
#include <QSet>
#include <QSignalBlocker>
#include <QUndoStack>

namespace gvdecor::detail {

EditRecorder::EditRecorder(SelectionDecoratorPrivate *d)
    : d(d)
{
}

EditRecorder::~EditRecorder() = default;

void EditRecorder::setUndoStack(QUndoStack *stack)
{
    if (m_undoStack)
        QObject::disconnect(m_undoStack, nullptr, this, nullptr);
    m_undoStack = stack;
    // An undo may leave a step whose items are gone next in line, which the next undo would
    // drop doing nothing. Once the stack has moved, no undo or redo of it is under way.
    if (stack)
        QObject::connect(stack, &QUndoStack::indexChanged, this, [this] { dropStepsNextInLine(); });
}

QUndoStack *EditRecorder::undoStack() const
{
    return m_undoStack;
}

void EditRecorder::takeBaseline()
{
    if (SelectionGroup *decoration = d->decoration())
        m_baseline.reset(new GroupState(GroupState::capture(decoration)));
    else
        m_baseline.reset();
}

void EditRecorder::forget()
{
    m_baseline.reset();
}

void EditRecorder::onContentEdited()
{
    if (!d->decoration())
        return;
    const QPointer<SelectionDecorator> self(d->q);
    const GroupState after = GroupState::capture(d->decoration());
    const GroupState before = m_baseline ? *m_baseline : after;
    // The tools report every finished gesture and setAngle(); only a change is an edit.
    if (recordEdit(before, after) && self)
        Q_EMIT d->q->contentEdited();
}

bool EditRecorder::recordEdit(const GroupState &before, const GroupState &after)
{
    GroupState ordered = before;
    ordered.orderLike(after);
    m_baseline.reset(new GroupState(after));
    // Only a real change of the same items is an undo step, whatever the decoration reported.
    if (!ordered.sameItems(after) || ordered.sameGeometry(after))
        return false;
    if (m_undoStack)
        m_undoStack->push(new GroupEditCommand(this, ordered, after));
    return true;
}

bool EditRecorder::recordUnfinished()
{
    if (m_restoring > 0 || !m_baseline || !d->decoration())
        return false;
    const GroupState before = *m_baseline;
    return recordEdit(before, GroupState::capture(d->decoration()));
}

GroupDecoration *EditRecorder::decoration() const
{
    return d->decoration();
}

void EditRecorder::restoreState(const GroupState &state)
{
    const QPointer<EditRecorder> alive(this);
    ++m_restoring;
    const auto restored = qScopeGuard([&alive] {
        if (alive)
            --alive->m_restoring;
    });
    if (!d->m_scene || !d->m_enabled || state.scene != d->m_scene) {
        state.applyReleased();
        return;
    }
    const QList<QGraphicsItem *> live = state.liveItems(d->decoration());
    const QSet<QGraphicsItem *> wanted(live.cbegin(), live.cend());
    // A host slot on the selection may delete us or any of these items: the scene announces
    // the whole change once, after it, as its own clearSelection() does.
    const QPointer<SelectionDecorator> self(d->q);
    const QPointer<QGraphicsScene> scene(d->m_scene);
    ++d->m_holdRebuilds;
    bool changed = false;
    {
        const QSignalBlocker quiet(scene.data());
        const QList<QGraphicsItem *> selected = scene->selectedItems();
        for (QGraphicsItem *item : selected) {
            if (!wanted.contains(item)) {
                item->setSelected(false);
                changed = changed || !item->isSelected();
            }
        }
        for (QGraphicsItem *item : live) {
            const bool was = item->isSelected();
            item->setSelected(true);
            changed = changed || item->isSelected() != was;
        }
    }
    if (changed && scene)
        Q_EMIT scene->selectionChanged();
    if (!self) {
        state.applyReleased();
        return;
    }
    --d->m_holdRebuilds;
    d->m_rebuildPending = false;
    d->rebuildNow(false);
    // A slot on decorationChanged() may have deleted the decorator, whose destructor gave the
    // items back.
    if (!self) {
        state.applyReleased();
        return;
    }
    if (d->decoration()) {
        const QPointer<GroupDecoration> group(d->decoration());
        state.applyTo(group);
        if (self)
            state.applyUnwrapped(group);
    } else {
        state.applyReleased();
    }
    // Putting the frame back reaches slots on its placement, which may delete the decorator.
    if (self)
        takeBaseline();
}

void EditRecorder::restoreBaseline()
{
    if (GroupDecoration *group = d->decoration(); group && m_baseline)
        m_baseline->applyTo(group);
}

void EditRecorder::memberDied()
{
    if (m_dropQueued || !m_undoStack)
        return;
    m_dropQueued = true;
    QMetaObject::invokeMethod(
        this, [this] { dropDeadSteps(); }, Qt::QueuedConnection);
}

void EditRecorder::dropDeadSteps()
{
    m_dropQueued = false;
    const QPointer<QUndoStack> stack = m_undoStack;
    if (!stack)
        return;
    for (int i = 0; i < stack->count(); ++i) {
        const auto *command = dynamic_cast<const GroupEditCommand *>(stack->command(i));
        // Ours, and made without const: marking it changes no const object.
        if (command && !command->isObsolete() && command->items().isEmpty())
            const_cast<GroupEditCommand *>(command)->setObsolete(true);
    }
    dropStepsNextInLine();
}

void EditRecorder::dropStepsNextInLine()
{
    // The stack drops an obsolete step when undo reaches it, doing nothing: those next in line
    // go now, so that the next undo does something. Not inside a macro, where it cannot undo.
    const QPointer<QUndoStack> stack = m_undoStack;
    while (stack && stack->canUndo() && stack->index() > 0) {
        const QUndoCommand *next = stack->command(stack->index() - 1);
        const auto *command = dynamic_cast<const GroupEditCommand *>(next);
        if (command && !command->isObsolete() && command->items().isEmpty())
            const_cast<GroupEditCommand *>(command)->setObsolete(true);
        if (!next->isObsolete())
            return;
        stack->undo();
    }
}

} // namespace gvdecor::detail
