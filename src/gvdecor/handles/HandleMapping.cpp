// SPDX-License-Identifier: MIT
#include "HandleMapping_p.h"

#include <gvdecor/transform/TransformHelpers.h>

#include <QGraphicsItem>
#include <QGraphicsSceneMouseEvent>
#include <QGraphicsView>

namespace gvdecor::detail::HandleMapping {

namespace {

// The parent is required because the lifted mapping below runs through parentItem(); a top-level
// handle with the flag set takes Qt's ordinary mapping instead.
bool ignoresViews(const QGraphicsItem *handle)
{
    return (handle->flags() & QGraphicsItem::ItemIgnoresTransformations) && handle->parentItem();
}

// A view's events carry its viewport as widget, and the viewport's parent is the view. An event
// sent straight to the scene has no widget and gets the identity, so device and scene coordinates
// then coincide.
QTransform viewportTransform(const QGraphicsSceneMouseEvent *event)
{
    QWidget *viewport = event->widget();
    const auto *view = viewport ? qobject_cast<QGraphicsView *>(viewport->parentWidget()) : nullptr;
    return view ? view->viewportTransform() : QTransform();
}

// A vector of the handle's coordinates, in its parent's, through the device.
QPointF toParent(const QGraphicsItem *handle, const QPointF &vector,
                 const QGraphicsSceneMouseEvent *event)
{
    const QTransform own = handle->transform();
    const QPointF device = own.map(vector) - own.map(QPointF());
    bool invertible = false;
    // Subtracting the mapped origin drops the translations, so the vector is only turned and
    // scaled. With an untransformed handle and parent in a view zoomed to 2, (10, 0) pixels become
    // (5, 0) in the parent.
    const QTransform fromDevice =
        handle->parentItem()->deviceTransform(viewportTransform(event)).inverted(&invertible);
    // A parent flattened to zero scale has no way back from the device; the vector then keeps only
    // the handle's own transform.
    if (!invertible)
        return own.map(vector) - own.map(QPointF());
    return fromDevice.map(device) - fromDevice.map(QPointF());
}

} // namespace

QPointF pressInParent(const QGraphicsItem *handle, const QGraphicsSceneMouseEvent *event)
{
    const QPointF down = event->buttonDownPos(Qt::LeftButton);
    if (!ignoresViews(handle))
        return handle->mapToParent(down);
    return handle->pos() + toParent(handle, down, event);
}

QPointF pressInScene(const QGraphicsItem *handle, const QGraphicsSceneMouseEvent *event)
{
    if (!ignoresViews(handle))
        return handle->mapToScene(event->buttonDownPos(Qt::LeftButton));
    return handle->parentItem()->mapToScene(pressInParent(handle, event));
}

QPointF draggedPos(const QGraphicsItem *handle, const QGraphicsSceneMouseEvent *event)
{
    const QPointF down = event->buttonDownPos(Qt::LeftButton);
    // The grab offset is taken off in handle coordinates: grabbed at (3, 3) with the pointer now
    // at (8, 3), an untransformed handle moves by (5, 0).
    if (!ignoresViews(handle))
        return handle->mapToParent(handle->mapFromScene(event->scenePos()) - down);
    return handle->parentItem()->mapFromScene(event->scenePos()) - toParent(handle, down, event);
}

double sceneRotation(const QGraphicsItem *handle)
{
    // Lifted, its own transform is its whole turn on screen.
    return Tessel::ExtractRotation(ignoresViews(handle) ? handle->transform()
                                                        : handle->sceneTransform());
}

} // namespace gvdecor::detail::HandleMapping
