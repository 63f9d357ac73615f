// SPDX-License-Identifier: MIT
#include "DeleteCommand.h"

#include "ConnectorItem.h"
#include "ShapeItem.h"

#include <gvdecor/selection/SelectionDecorator.h>

#include <QGraphicsScene>

#include <utility>

// Gathers the connectors of the given shapes once, then moves the same objects out of the scene in
// redo() and back in undo(), so pointers to them stay valid in between. A connector joining two of
// the shapes is listed by both but kept once, since a second entry would be deleted twice.
DeleteCommand::DeleteCommand(QGraphicsScene *scene, SelectionDecorator *decorator,
                             const QList<QGraphicsItem *> &items)
    : QUndoCommand(QObject::tr("Delete"))
    , m_scene(scene)
    , m_decorator(decorator)
    , m_items(items)
{
    for (QGraphicsItem *item : items) {
        if (auto *shape = dynamic_cast<ShapeItem *>(item)) {
            for (ConnectorItem *connector : shape->connectors()) {
                if (!m_connectors.contains(connector))
                    m_connectors.append(connector);
            }
        }
    }
}

DeleteCommand::~DeleteCommand()
{
    if (m_removed) {
        // Connectors go first, while the shapes their destructors detach from still exist.
        qDeleteAll(m_connectors);
        qDeleteAll(m_items);
    }
}

void DeleteCommand::redo()
{
    const SelectionDecorator::RebuildBatch batch(m_decorator);
    for (QGraphicsItem *item : std::as_const(m_items))
        m_scene->removeItem(item);
    for (QGraphicsItem *connector : std::as_const(m_connectors))
        m_scene->removeItem(connector);
    m_removed = true;
}

void DeleteCommand::undo()
{
    const SelectionDecorator::RebuildBatch batch(m_decorator);
    for (QGraphicsItem *connector : std::as_const(m_connectors))
        m_scene->addItem(connector);
    // Cleared before the loop, so that just the restored items end up selected.
    m_scene->clearSelection();
    for (QGraphicsItem *item : std::as_const(m_items)) {
        m_scene->addItem(item);
        item->setSelected(true);
    }
    m_removed = false;
}
