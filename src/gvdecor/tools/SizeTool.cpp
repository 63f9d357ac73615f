// SPDX-License-Identifier: MIT
#include <gvdecor/tools/SizeTool.h>

#include <gvdecor/decoration/GroupDecoration.h>

#include "../items/ItemSize_p.h"
#include "../transform/FiniteGeometry_p.h"
#include "ScaleLimits_p.h"

namespace {

// Where the left (top) edge of bounds of `extent` goes so that `anchor` keeps its share of
// them, as it had of `oldStart` .. `oldStart + oldExtent`.
qreal keepAnchored(qreal anchor, qreal oldStart, qreal oldExtent, qreal extent)
{
    if (oldExtent <= 0)
        return oldStart;
    // The ratio first: an extent of almost nothing would overflow the anchor's distance.
    return anchor - (anchor - oldStart) * (extent / oldExtent);
}

} // namespace

#include <algorithm>

using namespace gvdecor::detail;

SizeTool::SizeTool(const QSet<Qt::WindowFrameSection> &availableHandles,
                   ScaleTool::AspectMode aspectMode, QObject *parent)
    : ScaleTool(availableHandles, aspectMode, parent)
{
}

SizeTool::~SizeTool() = default;

void SizeTool::applyScale(GroupDecoration *group, const QPointF &anchor, const QSizeF &factor)
{
    // An item's size cannot be mirrored.
    if (!group || !(factor.width() > 0) || !(factor.height() > 0))
        return;
    const QList<QGraphicsItem *> items = group->items();
    if (items.size() != 1 || !items.first())
        return;
    QGraphicsObject *object = items.first()->toGraphicsObject();
    const ItemSize::Setter setter = ItemSize::setterOf(object);
    if (setter == ItemSize::None)
        return;

    const QTransform step = scaleStep(anchor, factor);

    const QRectF oldRect = object->mapRectToParent(object->boundingRect());
    const QRectF newRect = step.mapRect(oldRect);
    const QPointF shift = newRect.topLeft() - oldRect.topLeft();
    const QSizeF newSize = object->mapRectFromParent(newRect).size();
    // As ScaleTool refuses a transform it cannot use: an infinite or NaN size or position never
    // comes back, and nothing but a host's own signal hands us such an anchor or factor.
    using FiniteGeometry::isUsable;
    if (!isUsable(anchor) || !isUsable(newRect) || !isUsable(newSize)
        || !isUsable(object->pos() + shift) || newSize.width() < 0 || newSize.height() < 0) {
        qWarning("SizeTool::applyScale: ignoring a step that would give the item a non-finite "
                 "or far-out size or position");
        return;
    }

    // The slot may emit change signals whose receivers delete the item or the decoration.
    const QPointer<QGraphicsObject> guard(object);
    const QPointer<GroupDecoration> groupGuard(group);
    // The new size and the shift are one step: one update cycle.
    const GroupDecoration::UpdateBatch batch(group);
    ItemSize::resize(object, newSize);
    if (guard) {
        // A widget keeps within its minimum and maximum sizes: what it took, not what it was
        // asked, stays on the anchor.
        const QRectF taken = object->mapRectToParent(object->boundingRect());
        QPointF move = shift;
        if (setter == ItemSize::Property && taken.size() != newRect.size()) {
            move =
                QPointF(keepAnchored(anchor.x(), oldRect.left(), oldRect.width(), taken.width()),
                        keepAnchored(anchor.y(), oldRect.top(), oldRect.height(), taken.height()))
                - taken.topLeft();
            // Where even that leaves no usable position, the step's own shift stands.
            if (!isUsable(object->pos() + move))
                move = shift;
        }
        object->setPos(object->pos() + move);
    }
    if (groupGuard)
        groupGuard->updateDecoration();
}

QSizeF SizeTool::limitedFactor(GroupDecoration *group, const QSizeF &factor, bool uniform) const
{
    if (!group)
        return factor;
    const QList<QGraphicsItem *> items = group->items();
    if (items.size() != 1 || !items.first())
        return factor;
    const QGraphicsItem *item = items.first();
    const QTransform t = item->itemTransform(group);
    bool invertible = false;
    const QTransform toItem = t.inverted(&invertible);
    if (!invertible)
        return factor;
    const QSizeF size = item->boundingRect().size();
    const QSizeF own = itemMinimumSize(item);
    ScaleLimits limits;
    limits.add(QPointF(t.m11(), t.m12()) * size.width(), toItem,
               std::max(minimumSize().width(), own.width()), maximumSize().width());
    limits.add(QPointF(t.m21(), t.m22()) * size.height(), toItem,
               std::max(minimumSize().height(), own.height()), maximumSize().height());
    return limits.clamp(factor, uniform);
}
