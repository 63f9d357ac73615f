// SPDX-License-Identifier: MIT
#include "TextEditCommand.h"

#include "EditableTextItem.h"

TextEditCommand::TextEditCommand(EditableTextItem *item, const QString &before,
                                 const QString &after)
    : QUndoCommand(QObject::tr("Edit Text"))
    , m_item(item)
    , m_before(before)
    , m_after(after)
{
}

void TextEditCommand::undo()
{
    if (m_item)
        m_item->setPlainText(m_before);
    m_done = false;
}

void TextEditCommand::redo()
{
    // The first redo comes from the push, with the text already as typed.
    if (m_item && !m_done)
        m_item->setPlainText(m_after);
    m_done = true;
}
