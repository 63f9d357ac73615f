// SPDX-License-Identifier: MIT
#include "ZValueCommand.h"

#include <gvdecor/selection/SelectionDecorator.h>

#include <QGraphicsItem>
#include <QGraphicsScene>

#include <utility>

// Stores a z value before and after for each item and switches between the two sets, selecting the
// items again each time. The old values are read here, so the command must be built before
// anything is restacked. It doesn't own the items.
ZValueCommand::ZValueCommand(const QString &text, SelectionDecorator *decorator,
                             const QList<QGraphicsItem *> &items, const QVector<qreal> &zValues)
    : QUndoCommand(text)
    , m_decorator(decorator)
{
    // Pairs the lists by index and stops at the shorter one.
    for (int i = 0; i < items.size() && i < zValues.size(); ++i)
        m_changes.append({items.at(i), items.at(i)->zValue(), zValues.at(i)});
}

void ZValueCommand::undo()
{
    // The batch lives until the function returns, so it spans the z changes and the new selection.
    const SelectionDecorator::RebuildBatch batch(m_decorator);
    for (const Change &change : std::as_const(m_changes))
        change.item->setZValue(change.before);
    selectAgain();
}

void ZValueCommand::redo()
{
    const SelectionDecorator::RebuildBatch batch(m_decorator);
    for (const Change &change : std::as_const(m_changes))
        change.item->setZValue(change.after);
    selectAgain();
}

void ZValueCommand::selectAgain()
{
    // The restacked items, and only they, are selected after each step, as after any undo.
    QGraphicsScene *scene = m_changes.isEmpty() ? nullptr : m_changes.first().item->scene();
    // An empty command, or a first item that is in no scene, leaves the selection alone.
    if (!scene)
        return;
    scene->clearSelection();
    for (const Change &change : std::as_const(m_changes))
        change.item->setSelected(true);
}
