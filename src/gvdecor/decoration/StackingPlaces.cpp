// SPDX-License-Identifier: MIT
#include "StackingPlaces_p.h"

#include <QGraphicsItem>
#include <QGraphicsScene>
#include <QSet>

#include <algorithm>
#include <utility>

namespace {

// The children of `parent` or the top-level items of `scene`, as Qt stacks them: by z, then
// by sibling order.
QList<QGraphicsItem *> siblingsIn(QGraphicsItem *parent, QGraphicsScene *scene)
{
    if (parent)
        return parent->childItems();
    QList<QGraphicsItem *> topLevel;
    if (!scene)
        return topLevel;
    for (QGraphicsItem *item : scene->items(Qt::AscendingOrder)) {
        if (!item->parentItem())
            topLevel.append(item);
    }
    return topLevel;
}

} // namespace

QVector<int> StackingPlaces::remember(const QList<QGraphicsItem *> &items,
                                      const QGraphicsItem *adopter)
{
    // Each item's first index in `items`.
    QHash<const QGraphicsItem *, int> adopting;
    adopting.reserve(items.size());
    // Former parents in the order they first appear; an item outside a scene has no siblings.
    using Parent = QPair<QGraphicsItem *, QGraphicsScene *>;
    QList<Parent> parents;
    QSet<Parent> seen;
    QVector<int> alone;
    for (int i = 0; i < items.size(); ++i) {
        QGraphicsItem *item = items.at(i);
        if (adopting.contains(item))
            continue;
        adopting.insert(item, i);
        const Parent parent(item->parentItem(), item->scene());
        if (!parent.first && !parent.second) {
            alone.append(i);
        } else if (!seen.contains(parent)) {
            seen.insert(parent);
            parents.append(parent);
        }
    }

    QVector<int> order;
    order.reserve(adopting.size());
    for (const auto &parent : std::as_const(parents)) {
        const QList<QGraphicsItem *> siblings = siblingsIn(parent.first, parent.second);
        const int first = order.size();
        // From the top down, so that the sibling above each of ours is at hand.
        QGraphicsItem *above = nullptr;
        for (auto it = siblings.crbegin(); it != siblings.crend(); ++it) {
            QGraphicsItem *sibling = *it;
            if (sibling == adopter)
                continue;
            const auto found = adopting.constFind(sibling);
            if (found == adopting.cend()) {
                above = sibling;
                continue;
            }
            order.append(found.value());
            if (above && above->zValue() == sibling->zValue())
                m_nextSibling.insert(sibling, above);
            else
                m_nextSibling.remove(sibling);
        }
        std::reverse(order.begin() + first, order.end());
    }
    for (int i : std::as_const(alone))
        m_nextSibling.remove(items.at(i));
    order.append(alone);
    return order;
}

void StackingPlaces::restore(const QList<QGraphicsItem *> &released, QGraphicsItem *parent,
                             QGraphicsScene *scene)
{
    // Released in their old order, the items are in order among themselves; only those that
    // stood below a sibling of their z must move, and each move walks all siblings.
    QSet<const QGraphicsItem *> siblings;
    bool siblingsKnown = false;
    for (QGraphicsItem *item : released) {
        QGraphicsItem *next = m_nextSibling.take(item);
        if (!next)
            continue;
        if (!siblingsKnown) {
            const QList<QGraphicsItem *> list = siblingsIn(parent, scene);
            siblings = QSet<const QGraphicsItem *>(list.cbegin(), list.cend());
            siblingsKnown = true;
        }
        // A remembered sibling may have been deleted or moved elsewhere meanwhile.
        if (siblings.contains(next) && siblings.contains(item) && next->zValue() == item->zValue())
            item->stackBefore(next);
    }
}

void StackingPlaces::clear()
{
    m_nextSibling.clear();
}
