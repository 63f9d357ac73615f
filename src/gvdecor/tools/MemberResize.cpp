// SPDX-License-Identifier: MIT
#include "MemberResize_p.h"

#include <gvdecor/decoration/GroupDecoration.h>

#include "../transform/FiniteGeometry_p.h"

#include "../items/ItemOutline_p.h"
#include "../items/ItemSize_p.h"

#include <QGraphicsObject>
#include <QPointer>
#include <QSet>

#include <algorithm>
#include <cmath>

namespace gvdecor::detail {

namespace {

// Upright in the decoration, unmirrored: its own width and height are the frame's axes.
bool isUpright(const QTransform &t)
{
    const qreal scale = std::max(std::abs(t.m11()), std::abs(t.m22()));
    return std::abs(t.m12()) <= 1e-12 * scale && std::abs(t.m21()) <= 1e-12 * scale && t.m11() > 0
        && t.m22() > 0 && t.type() <= QTransform::TxScale;
}

} // namespace

bool MemberResize::canResize(const QGraphicsItem *item)
{
    if (const QGraphicsObject *object = item->toGraphicsObject())
        return ItemSize::setterOf(object) != ItemSize::None;
    return ItemOutline::hasOutline(item);
}

bool MemberResize::resize(QGraphicsItem *item, const QSizeF &bounds)
{
    if (QGraphicsObject *object = item->toGraphicsObject())
        return ItemSize::resize(object, bounds);
    return ItemOutline::resize(item, bounds);
}

void MemberResize::apply(GroupDecoration *group, const QTransform &step)
{
    // The members' new sizes and places are one step: one update cycle.
    const GroupDecoration::UpdateBatch batch(group);
    const QPointer<GroupDecoration> guard(group);
    const QList<QGraphicsItem *> members = group->items();
    // A host's slot on one member's change may delete others or the decoration; a plain item
    // is known alive while it is still a child.
    QVector<QPointer<QGraphicsObject>> objects;
    QVector<bool> isObject;
    objects.reserve(members.size());
    isObject.reserve(members.size());
    for (QGraphicsItem *item : members) {
        objects.append(item->toGraphicsObject());
        isObject.append(objects.last());
    }
    int children = group->childItems().size();
    QSet<const QGraphicsItem *> live(members.cbegin(), members.cend());
    const auto alive = [&](int i) {
        if (!guard)
            return false;
        if (isObject.at(i))
            return !objects.at(i).isNull();
        if (group->childItems().size() != children) {
            const QList<QGraphicsItem *> now = group->childItems();
            children = now.size();
            live = QSet<const QGraphicsItem *>(now.cbegin(), now.cend());
        }
        return live.contains(members.at(i));
    };
    for (int i = 0; i < members.size(); ++i) {
        if (!alive(i))
            continue;
        QGraphicsItem *item = members.at(i);
        const QRectF old = item->mapRectToParent(item->boundingRect());
        const QRectF wanted = step.mapRect(old);
        if (!FiniteGeometry::isUsable(wanted))
            continue;
        const QTransform toGroup = item->itemTransform(group);
        if (isUpright(toGroup) && canResize(item)) {
            resize(item, QSizeF(wanted.width() / toGroup.m11(), wanted.height() / toGroup.m22()));
            if (!alive(i))
                continue;
            // What the item took, not what it was asked (a widget keeps within its limits),
            // stands where the step puts the scaled rectangle's corner.
            const QRectF taken = item->mapRectToParent(item->boundingRect());
            item->setPos(item->pos() + wanted.topLeft() - taken.topLeft());
        } else {
            item->setPos(item->pos() + wanted.center() - old.center());
        }
    }
    if (guard)
        guard->updateDecoration();
}

} // namespace gvdecor::detail
