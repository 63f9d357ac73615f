// SPDX-License-Identifier: MIT
#ifndef GVDECOR_MEMBERSHIP_P_H
#define GVDECOR_MEMBERSHIP_P_H

// Private to the library; not installed.

#include "StackingPlaces_p.h"

#include <QGraphicsObject>
#include <QList>
#include <QPointer>
#include <QVector>

class GroupDecoration;

namespace gvdecor::detail {

class AdoptionList;

// Which items a decoration wraps: adopting them where they show and giving them back where
// they stood, while host slots that each move reaches delete items or the decoration, and the
// connections that run its update cycle on their changes. It dies with its decoration: after
// any step that may reach a host slot, nothing of it is touched until the decoration is known
// to live.
class Membership
{
public:
    explicit Membership(GroupDecoration *group);

    // The membership of a decoration, for the library's own decorations.
    static Membership &of(GroupDecoration *group);
    // For the next setItems() only: the decoration was made after the items it is given and
    // stands above them among their siblings, so that a lone one can lend it its place.
    void expectAboveItems() { m_aboveItems = true; }

    // Whether the item could ever be adopted: not null, not the decoration, one of its
    // ancestors or its own handles, nor an item of another scene.
    bool canAdopt(const QGraphicsItem *item) const;
    // Whether adopting it now succeeds: its transform to the decoration can be undone too.
    bool isAdoptable(const QGraphicsItem *item) const;

    void setItems(const QList<QGraphicsItem *> &items);
    void clear();
    void addItem(QGraphicsItem *item);
    void removeItem(QGraphicsItem *item);
    // Hands the view scale to every wrapped object with a "setViewScale(qreal)" slot; false when
    // a slot destroyed the decoration.
    bool passViewScale(qreal s);
    // Every connection setItems() made, so that none runs a cycle on a dying decoration.
    void disconnectItems();
    // The sibling of the topmost wrapped item's z that stood right above it at its adoption,
    // if it still is a sibling of the decoration; null otherwise.
    QGraphicsItem *siblingAboveItems() const;

    // Counts the children removed so far, deaths included, for calls that hold raw pointers.
    void childRemoved() { ++m_childRemovals; }
    quint64 childRemovals() const { return m_childRemovals; }
    // Those of `items` that are still children, unless no child left since the count
    // `removalsSince`.
    QList<QGraphicsItem *> stillChildren(const QList<QGraphicsItem *> &items,
                                         quint64 removalsSince) const;
    // Of `items`, those still among the decoration's descendants at any depth.
    QList<QGraphicsItem *> stillDescendants(const QList<QGraphicsItem *> &items) const;

private:
    bool isAncestor(const QGraphicsItem *item) const;
    bool isOfOtherScene(const QGraphicsItem *item) const;
    void adopt(QGraphicsItem *item);
    // `self` guards the decoration and `object` the item if it is one.
    void adopt(QGraphicsItem *item, const QPointer<GroupDecoration> &self,
               const QPointer<QGraphicsObject> &object);
    // The item, given back to the decoration's parent where it shows; null if a host slot
    // deleted it on the way.
    QGraphicsItem *giveBackToParent(QGraphicsItem *item);
    // A copy of the guard costs less than a new one.
    void connectItem(const QPointer<QGraphicsObject> &object, bool hasGeometrySignal);

    // The phases of setItems(), after the release of the old items. Each returns false when a
    // host slot destroyed the decoration.
    bool turnToLoneEntry(AdoptionList &list);
    // Warns about the entries that cannot be adopted and remembers the others' places: the
    // entries to adopt, in the order to adopt them. `aboveItems`: as expectAboveItems() says.
    QVector<int> rememberPlaces(AdoptionList &list, bool aboveItems);
    bool adoptInOrder(AdoptionList &list, const QVector<int> &order);
    void connectEntries(const AdoptionList &list);

    GroupDecoration *m_group;
    // Every object setItems() connected, adopted or not, so that clear() reaches them all.
    QVector<QPointer<QGraphicsObject>> m_connected;
    quint64 m_childRemovals = 0;
    bool m_aboveItems = false;
    // Where the wrapped items stood, to put them back there.
    StackingPlaces m_places;
};

} // namespace gvdecor::detail

#endif
