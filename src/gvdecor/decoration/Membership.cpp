// SPDX-License-Identifier: MIT
#include "Membership_p.h"

#include "SceneSignalHold_p.h"

#include <gvdecor/decoration/GroupDecoration.h>
#include <gvdecor/transform/TransformHelpers.h>

#include "../items/ItemTransforms_p.h"
#include "AdoptionList_p.h"
#include "HostReach_p.h"

#include <QGraphicsScene>
#include <QMetaObject>
#include <QSet>

#include <utility>

namespace gvdecor::detail {

Membership::Membership(GroupDecoration *group)
    : m_group(group)
{
}

Membership &Membership::of(GroupDecoration *group)
{
    return *group->m_membership;
}

bool Membership::canAdopt(const QGraphicsItem *item) const
{
    return item && item != m_group && !isAncestor(item) && !isOfOtherScene(item)
        && !m_group->isOwnHandle(item);
}

bool Membership::isAncestor(const QGraphicsItem *item) const
{
    // Qt measures both depths first, which a selection of many items would pay per item.
    return m_group->parentItem() && item->isAncestorOf(m_group);
}

bool Membership::isOfOtherScene(const QGraphicsItem *item) const
{
    return item->scene() && item->scene() != m_group->scene();
}

bool Membership::isAdoptable(const QGraphicsItem *item) const
{
    if (!canAdopt(item) || !ItemTransforms::hasInvertibleProperties(item))
        return false;
    bool ok = false;
    item->itemTransform(m_group, &ok);
    return ok;
}

QList<QGraphicsItem *> Membership::stillChildren(const QList<QGraphicsItem *> &items,
                                                 quint64 removalsSince) const
{
    if (removalsSince == m_childRemovals)
        return items;
    const QList<QGraphicsItem *> children = m_group->childItems();
    const QSet<QGraphicsItem *> live(children.cbegin(), children.cend());
    QList<QGraphicsItem *> result;
    for (QGraphicsItem *item : items) {
        if (live.contains(item))
            result.append(item);
    }
    return result;
}

QList<QGraphicsItem *> Membership::stillDescendants(const QList<QGraphicsItem *> &items) const
{
    QSet<const QGraphicsItem *> live;
    QList<QGraphicsItem *> pending = m_group->childItems();
    while (!pending.isEmpty()) {
        QGraphicsItem *item = pending.takeLast();
        live.insert(item);
        pending.append(item->childItems());
    }
    QList<QGraphicsItem *> result;
    for (QGraphicsItem *item : items) {
        if (live.contains(item))
            result.append(item);
    }
    return result;
}

void Membership::addItem(QGraphicsItem *item)
{
    if (isAdoptable(item))
        m_places.remember({item}, m_group);
    adopt(item);
}

void Membership::adopt(QGraphicsItem *item)
{
    // Both moves announce themselves, and the host's slots may delete the item or us.
    const QPointer<GroupDecoration> self(m_group);
    const QPointer<QGraphicsObject> object(item ? item->toGraphicsObject() : nullptr);
    adopt(item, self, object);
}

void Membership::adopt(QGraphicsItem *item, const QPointer<GroupDecoration> &self,
                       const QPointer<QGraphicsObject> &object)
{
    if (!item) {
        qWarning("QGraphicsItemGroup::addToGroup: cannot add null item");
        return;
    }
    GroupDecoration *group = m_group;
    if (item == group) {
        qWarning("QGraphicsItemGroup::addToGroup: cannot add a group to itself");
        return;
    }
    if (isAncestor(item)) {
        qWarning("QGraphicsItemGroup::addToGroup: cannot add an ancestor of the group");
        return;
    }
    if (group->isOwnHandle(item)) {
        // Connected, each placement of it would run the cycle once more.
        qWarning("QGraphicsItemGroup::addToGroup: cannot add one of the group's own handles");
        return;
    }
    if (isOfOtherScene(item)) {
        // Qt itself crashes reparenting an item across scenes.
        qWarning("QGraphicsItemGroup::addToGroup: cannot add an item of another scene");
        return;
    }
    bool ok = ItemTransforms::hasInvertibleProperties(item);
    const QTransform t = ok ? item->itemTransform(group, &ok) : QTransform();
    if (!ok) {
        qWarning("QGraphicsItemGroup::addToGroup: could not find a valid transformation from "
                 "item to group coordinates");
        return;
    }
    const bool isObject = object;
    const auto gone = [&]() {
        return !self || (isObject && !object);
    };
    item->setPos(group->mapFromItem(item, 0, 0));
    if (gone())
        return;
    // A host slot on the move may have made the item one of our ancestors, or moved it away.
    if (isAncestor(item) || isOfOtherScene(item)) {
        qWarning("QGraphicsItemGroup::addToGroup: a slot on the item's move made it an ancestor "
                 "of the group or took it to another scene; not adding it");
        return;
    }
    item->setParentItem(group);
    if (gone() || item->parentItem() != group)
        return;
    ItemTransforms::absorb(item, t);
    group->update();
}

QGraphicsItem *Membership::siblingAboveItems() const
{
    // Adopted in their stacking order: the last wrapped child is the topmost.
    const QList<QGraphicsItem *> wrapped = m_group->items();
    QGraphicsItem *above = wrapped.isEmpty()
        ? nullptr
        : m_places.nextSibling(wrapped.last(), m_group->parentItem(), m_group->scene());
    // A lone member's place is ours already.
    return above == m_group ? nullptr : above;
}

void Membership::removeItem(QGraphicsItem *item)
{
    if (QGraphicsItem *released = giveBackToParent(item))
        m_places.restore({released}, m_group->parentItem(), m_group->scene());
}

QGraphicsItem *Membership::giveBackToParent(QGraphicsItem *item)
{
    if (!item) {
        qWarning("QGraphicsItemGroup::removeFromGroup: cannot remove null item");
        return nullptr;
    }
    QGraphicsItem *p = m_group->parentItem();
    const QTransform t = p ? item->itemTransform(p) : item->sceneTransform();
    const QPointF oldPos = p ? item->mapToItem(p, 0, 0) : item->mapToScene(0, 0);
    // The host's slots on these moves may delete the item.
    const QPointer<QGraphicsObject> object(item->toGraphicsObject());
    const bool isObject = object;
    item->setParentItem(p);
    if (isObject && !object)
        return nullptr;
    item->setPos(oldPos);
    if (isObject && !object)
        return nullptr;
    ItemTransforms::absorb(item, t);
    return item;
}

void Membership::clear()
{
    GroupDecoration *group = m_group;
    // A host's item may react to its release by changing others we still wrap.
    const GroupDecoration::UpdateBatch batch(group);
    const QPointer<GroupDecoration> self(group);
    QList<QGraphicsItem *> wrapped = group->items();
    QList<QGraphicsItem *> released;
    released.reserve(wrapped.size());
    // A host slot on one release may delete wrapped items still to come.
    while (!wrapped.isEmpty()) {
        QGraphicsItem *item = wrapped.takeFirst();
        if (QGraphicsObject *object = item->toGraphicsObject())
            QObject::disconnect(object, nullptr, group, nullptr);
        const quint64 removals = m_childRemovals;
        if (QGraphicsItem *done = giveBackToParent(item))
            released.append(done);
        if (!self)
            return;
        // Our own release counts once.
        wrapped = stillChildren(wrapped, removals + 1);
    }
    // Items deleted since their release are no longer siblings, and are passed over unread.
    m_places.restore(released, group->parentItem(), group->scene());
    m_places.clear();
    // Also entries that were connected but never adopted, or that left us some other way.
    disconnectItems();
    group->setTransform(QTransform(), false);
    group->updateDecoration();
}

bool Membership::passViewScale(qreal s)
{
    // A slot may delete other items or us. Looking the slot up by name costs more than the
    // rest; a selection's items mostly share a few classes.
    QVector<QPointer<QGraphicsObject>> objects;
    const QMetaObject *lastClass = nullptr;
    bool lastHasSlot = false;
    for (QGraphicsItem *item : m_group->items()) {
        QGraphicsObject *object = item->toGraphicsObject();
        if (!object)
            continue;
        if (object->metaObject() != lastClass) {
            lastClass = object->metaObject();
            lastHasSlot = lastClass->indexOfSlot("setViewScale(qreal)") != -1;
        }
        if (lastHasSlot)
            objects.append(object);
    }
    const QPointer<GroupDecoration> self(m_group);
    for (const QPointer<QGraphicsObject> &object : std::as_const(objects)) {
        if (object)
            QMetaObject::invokeMethod(object, "setViewScale", Qt::AutoConnection, Q_ARG(qreal, s));
        if (!self)
            return false;
    }
    return true;
}

void Membership::disconnectItems()
{
    for (const QPointer<QGraphicsObject> &object : std::as_const(m_connected)) {
        if (object)
            QObject::disconnect(object, nullptr, m_group, nullptr);
    }
    m_connected.clear();
}

void Membership::connectItem(const QPointer<QGraphicsObject> &object, bool hasGeometrySignal)
{
    QGraphicsObject *sender = object.data();
    if (!sender)
        return;
    m_connected.append(object);
    GroupDecoration *group = m_group;
    const auto update = &GroupDecoration::updateDecoration;
    QObject::connect(sender, &QGraphicsObject::enabledChanged, group, update);
    QObject::connect(sender, &QGraphicsObject::opacityChanged, group, update);
    QObject::connect(sender, &QGraphicsObject::rotationChanged, group, update);
    QObject::connect(sender, &QGraphicsObject::scaleChanged, group, update);
    QObject::connect(sender, &QGraphicsObject::visibleChanged, group, update);
    QObject::connect(sender, &QGraphicsObject::xChanged, group, update);
    QObject::connect(sender, &QGraphicsObject::yChanged, group, update);
    QObject::connect(sender, &QGraphicsObject::zChanged, group, update);
    if (hasGeometrySignal)
        QObject::connect(sender, SIGNAL(geometryChanged()), group, SLOT(updateDecoration()));
}

void Membership::setItems(const QList<QGraphicsItem *> &items)
{
    GroupDecoration *group = m_group;
    AdoptionList list(items, *this);
    // From here on every step may reach a host slot that deletes an entry or us.
    const QPointer<GroupDecoration> self(group);
    // One cycle for the release and the adoption together.
    const GroupDecoration::UpdateBatch batch(group);
    const bool aboveItems = std::exchange(m_aboveItems, false);
    group->clear();
    if (!self || !turnToLoneEntry(list))
        return;
    const QVector<int> order = rememberPlaces(list, aboveItems);
    if (!adoptInOrder(list, order))
        return;
    connectEntries(list);
    if (list.adoptableCount() > 0)
        group->setZValue(list.lastZ());
    if (self)
        group->updateDecoration();
}

bool Membership::turnToLoneEntry(AdoptionList &list)
{
    if (list.adoptableCount() != 1)
        return true;
    // The turn moves us in the scene, and a host slot on that may delete the entry or us.
    GroupDecoration *group = m_group;
    const QPointer<GroupDecoration> self(group);
    for (const AdoptionList::Entry &entry : list.entries()) {
        if (entry.adoptable && list.isAlive(entry)) {
            const double angle = Tessel::ExtractRotation(entry.item->itemTransform(group));
            {
                const SceneSignalHold hold(group);
                group->setTransform(QTransform().rotate(angle, Qt::ZAxis), true);
            }
            if (!self)
                return false;
            list.markStale();
            break;
        }
    }
    return true;
}

QVector<int> Membership::rememberPlaces(AdoptionList &list, bool aboveItems)
{
    // Adopted in their stacking order, so that they keep it among themselves while wrapped and
    // once released; the others only warn.
    QList<QGraphicsItem *> adoptable;
    QVector<int> entryOf;
    const QVector<AdoptionList::Entry> &entries = list.entries();
    for (int i = 0; i < entries.size(); ++i) {
        const AdoptionList::Entry &entry = entries.at(i);
        if (entry.item && !list.isAlive(entry))
            continue;
        if (!isAdoptable(entry.item)) {
            adopt(entry.item);
            continue;
        }
        adoptable.append(entry.item);
        entryOf.append(i);
    }
    // A lone item below us keeps its place in the stack through ours: we take it and give it
    // back.
    if (aboveItems && adoptable.size() == 1 && m_places.keepPlaceWith(adoptable.first(), m_group))
        return {entryOf.first()};
    QVector<int> order = m_places.remember(adoptable, m_group);
    for (int &index : order)
        index = entryOf.at(index);
    return order;
}

bool Membership::adoptInOrder(AdoptionList &list, const QVector<int> &order)
{
    const QPointer<GroupDecoration> self(m_group);
    // Plain entries in a scene, still to be looked up among its items.
    int lookupsLeft = 0;
    for (int index : order) {
        if (AdoptionList::isLookedUp(list.entries().at(index)))
            ++lookupsLeft;
    }
    HostReach reach;
    for (int index : order) {
        const AdoptionList::Entry &entry = list.entries().at(index);
        if (AdoptionList::isLookedUp(entry))
            --lookupsLeft;
        if (!list.isAlive(entry))
            continue;
        // Only a host slot can delete a plain entry meanwhile; re-reading the scene's items
        // after every object would make a mixed list quadratic. With no plain entry to come,
        // there is nothing to re-read for.
        const bool mayReachHost = lookupsLeft > 0 && reach.mayReachHost(entry.item, m_group);
        adopt(entry.item, self, entry.object);
        if (!self)
            return false;
        if (mayReachHost)
            list.markStale();
    }
    return true;
}

void Membership::connectEntries(const AdoptionList &list)
{
    // Looking a signal up by name costs more than connecting it; a selection's items mostly
    // share a few classes.
    const QMetaObject *lastClass = nullptr;
    bool lastHasGeometrySignal = false;
    for (const AdoptionList::Entry &entry : list.entries()) {
        if (!entry.adoptable || !entry.object)
            continue;
        if (entry.object->metaObject() != lastClass) {
            lastClass = entry.object->metaObject();
            lastHasGeometrySignal = lastClass->indexOfSignal("geometryChanged()") != -1;
        }
        connectItem(entry.object, lastHasGeometrySignal);
    }
}

} // namespace gvdecor::detail
