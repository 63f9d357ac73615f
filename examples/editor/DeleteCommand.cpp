// SPDX-License-Identifier: MIT
#include "DeleteCommand.h"

#include <QGraphicsItem>
#include <QGraphicsScene>

#include <utility>

DeleteCommand::DeleteCommand(QGraphicsScene *scene, const QList<QGraphicsItem *> &items)
    : QUndoCommand(QObject::tr("Delete"))
    , m_scene(scene)
    , m_items(items)
{
}

DeleteCommand::~DeleteCommand()
{
    if (m_removed)
        qDeleteAll(m_items);
}

void DeleteCommand::redo()
{
    for (QGraphicsItem *item : std::as_const(m_items))
        m_scene->removeItem(item);
    m_removed = true;
}

void DeleteCommand::undo()
{
    m_scene->clearSelection();
    for (QGraphicsItem *item : std::as_const(m_items)) {
        m_scene->addItem(item);
        item->setSelected(true);
    }
    m_removed = false;
}
