// SPDX-License-Identifier: MIT
#ifndef GVDECOR_EXAMPLES_ADDITEMSCOMMAND_H
#define GVDECOR_EXAMPLES_ADDITEMSCOMMAND_H

#include <QList>
#include <QPointer>
#include <QUndoCommand>

class QGraphicsItem;
class QGraphicsScene;
class SelectionDecorator;

// New items (pasted, duplicated, inserted) put into the scene and selected; undo takes them out
// again. `companions` come and go with them unselected, such as connectors between pasted
// shapes. While the items are out of the scene the command owns them.
class AddItemsCommand : public QUndoCommand
{
public:
    AddItemsCommand(const QString &text, QGraphicsScene *scene, SelectionDecorator *decorator,
                    const QList<QGraphicsItem *> &items,
                    const QList<QGraphicsItem *> &companions = {});
    ~AddItemsCommand() override;

    void undo() override;
    void redo() override;

private:
    QGraphicsScene *m_scene;
    QPointer<SelectionDecorator> m_decorator;
    QList<QGraphicsItem *> m_items;
    QList<QGraphicsItem *> m_companions;
    bool m_added = false;
};

#endif
