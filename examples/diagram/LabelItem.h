// SPDX-License-Identifier: MIT
#ifndef GVDECOR_DIAGRAM_LABELITEM_H
#define GVDECOR_DIAGRAM_LABELITEM_H

#include "EditableTextItem.h"

// Free text on the diagram, in the diagram's title font. A double-click edits it in place.
class LabelItem : public EditableTextItem
{
    Q_OBJECT
public:
    explicit LabelItem(const QString &text, QGraphicsItem *parent = nullptr);
};

#endif
