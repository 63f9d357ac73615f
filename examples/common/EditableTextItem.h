// SPDX-License-Identifier: MIT
#ifndef GVDECOR_EXAMPLES_EDITABLETEXTITEM_H
#define GVDECOR_EXAMPLES_EDITABLETEXTITEM_H

#include <gvdecor/selection/NoSelectionBox.h>

#include <QGraphicsTextItem>

// Text on the canvas that a double-click edits in place; Escape, a click elsewhere or any other
// loss of focus ends the editing. One session is one edit: editFinished() reports the text
// before and after it, once, if it changed. Qt's dashed selection box is left out: the
// decoration shows the selection.
class EditableTextItem : public NoSelectionBox<QGraphicsTextItem>
{
    Q_OBJECT
public:
    explicit EditableTextItem(const QString &text, QGraphicsItem *parent = nullptr);

    bool isEditing() const { return textInteractionFlags() != Qt::NoTextInteraction; }
    // Places the cursor at the end and takes the focus, as a double-click would.
    void startEditing();
    void stopEditing();

Q_SIGNALS:
    void editFinished(const QString &before, const QString &after);

protected:
    void mouseDoubleClickEvent(QGraphicsSceneMouseEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    bool sceneEvent(QEvent *event) override;

private:
    void finishSession();

    QString m_sessionStart;
    bool m_inSession = false;
};

#endif
