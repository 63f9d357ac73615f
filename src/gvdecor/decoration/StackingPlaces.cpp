// SPDX-License-Identifier: MIT
#include "StackingPlaces_p.h"

#include "../items/ItemLife_p.h"

#include <QGraphicsItem>
#include <QGraphicsScene>
#include <QSet>

#include <algorithm>
#include <utility>

namespace gvdecor::detail {

namespace {

QList<QGraphicsItem *> siblingsIn(QGraphicsItem *parent, QGraphicsScene *scene)
{
    return StackingPlaces::siblingsOf(parent, scene);
}

bool anyDying(const QList<QGraphicsItem *> &items)
{
    return std::any_of(items.cbegin(), items.cend(),
                       [](const QGraphicsItem *item) { return ItemLife::isBeingDestroyed(item); });
}

// Bottom first: the children that stack behind the item, the item, then the others.
void appendSubtree(QGraphicsItem *item, QList<QGraphicsItem *> *order)
{
    const QList<QGraphicsItem *> children = item->childItems();
    int behind = 0;
    while (behind < children.size()
           && (children.at(behind)->zValue() < 0
               || (children.at(behind)->flags() & QGraphicsItem::ItemStacksBehindParent)))
        ++behind;
    for (int i = 0; i < behind; ++i)
        appendSubtree(children.at(i), order);
    order->append(item);
    for (int i = behind; i < children.size(); ++i)
        appendSubtree(children.at(i), order);
}

// The items to adopt by address, each with the index of its first listing: looked up without
// a node allocated per item.
class Listings
{
public:
    explicit Listings(const QList<QGraphicsItem *> &items)
        : m_repeated(items.size(), false)
    {
        m_byAddress.reserve(items.size());
        for (int i = 0; i < items.size(); ++i)
            m_byAddress.append({items.at(i), i});
        std::sort(m_byAddress.begin(), m_byAddress.end());
        for (int i = 1; i < m_byAddress.size(); ++i) {
            if (m_byAddress.at(i).first == m_byAddress.at(i - 1).first)
                m_repeated[m_byAddress.at(i).second] = true;
        }
    }

    bool isRepeat(int index) const { return m_repeated.at(index); }

