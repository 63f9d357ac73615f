// SPDX-License-Identifier: MIT
#ifndef GVDECOR_EDITOR_UNDOCOMMANDS_H
#define GVDECOR_EDITOR_UNDOCOMMANDS_H

#include "ItemState.h"
#include "Selection.h"

#include <QUndoCommand>

class SelectionController;

// One finished edit of a selection: the states of its items before and after. Undo and redo
// release whatever is selected, put the items back exactly and select them again.
class EditCommand : public QUndoCommand
{
public:
    EditCommand(SelectionController *controller, const Selection &selection,
                const QVector<ItemState> &before, const QVector<ItemState> &after,
                const QString &text);

    void undo() override;
    // The first call comes from QUndoStack::push, when the edit has already happened.
    void redo() override;

private:
    SelectionController *m_controller;
    Selection m_selection;
    QVector<ItemState> m_before;
    QVector<ItemState> m_after;
    bool m_done = true;
};

#endif
