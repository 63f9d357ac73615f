// SPDX-License-Identifier: MIT
#include "SelectionCandidates_p.h"

#include <gvdecor/decoration/GroupDecoration.h>
#include <gvdecor/handles/AbstractHandle.h>
#include <gvdecor/selection/SelectionGroup_p.h>

#include "../decoration/HandleLayer_p.h"
#include "../decoration/StackingPlaces_p.h"
#include "../items/ItemLife_p.h"

#include <QGraphicsScene>
#include <QSet>

namespace gvdecor::detail {

// Narrows a selection to the items one frame can wrap together: movable ones that share a parent
// and have no selected ancestor. A first pass drops items by their own flags, the caller's filter
// and their ancestors; a second keeps those under a single parent. Both look through the present
// decoration, so that wrapped and loose siblings compare as equal.
bool SelectionCandidates::isDecorationPart(const QGraphicsItem *item)
{
    const QGraphicsObject *object = item->toGraphicsObject();
    return object
        && (qobject_cast<const GroupDecoration *>(object)
            || dynamic_cast<const AbstractHandle *>(object)
            || dynamic_cast<const HandleLayer *>(object));
}

QList<QGraphicsItem *> SelectionCandidates::of(const QList<QGraphicsItem *> &selected,
                                               QGraphicsScene *scene,
                                               const SelectionGroup *decoration,
                                               const SelectionDecorator::ItemFilter &filter)
{
    QList<QGraphicsItem *> result;
    if (!scene)
        return result;
    // A wrapped item counts as a child of the decoration's own parent. Otherwise the ancestor walk
    // below would meet the frame, a decoration part, and rule out each item it holds.
    const auto parentOf = [decoration](const QGraphicsItem *item) {
        QGraphicsItem *parent = item->parentItem();
        return parent && parent == decoration ? parent->parentItem() : parent;
    };
    QList<QGraphicsItem *> eligible;
    for (QGraphicsItem *item : selected) {
        if (!(item->flags() & QGraphicsItem::ItemIsSelectable) || isDecorationPart(item))
            continue;
        // Items that must not move are shown selected, as they are.
        const bool movable = decoration ? decoration->isMovable(item)
                                        : bool(item->flags() & QGraphicsItem::ItemIsMovable);
        // The filter runs last, on movable items only; an empty one accepts them all.
        if (!movable || (filter && !filter(item)))
            continue;
        bool eligibleItem = true;
        // A selected ancestor already carries the item along when it moves.
        for (QGraphicsItem *a = parentOf(item); a && eligibleItem; a = a->parentItem()) {
            // Items of a host's own decoration stay there; so do those whose ancestor dies.
            eligibleItem =
                !a->isSelected() && !isDecorationPart(a) && !ItemLife::isBeingDestroyed(a);
        }
        if (eligibleItem)
            eligible.append(item);
    }
    if (eligible.isEmpty())
        return result;

    QGraphicsItem *parent = parentOf(eligible.first());
    bool oneParent = true;
    for (const QGraphicsItem *item : std::as_const(eligible))
        oneParent = oneParent && parentOf(item) == parent;
    if (!oneParent) {
        // The first of them in stacking order decides: the one read of the scene's order,
        // which costs a sort of all its items.
        const QSet<QGraphicsItem *> set(eligible.cbegin(), eligible.cend());
        // With A under P and B under Q, B listed first makes Q the parent, and A is dropped below.
        // If none is listed, the first eligible item's parent stands.
        for (QGraphicsItem *item : StackingPlaces::sceneOrder(scene)) {
            if (set.contains(item)) {
                parent = parentOf(item);
                break;
            }
        }
    }
    // The result keeps the order of the selection passed in, not the stacking order.
    for (QGraphicsItem *item : std::as_const(eligible)) {
        if (parentOf(item) == parent)
            result.append(item);
    }
    return result;
}

} // namespace gvdecor::detail
