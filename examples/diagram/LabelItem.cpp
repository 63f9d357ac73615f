// SPDX-License-Identifier: MIT
#include "LabelItem.h"

#include <QFont>
#include <QTextCursor>
#include <QTextDocument>

// Switches a text item between a movable label and an in-place editor, and passes on each change
// of its document as geometryChanged().
LabelItem::LabelItem(const QString &text, QGraphicsItem *parent)
    : QGraphicsTextItem(text, parent)
{
    QFont font(QStringLiteral("DejaVu Sans"), 16);
    font.setBold(true);
    setFont(font);
    setDefaultTextColor(QColor(0x1f, 0x25, 0x33));
    setFlags(ItemIsMovable | ItemIsSelectable);
    connect(document(), &QTextDocument::contentsChanged, this, &LabelItem::geometryChanged);
}

void LabelItem::mouseDoubleClickEvent(QGraphicsSceneMouseEvent *event)
{
    if (!isEditing()) {
        // Both calls come before the base handler, so that this same double-click already reaches
        // an editable, focused text and places the cursor in it.
        setTextInteractionFlags(Qt::TextEditorInteraction);
        setFocus(Qt::MouseFocusReason);
    }
    QGraphicsTextItem::mouseDoubleClickEvent(event);
}

void LabelItem::focusOutEvent(QFocusEvent *event)
{
    setTextInteractionFlags(Qt::NoTextInteraction);
    // Nothing stays highlighted in a label that is no longer edited.
    QTextCursor cursor = textCursor();
    cursor.clearSelection();
    setTextCursor(cursor);
    QGraphicsTextItem::focusOutEvent(event);
}