    // The first index of `item`, or -1 where it is not listed.
    int indexOf(const QGraphicsItem *item) const
    {
        const auto it =
            std::lower_bound(m_byAddress.cbegin(), m_byAddress.cend(), Listing(item, -1));
        return it != m_byAddress.cend() && it->first == item ? it->second : -1;
    }

private:
    using Listing = QPair<const QGraphicsItem *, int>;
    QVector<Listing> m_byAddress;
    QVector<bool> m_repeated;
};

} // namespace

QList<QGraphicsItem *> StackingPlaces::siblingsOf(QGraphicsItem *parent, QGraphicsScene *scene)
{
    if (parent)
        return parent->childItems();
    QList<QGraphicsItem *> topLevel;
    if (!scene)
        return topLevel;
    if (scene->itemIndexMethod() == QGraphicsScene::BspTreeIndex) {
        for (QGraphicsItem *item : scene->items(Qt::AscendingOrder)) {
            if (!item->parentItem())
                topLevel.append(item);
        }
        return topLevel;
    }
    // Without an index Qt lists the items as they were added, whatever their stacking; only a
    // query by area sorts the top level by it. That query asks every item for its bounds,
    // which none in its destructor may be asked, and leaves out hidden and fully transparent
    // items: those keep their place among equal z as added.
    const QList<QGraphicsItem *> all = scene->items();
    QList<QGraphicsItem *> added;
    for (QGraphicsItem *item : all) {
        if (!item->parentItem())
            added.append(item);
    }
    // Clearing, the scene empties its index first and then deletes the items it still lists
    // at its top level: none of them may be asked.
    if (all.isEmpty() || anyDying(all))
        return added;
    const QList<QGraphicsItem *> shown = scene->items(
        QRectF(-1e300, -1e300, 2e300, 2e300), Qt::IntersectsItemBoundingRect, Qt::AscendingOrder);
    QSet<const QGraphicsItem *> found;
    for (QGraphicsItem *item : shown) {
        if (!item->parentItem()) {
            topLevel.append(item);
            found.insert(item);
        }
    }
    for (QGraphicsItem *item : std::as_const(added)) {
        if (found.contains(item))
            continue;
        const auto at = std::upper_bound(topLevel.begin(), topLevel.end(), item,
                                         [](const QGraphicsItem *a, const QGraphicsItem *b) {
                                             return a->zValue() < b->zValue();
                                         });
        topLevel.insert(at, item);
    }
    return topLevel;
}

QList<QGraphicsItem *> StackingPlaces::sceneOrder(QGraphicsScene *scene)
{
    if (!scene)
        return {};
    if (scene->itemIndexMethod() == QGraphicsScene::BspTreeIndex)
        return scene->items(Qt::AscendingOrder);
    QList<QGraphicsItem *> order;
    for (QGraphicsItem *item : siblingsOf(nullptr, scene))
        appendSubtree(item, &order);
    return order;
}

QVector<int> StackingPlaces::remember(const QList<QGraphicsItem *> &items,
                                      const QGraphicsItem *adopter)
{
    const Listings adopting(items);
    // Former parents in the order they first appear; an item outside a scene has no siblings.
    using Parent = QPair<QGraphicsItem *, QGraphicsScene *>;
    QList<Parent> parents;
    QSet<Parent> seen;
    QVector<int> alone;
    int count = 0;
    for (int i = 0; i < items.size(); ++i) {
        if (adopting.isRepeat(i))
            continue;
        ++count;
        QGraphicsItem *item = items.at(i);
        const Parent parent(item->parentItem(), item->scene());
        if (!parent.first && !parent.second) {
            alone.append(i);
        } else if (!seen.contains(parent)) {
            seen.insert(parent);
            parents.append(parent);
        }
    }

    QVector<int> order;
    order.reserve(count);
    for (const auto &parent : std::as_const(parents)) {
        const QList<QGraphicsItem *> siblings = siblingsIn(parent.first, parent.second);
        const int first = order.size();
        // From the top down, so that the sibling above each of ours is at hand.
        QGraphicsItem *above = nullptr;
        for (auto it = siblings.crbegin(); it != siblings.crend(); ++it) {
            QGraphicsItem *sibling = *it;
            if (sibling == adopter)
                continue;
            const int index = adopting.indexOf(sibling);
            if (index == -1) {
                above = sibling;
                continue;
            }
            order.append(index);
            if (above && above->zValue() == sibling->zValue())
                m_nextSibling.insert(sibling, {Guarded(sibling), Guarded(above)});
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

bool StackingPlaces::keepPlaceWith(QGraphicsItem *item, QGraphicsItem *adopter)
{
    if (!item->scene() || item->scene() != adopter->scene()
        || item->parentItem() != adopter->parentItem())
        return false;
    adopter->stackBefore(item);
    m_nextSibling.insert(item, {Guarded(item), Guarded(adopter)});
    return true;
}

void StackingPlaces::restore(const QList<QGraphicsItem *> &released, QGraphicsItem *parent,
                             QGraphicsScene *scene)
{
    // Released in their old order, the items are in order among themselves; only those that
    // stood below a sibling of their z must move, and each move walks all siblings.
    Siblings siblings(parent, scene);
    for (QGraphicsItem *item : released) {
        const auto it = m_nextSibling.constFind(item);
        if (it == m_nextSibling.cend())
            continue;
        const Place place = it.value();
        m_nextSibling.erase(it);
        // A remembered sibling may have been deleted or moved elsewhere meanwhile, and so may a
        // released item since its release.
        if (siblings.contain(place.wrapped) && siblings.contain(place.next)
            && place.next.item->zValue() == item->zValue())
            item->stackBefore(place.next.item);
    }
}

QGraphicsItem *StackingPlaces::nextSibling(const QGraphicsItem *item, QGraphicsItem *parent,
                                           QGraphicsScene *scene) const
{
    const auto it = m_nextSibling.constFind(item);
    if (it == m_nextSibling.cend())
        return nullptr;
    Siblings siblings(parent, scene);
    const Guarded &next = it.value().next;
    return siblings.contain(next) && next.item->zValue() == item->zValue() ? next.item : nullptr;
}

bool StackingPlaces::Siblings::contain(const Guarded &guarded)
{
    if (guarded.isObject())
        return guarded.isAlive() && guarded.item->parentItem() == m_parent
            && guarded.item->scene() == m_scene;
    if (!m_read) {
        const QList<QGraphicsItem *> list = siblingsIn(m_parent, m_scene);
        m_plain = QSet<const QGraphicsItem *>(list.cbegin(), list.cend());
        m_read = true;
    }
    return m_plain.contains(guarded.item);
}

StackingPlaces::Guarded::Guarded(QGraphicsItem *item)
    : item(item)
    , m_guard(item ? item->toGraphicsObject() : nullptr)
    , m_isObject(!m_guard.isNull())
{
}

void StackingPlaces::clear()
{
    m_nextSibling.clear();
}

} // namespace gvdecor::detail
