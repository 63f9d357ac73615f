// SPDX-License-Identifier: MIT
#include <gvdecor/tools/SizeTool.h>

#include <gvdecor/decoration/GroupDecoration.h>

#include "../transform/FiniteGeometry_p.h"

#include <QMetaObject>

SizeTool::SizeTool(const QSet<Qt::WindowFrameSection> &availableHandles,
                   ScaleTool::AspectMode aspectMode, QObject *parent)
    : ScaleTool(availableHandles, aspectMode, parent)
{
}

SizeTool::~SizeTool() = default;

void SizeTool::applyScale(GroupDecoration *group, const QPointF &anchor, const QSizeF &factor)
{
    if (!group)
        return;
    const QList<QGraphicsItem *> items = group->items();
    if (items.size() != 1 || !items.first())
        return;
    QGraphicsObject *object = items.first()->toGraphicsObject();
    if (!object || object->metaObject()->indexOfSlot("setSize(QSizeF)") == -1)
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
    QMetaObject::invokeMethod(object, "setSize", Qt::AutoConnection, Q_ARG(QSizeF, newSize));
    if (guard)
        object->setPos(object->pos() + shift);
    if (groupGuard)
        groupGuard->updateDecoration();
}
