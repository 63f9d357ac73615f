// SPDX-License-Identifier: MIT
#include "UndoCommands.h"

#include "SelectionController.h"

EditCommand::EditCommand(SelectionController *controller, const Selection &selection,
                         const QVector<ItemState> &before, const QVector<ItemState> &after,
                         const QString &text)
    : QUndoCommand(text)
    , m_controller(controller)
    , m_selection(selection)
    , m_before(before)
    , m_after(after)
{
}

void EditCommand::undo()
{
    m_controller->restore(m_selection, m_before);
    // From here on the edit counts as undone, so the next redo() really applies the later states.
    m_done = false;
}

void EditCommand::redo()
{
    // m_done starts as true, so the call made by push() leaves the items and their decoration
    // alone.
    if (m_done)
        return;
    m_controller->restore(m_selection, m_after);
    m_done = true;
}
