// SPDX-License-Identifier: MIT
#include "LabelItem.h"

#include <QFont>

// Gives a diagram label its fixed look, bold 16 point dark text, and lets the user select and drag
// it.
LabelItem::LabelItem(const QString &text, QGraphicsItem *parent)
    : EditableTextItem(text, parent)
{
    QFont font(QStringLiteral("DejaVu Sans"), 16);
    font.setBold(true);
    setFont(font);
    setDefaultTextColor(QColor(0x1f, 0x25, 0x33));
    setFlags(ItemIsMovable | ItemIsSelectable);
}
