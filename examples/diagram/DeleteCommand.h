// SPDX-License-Identifier: MIT
#ifndef GVDECOR_DIAGRAM_DELETECOMMAND_H
#define GVDECOR_DIAGRAM_DELETECOMMAND_H

#include <QList>
#include <QPointer>
#include <QUndoCommand>

class QGraphicsItem;
class QGraphicsScene;
class SelectionDecorator;

// Takes items out of the scene, with the connectors of any shape among them, and puts them back
// on undo, selected again. While they are out the command owns them. The decorator rebuilds
// once per step, not once per item.
class DeleteCommand : public QUndoCommand
{
public:
    DeleteCommand(QGraphicsScene *scene, SelectionDecorator *decorator,
                  const QList<QGraphicsItem *> &items);
    ~DeleteCommand() override;

    void undo() override;
    void redo() override;

private:
    QGraphicsScene *m_scene;
    QPointer<SelectionDecorator> m_decorator;
    QList<QGraphicsItem *> m_items;
    QList<QGraphicsItem *> m_connectors;
    bool m_removed = false;
};

#endif
