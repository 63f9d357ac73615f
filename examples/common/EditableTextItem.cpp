// SPDX-License-Identifier: MIT
#include "EditableTextItem.h"

#include <QKeyEvent>
#include <QTextCursor>

// Makes a text item editable for one session at a time and reports the result when it ends.
// startEditing() keeps the starting text and switches editing on; leaving goes through
// finishSession(), reached directly or by the loss of focus. The session flag is cleared before
// the signal goes out, so a second pass reports nothing.
EditableTextItem::EditableTextItem(const QString &text, QGraphicsItem *parent)
    : NoSelectionBox(text, parent)
{
}

void EditableTextItem::startEditing()
{
    // A repeated call must not replace the starting text in mid-session.
    if (!m_inSession) {
        m_sessionStart = toPlainText();
        m_inSession = true;
    }
    setTextInteractionFlags(Qt::TextEditorInteraction);
    setFocus(Qt::MouseFocusReason);
}

void EditableTextItem::stopEditing()
{
    // clearFocus() leads to focusOutEvent(), which finishes the session. Without the focus no such
    // event would come.
    if (hasFocus())
        clearFocus();
    else
        finishSession();
}

void EditableTextItem::mouseDoubleClickEvent(QGraphicsSceneMouseEvent *event)
{
    if (!isEditing())
        startEditing();
    QGraphicsTextItem::mouseDoubleClickEvent(event);
}

void EditableTextItem::focusOutEvent(QFocusEvent *event)
{
    QGraphicsTextItem::focusOutEvent(event);
    finishSession();
}

bool EditableTextItem::sceneEvent(QEvent *event)
{
    // Escape ends the editing here, before a window shortcut such as "deselect" sees it.
    if (isEditing()
        && (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress)
        && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape) {
        event->accept();
        if (event->type() == QEvent::KeyPress)
            stopEditing();
        return true;
    }
    return QGraphicsTextItem::sceneEvent(event);
}

void EditableTextItem::finishSession()
{
    setTextInteractionFlags(Qt::NoTextInteraction);
    // Nothing stays highlighted in text that is no longer edited.
    QTextCursor cursor = textCursor();
    cursor.clearSelection();
    setTextCursor(cursor);
    if (!m_inSession)
        return;
    m_inSession = false;
    const QString after = toPlainText();
    if (after != m_sessionStart)
        Q_EMIT editFinished(m_sessionStart, after);
}
