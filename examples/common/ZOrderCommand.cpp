// SPDX-License-Identifier: MIT
#include "ZOrderCommand.h"

#include <gvdecor/selection/SelectionDecorator.h>

#include <QGraphicsItem>
#include <QGraphicsScene>

#include <utility>

ZOrderCommand::ZOrderCommand(const QString &text, SelectionDecorator *decorator,
                             const QList<QGraphicsItem *> &items, const QVector<qreal> &zValues,
                             const QList<QGraphicsItem *> &selection)
    : QUndoCommand(text)
    , m_decorator(decorator)
    , m_selection(selection)
{
    // Stops at the shorter list. The z value read here is what undo restores, so the command has
    // to be built before anything is restacked.
    for (int i = 0; i < items.size() && i < zValues.size(); ++i)
        m_changes.append({items.at(i), items.at(i)->zValue(), zValues.at(i)});
}

void ZOrderCommand::undo()
{
    apply(false);
}

void ZOrderCommand::redo()
{
    apply(true);
}

void ZOrderCommand::apply(bool after)
{
    // Lives to the end of the function, so the new z values and the reselection below fall into
    // one batch.
    const SelectionDecorator::RebuildBatch batch(m_decorator);
    for (const Change &change : std::as_const(m_changes))
        change.item->setZValue(after ? change.after : change.before);
    // The restacked items, and only they, are selected after each step, as after any undo.
    QGraphicsScene *scene = m_selection.isEmpty() ? nullptr : m_selection.first()->scene();
    // With nothing to select, or a first item outside any scene, the z values are still set and
    // the selection is left alone.
    if (!scene)
        return;
    scene->clearSelection();
    for (QGraphicsItem *item : std::as_const(m_selection))
        item->setSelected(true);
}
