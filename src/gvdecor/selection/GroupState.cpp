// SPDX-License-Identifier: MIT
#include <gvdecor/selection/GroupState_p.h>

#include <gvdecor/decoration/GroupDecoration.h>
#include <gvdecor/selection/GroupEditCommand.h>

#include "../decoration/SceneSignalHold_p.h"
#include "../items/ItemDataKeys_p.h"
#include "../items/ItemGeometry_p.h"
#include "../items/ItemOutline_p.h"
#include "../items/ItemSize_p.h"
#include "../items/ItemTransforms_p.h"
#include "../items/SceneListing_p.h"

#include <QGraphicsScene>
#include <QHash>
#include <QPointer>
#include <QRandomGenerator>
#include <QSet>

#include <atomic>
#include <utility>

namespace gvdecor::detail {

namespace {

// The member's own size and transform properties; its transform and position go with where it
// is put.
void restoreOwnProperties(const GroupState::Member &member)
{
    gvdecor::detail::ItemSize::restore(member.object, member.size);
    gvdecor::detail::ItemOutline::restore(member.item, member.outline);
    // Only what differs: Qt's setters give an item transform data even to set a default, and
    // tell the host's itemChange() of a change that is none.
    QGraphicsItem *item = member.item;
    if (item->transformOriginPoint() != member.origin)
        item->setTransformOriginPoint(member.origin);
    if (item->rotation() != member.rotation)
        item->setRotation(member.rotation);
    if (item->scale() != member.scale)
        item->setScale(member.scale);
}

quint64 identityOf(const QGraphicsItem *item)
{
    const QVariant identity = item->data(gvdecor::detail::ItemDataKeys::ItemIdentity);
    return identity.userType() == QMetaType::ULongLong ? identity.toULongLong() : 0;
}

// An item keeps its number for life, so that every state that knows it finds it, and Qt drops
// it with the item, so that no later item at the same address has it. A random start keeps the
// numbers apart from those another run left in data a host saved after all.
quint64 giveIdentity(QGraphicsItem *item)
{
    static std::atomic<quint64> last{QRandomGenerator::global()->generate64()};
    quint64 identity = identityOf(item);
    while (identity == 0) {
        identity = ++last;
        if (identity != 0)
            item->setData(gvdecor::detail::ItemDataKeys::ItemIdentity,
                          QVariant::fromValue(identity));
    }
    return identity;
}

} // namespace

bool GroupState::Member::sameItem(const Member &other) const
{
    return item == other.item && identity == other.identity;
}

bool GroupState::Member::isAlive() const
{
    return identity != 0 ? identityOf(item) == identity : !object.isNull();
}

bool GroupState::Member::sameGeometry(const Member &other) const
{
    return sameItem(other) && ItemGeometry::sameGeometry(other);
}

GroupState::Member GroupState::Member::capture(QGraphicsItem *item)
{
    Member member;
    member.item = item;
    member.object = item->toGraphicsObject();
    if (!member.object)
        member.identity = giveIdentity(item);
    static_cast<gvdecor::detail::ItemGeometry &>(member) = gvdecor::detail::ItemGeometry::of(item);
    return member;
}

GroupState GroupState::capture(GroupDecoration *group)
{
    GroupState state;
    state.scene = group->scene();
    state.framePos = group->pos();
    state.frameTransform = group->transform();
    const QList<QGraphicsItem *> items = group->items();
    state.members.reserve(items.size());
    for (QGraphicsItem *item : items)
        state.members.append(Member::capture(item));
    return state;
}

void GroupState::orderLike(const GroupState &other)
{
    // A capture lists each child once.
    QHash<const QGraphicsItem *, int> index;
    index.reserve(members.size());
    for (int i = 0; i < members.size(); ++i)
        index.insert(members.at(i).item, i);
    QVector<Member> ordered;
    ordered.reserve(members.size());
    for (const Member &wanted : other.members) {
        const int i = index.value(wanted.item, -1);
        if (i != -1 && members.at(i).sameItem(wanted))
            ordered.append(members.at(i));
    }
    members = ordered;
}

bool GroupState::sameItems(const GroupState &other) const
{
    if (members.size() != other.members.size())
        return false;
    for (int i = 0; i < members.size(); ++i) {
        if (!members.at(i).sameItem(other.members.at(i)))
            return false;
    }
    return true;
}

bool GroupState::sameGeometry(const GroupState &other) const
{
    if (framePos != other.framePos || frameTransform != other.frameTransform
        || members.size() != other.members.size())
        return false;
    for (int i = 0; i < members.size(); ++i) {
        if (!members.at(i).sameGeometry(other.members.at(i)))
            return false;
    }
    return true;
}

QList<QGraphicsItem *> GroupState::liveItems(const GroupDecoration *wrapping) const
{
    QList<QGraphicsItem *> live;
    if (!scene)
        return live;
    // A plain item may have been freed: its address must be among the scene's items before
    // anything is read from it.
    QSet<const QGraphicsItem *> plain;
    for (const Member &member : members) {
        if (member.identity != 0)
            plain.insert(member.item);
    }
    QSet<const QGraphicsItem *> present;
    const auto findAmong = [&plain, &present](const QList<QGraphicsItem *> &items) {
        for (const QGraphicsItem *item : items) {
            if (plain.contains(item))
                present.insert(item);
        }
    };
    // A decoration's items are its living children, mostly far fewer than the scene's items.
    if (!plain.isEmpty() && wrapping && wrapping->scene() == scene)
        findAmong(wrapping->items());
    if (present.size() < plain.size())
        findAmong(SceneListing::unordered(scene));
    for (const Member &member : members) {
        const bool alive = member.identity != 0 ? present.contains(member.item) && member.isAlive()
                                                : member.object && member.object->scene() == scene;
        if (alive)
            live.append(member.item);
    }
    return live;
}

void GroupState::applyTo(GroupDecoration *group) const
{
    // One update cycle for all of it, and none on a half-restored group.
    const GroupDecoration::UpdateBatch batch(group);
    const QList<QGraphicsItem *> items = group->items();
    const QSet<const QGraphicsItem *> wrapped(items.cbegin(), items.cend());
    for (const Member &member : members) {
        if (!wrapped.contains(member.item) || !member.isAlive())
            continue;
        restoreOwnProperties(member);
        member.item->setTransform(member.transform);
        member.item->setPos(member.pos);
    }
    // Slots on the frame's placement may delete it: they hear of it once Qt's setters return.
    const QPointer<GroupDecoration> guard(group);
    {
        const SceneSignalHold hold(group);
        group->setTransform(frameTransform);
        group->setPos(framePos);
    }
    if (guard)
        group->updateDecoration();
}

void GroupState::applyUnwrapped(const GroupDecoration *group) const
{
    if (!inOwnParents)
        return;
    const QList<QGraphicsItem *> liveList = liveItems(group);
    for (const Member &member : members) {
        if (!liveList.contains(member.item) || (group && member.item->parentItem() == group))
            continue;
        restoreOwnProperties(member);
        member.item->setTransform(member.transform);
        member.item->setPos(member.pos);
    }
}

void GroupState::applyReleased() const
{
    const QTransform frameToParent =
        frameTransform * QTransform::fromTranslate(framePos.x(), framePos.y());
    const QList<QGraphicsItem *> liveList = liveItems();
    const QSet<const QGraphicsItem *> live(liveList.cbegin(), liveList.cend());
    for (const Member &member : members) {
        if (!live.contains(member.item))
            continue;
        restoreOwnProperties(member);
        gvdecor::detail::ItemTransforms::placeInParent(member.item, member.pos, member.transform,
                                                       frameToParent);
    }
}
} // namespace gvdecor::detail
