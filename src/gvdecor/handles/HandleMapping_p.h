// SPDX-License-Identifier: MIT
#ifndef GVDECOR_HANDLEMAPPING_P_H
#define GVDECOR_HANDLEMAPPING_P_H

// Private to the library; not installed.

#include <QPointF>

class QGraphicsItem;
class QGraphicsSceneMouseEvent;

// A handle that ignores the views' transformations (lifted above every item) has item
// coordinates in device pixels, which its scene transform does not know: what it reads in them
// goes through the view that delivered the event. Other handles map as Qt's items do.
namespace gvdecor::detail::HandleMapping {

// Where the left button went down, in the handle's parent's coordinates, as mapToParent() of
// the event's button-down position gives it for a handle that follows the views.
QPointF pressInParent(const QGraphicsItem *handle, const QGraphicsSceneMouseEvent *event);
// The same in scene coordinates.
QPointF pressInScene(const QGraphicsItem *handle, const QGraphicsSceneMouseEvent *event);
// Where the handle goes when it keeps the offset at which it was grabbed, in the parent's
// coordinates.
QPointF draggedPos(const QGraphicsItem *handle, const QGraphicsSceneMouseEvent *event);
// The handle's turn in the scene.
double sceneRotation(const QGraphicsItem *handle);

} // namespace gvdecor::detail::HandleMapping

#endif
