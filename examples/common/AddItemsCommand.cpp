// SPDX-License-Identifier: MIT
#include "AddItemsCommand.h"

#include <gvdecor/selection/SelectionDecorator.h>

#include <QGraphicsItem>
#include <QGraphicsScene>

#include <utility>

// Keeps one set of scene items and moves it in and out of the scene. Pushing the command onto a
// QUndoStack runs redo(), so the constructor adds nothing itself. redo() and undo() flip m_added,
// which tells the destructor who owns the items.
AddItemsCommand::AddItemsCommand(const QString &text, QGraphicsScene *scene,
                                 SelectionDecorator *decorator, const QList<QGraphicsItem *> &items,
                                 const QList<QGraphicsItem *> &companions)
    : QUndoCommand(text)
    , m_scene(scene)
    , m_decorator(decorator)
    , m_items(items)
    , m_companions(companions)
{
}

AddItemsCommand::~AddItemsCommand()
{
    if (!m_added) {
        qDeleteAll(m_companions);
        qDeleteAll(m_items);
    }
}

void AddItemsCommand::redo()
{
    const SelectionDecorator::RebuildBatch batch(m_decorator);
    // The old selection goes first, so that afterwards the new items alone are selected.
    m_scene->clearSelection();
    for (QGraphicsItem *item : std::as_const(m_companions))
        m_scene->addItem(item);
    for (QGraphicsItem *item : std::as_const(m_items)) {
        m_scene->addItem(item);
        item->setSelected(true);
    }
    m_added = true;
}

void AddItemsCommand::undo()
{
    const SelectionDecorator::RebuildBatch batch(m_decorator);
    for (QGraphicsItem *item : std::as_const(m_items))
        m_scene->removeItem(item);
    for (QGraphicsItem *item : std::as_const(m_companions))
        m_scene->removeItem(item);
    // From here the destructor has to delete the items, because removeItem() hands ownership back.
    m_added = false;
}
