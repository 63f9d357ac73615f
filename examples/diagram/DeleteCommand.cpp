// SPDX-License-Identifier: MIT
#include "DeleteCommand.h"

#include "ConnectorItem.h"
#include "ShapeItem.h"

#include <QGraphicsScene>

#include <utility>

DeleteCommand::DeleteCommand(QGraphicsScene *scene, const QList<QGraphicsItem *> &items)
    : QUndoCommand(QObject::tr("Delete"))
    , m_scene(scene)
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
        qDeleteAll(m_connectors);
        qDeleteAll(m_items);
    }
}

void DeleteCommand::redo()
{
    for (QGraphicsItem *item : std::as_const(m_items))
        m_scene->removeItem(item);
    for (QGraphicsItem *connector : std::as_const(m_connectors))
        m_scene->removeItem(connector);
    m_removed = true;
}

void DeleteCommand::undo()
{
    for (QGraphicsItem *connector : std::as_const(m_connectors))
        m_scene->addItem(connector);
    m_scene->clearSelection();
    for (QGraphicsItem *item : std::as_const(m_items)) {
        m_scene->addItem(item);
        item->setSelected(true);
    }
    m_removed = false;
}
