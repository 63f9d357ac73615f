// SPDX-License-Identifier: MIT
#ifndef GVDECOR_SELECTIONCANDIDATES_P_H
#define GVDECOR_SELECTIONCANDIDATES_P_H

// Private to the library; not installed.

#include <gvdecor/selection/SelectionDecorator.h>

#include <QList>

class QGraphicsItem;
class QGraphicsScene;

namespace gvdecor::detail {

class SelectionGroup;

// Which of the selected items a decoration wraps: selectable, movable items the filter lets
// in, without a selected ancestor or one of a decoration, all under one parent (the first
// one's in stacking order where they have several).
class SelectionCandidates
{
public:
    // `decoration` is the present one, whose members count under its parent.
    static QList<QGraphicsItem *> of(const QList<QGraphicsItem *> &selected, QGraphicsScene *scene,
                                     const SelectionGroup *decoration,
                                     const SelectionDecorator::ItemFilter &filter);
    // A decoration, one of its handles or its layer of handles.
    static bool isDecorationPart(const QGraphicsItem *item);
};

} // namespace gvdecor::detail

#endif
