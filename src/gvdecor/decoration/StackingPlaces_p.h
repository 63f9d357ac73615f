// SPDX-License-Identifier: MIT
#ifndef GVDECOR_STACKINGPLACES_P_H
#define GVDECOR_STACKINGPLACES_P_H

// Private to the library; not installed.

#include <QHash>
#include <QList>
#include <QVector>

class QGraphicsItem;
class QGraphicsScene;

namespace gvdecor::detail {

// Where adopted items stood among their siblings, so that releasing them puts each back
// before the sibling of equal z that stood right above it. Qt re-appends an item to its new
// parent's children, which alone lifts it above every sibling of its z.
class StackingPlaces
{
public:
    // The items to adopt, as indices into `items` of their first listing, in the order to adopt
    // them: each former parent's items in their stacking order. Remembers each one's place, not
    // counting `adopter` among the siblings: it is where they go meanwhile.
    QVector<int> remember(const QList<QGraphicsItem *> &items, const QGraphicsItem *adopter);
    // After `released` were given back to `parent` (null: top level of `scene`) in this order:
    // stacks each before its remembered sibling where that is still a sibling of equal z. Forgets
    // them.
    void restore(const QList<QGraphicsItem *> &released, QGraphicsItem *parent,
                 QGraphicsScene *scene);
    void clear();

private:
    // Wrapped item -> the sibling it stood right below; only items that had one. Keys may be
    // dead items; values are never used before they are found among the live siblings.
    QHash<const QGraphicsItem *, QGraphicsItem *> m_nextSibling;
};

} // namespace gvdecor::detail

#endif
