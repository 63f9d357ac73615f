// SPDX-License-Identifier: MIT
#ifndef GVDECOR_DIAGRAM_LABELITEM_H
#define GVDECOR_DIAGRAM_LABELITEM_H

#include <QGraphicsTextItem>

// Free text on the diagram. A double-click starts editing it in place; losing the focus ends
// the editing. It announces every change of its text through geometryChanged(), so that a
// selection decoration around it grows and shrinks with it while the user types.
class LabelItem : public QGraphicsTextItem
{
    Q_OBJECT
public:
    explicit LabelItem(const QString &text, QGraphicsItem *parent = nullptr);

    bool isEditing() const { return textInteractionFlags() != Qt::NoTextInteraction; }

Q_SIGNALS:
    void geometryChanged();

protected:
    void mouseDoubleClickEvent(QGraphicsSceneMouseEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
};

#endif
