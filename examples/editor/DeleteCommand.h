// SPDX-License-Identifier: MIT
#ifndef GVDECOR_EDITOR_DELETECOMMAND_H
#define GVDECOR_EDITOR_DELETECOMMAND_H

#include <QList>
#include <QUndoCommand>

class QGraphicsItem;
class QGraphicsScene;

// Takes the items out of the scene and puts them back on undo, selected again. While they are
// out the command owns them.
class DeleteCommand : public QUndoCommand
{
public:
    DeleteCommand(QGraphicsScene *scene, const QList<QGraphicsItem *> &items);
    ~DeleteCommand() override;

    void undo() override;
    void redo() override;

private:
    QGraphicsScene *m_scene;
    QList<QGraphicsItem *> m_items;
    bool m_removed = false;
};

#endif
