// SPDX-License-Identifier: MIT
#ifndef GVDECOR_EXAMPLES_TEXTEDITCOMMAND_H
#define GVDECOR_EXAMPLES_TEXTEDITCOMMAND_H

#include <QPointer>
#include <QString>
#include <QUndoCommand>

class EditableTextItem;

// One editing session of a text item. Pushed when the session has ended, so its first redo
// leaves the text as the user typed it.
class TextEditCommand : public QUndoCommand
{
public:
    TextEditCommand(EditableTextItem *item, const QString &before, const QString &after);

    void undo() override;
    void redo() override;

private:
    QPointer<EditableTextItem> m_item;
    QString m_before;
    QString m_after;
    bool m_done = true;
};

#endif
