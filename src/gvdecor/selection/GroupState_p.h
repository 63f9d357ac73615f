// SPDX-License-Identifier: MIT
#ifndef GVDECOR_GROUPSTATE_P_H
#define GVDECOR_GROUPSTATE_P_H

#include "../items/ItemGeometry_p.h"

#include <QGraphicsObject>
#include <QList>
#include <QPointF>
#include <QPointer>
#include <QTransform>
#include <QVariant>
#include <QVector>

class GroupDecoration;
class QGraphicsScene;

namespace gvdecor::detail {

// The geometry of a decorated group: the frame's position and transform and every member's
// own, relative to the frame. Applied to a decoration that wraps the same items, it puts all
// of them back bit for bit.
struct GroupState
{
    struct Member : gvdecor::detail::ItemGeometry
    {
        QGraphicsItem *item = nullptr;
        // Set for a QGraphicsObject: plain items are found by their scene membership instead,
        // and told from a later item at the same address by the number they carry.
        QPointer<QGraphicsObject> object;
        quint64 identity = 0;

        static Member capture(QGraphicsItem *item);
        // The same item, not merely one at the same address.
        bool sameItem(const Member &other) const;
        bool sameGeometry(const Member &other) const;
        // Whether the item now at the member's address is the member. For a plain item that
        // address must be known to hold a live item.
        bool isAlive() const;
    };

    static GroupState capture(GroupDecoration *group);
    // Keeps the members that `other` has, in its order.
    void orderLike(const GroupState &other);
    // The same items in the same order.
    bool sameItems(const GroupState &other) const;

    bool sameGeometry(const GroupState &other) const;
    // The members that still exist and are still in the scene, without touching any other.
    // Those that `wrapping` holds are known to exist without a look through the scene's items.
    QList<QGraphicsItem *> liveItems(const GroupDecoration *wrapping = nullptr) const;
    // The decoration must wrap the live items.
    void applyTo(GroupDecoration *group) const;
    // With no decoration: each live item, released, goes where the frame showed it.
    void applyReleased() const;
    // Of a state taken where Qt's own drag left the items: the live ones that `group` does not
    // wrap (another parent than the first selected one's) go back where they stood.
    void applyUnwrapped(const GroupDecoration *group) const;

    QPointer<QGraphicsScene> scene;
    // Each member as it stood in its own parent, under no frame: Qt's own drag.
    bool inOwnParents = false;
    QPointF framePos;
    QTransform frameTransform;
    QVector<Member> members;
};

} // namespace gvdecor::detail

#endif
