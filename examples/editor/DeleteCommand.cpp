// SPDX-License-Identifier: MIT
#include "DeleteCommand.h"

#include <gvdecor/selection/SelectionDecorator.h>

#include <QGraphicsItem>
#include <QGraphicsScene>

#include <utility>

// Moves a fixed list of items out of a scene and back, with m_removed recording which side owns
// them.
DeleteCommand::DeleteCommand(QGraphicsScene *scene, SelectionDecorator *decorator,
                             const QList<QGraphicsItem *> &items)
    : QUndoCommand(QObject::tr("Delete"))
    , m_scene(scene)
    , m_decorator(decorator)
    , m_items(items)
{
}

DeleteCommand::~DeleteCommand()
{
    // After an undo the scene owns the items again, and deleting them here would destroy them
    // twice.
    if (m_removed)
        qDeleteAll(m_items);
}

void DeleteCommand::redo()
{
    const SelectionDecorator::RebuildBatch batch(m_decorator);
    // removeItem() hands ownership to the caller.
    for (QGraphicsItem *item : std::as_const(m_items))
        m_scene->removeItem(item);
    m_removed = true;
}

void DeleteCommand::undo()
{
    const SelectionDecorator::RebuildBatch batch(m_decorator);
    // Cleared first, so that only the restored items end up selected.
    m_scene->clearSelection();
    for (QGraphicsItem *item : std::as_const(m_items)) {
        m_scene->addItem(item);
        item->setSelected(true);
    }
    m_removed = false;
}
