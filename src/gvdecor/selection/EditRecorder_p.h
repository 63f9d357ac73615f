// SPDX-License-Identifier: MIT
#ifndef GVDECOR_EDITRECORDER_P_H
#define GVDECOR_EDITRECORDER_P_H

#include <QObject>
#include <QPointer>

#include <memory>

class GroupDecoration;
class QUndoStack;

namespace gvdecor::detail {

class SelectionDecoratorPrivate;
struct GroupState;

// Turns finished edits of the decorated group into GroupEditCommands on the host's stack, and
// plays them back. The commands hold it by QPointer: it dies with its decorator.
class EditRecorder : public QObject
{
    Q_OBJECT
public:
    explicit EditRecorder(SelectionDecoratorPrivate *d);
    ~EditRecorder() override;

    void setUndoStack(QUndoStack *stack);
    QUndoStack *undoStack() const;

    // The group as it stands now is where the next edit starts.
    void takeBaseline();
    // No group, no baseline.
    void forget();
    // Puts the group back as the baseline holds it (a cancelled drag).
    void restoreBaseline();
    // The decoration reported an edit of its own: record it against the baseline.
    void onContentEdited();
    // Pushes one GroupEditCommand when the same items changed; whether they did.
    bool recordEdit(const GroupState &before, const GroupState &after);
    // A gesture that the decoration will not see end (the decorator paused or rebuilt under
    // it): what it changed since the baseline is the user's edit. Never while a step of ours is
    // undone or redone, which the stack cannot take a push inside.
    bool recordUnfinished();

    // A wrapped member died: once that is over, the steps whose items are all gone are marked
    // obsolete, and those next in line for undo dropped.
    void memberDied();

    // For the commands: the present decoration, or null.
    GroupDecoration *decoration() const;
    // Selects the state's items again and puts them and their frame back.
    void restoreState(const GroupState &state);

private:
    void dropDeadSteps();
    void dropStepsNextInLine();

    SelectionDecoratorPrivate *const d;
    QPointer<QUndoStack> m_undoStack;
    // The group as it stood before the edit in progress.
    std::unique_ptr<GroupState> m_baseline;
    bool m_dropQueued = false;
    int m_restoring = 0;
};

} // namespace gvdecor::detail

#endif
