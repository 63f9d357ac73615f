// SPDX-License-Identifier: MIT
#include <gvdecor/handles/ScaleHandle.h>

#include <gvdecor/transform/TransformHelpers.h>

#include "../transform/FlipFactor_p.h"
#include "../transform/FrameSections_p.h"
#include "HandleMapping_p.h"

#include <QGraphicsSceneMouseEvent>
#include <QGraphicsView>
#include <QLineF>

#include <algorithm>
#include <cmath>

using namespace gvdecor::detail;

namespace {

// Whether the frame has no extent between a handle and its anchor on one axis. There the press
// offset is only the grab offset inside the handle, which every applied step shrinks, so the
// factors would grow without bound.
bool isFlat(qreal pos, qreal anchor)
{
    return std::abs(pos - anchor) <= 1e-9 * std::max({qreal(1), std::abs(pos), std::abs(anchor)});
}

} // namespace

ScaleHandle::ScaleHandle(Qt::WindowFrameSection section, const QRectF &rect, QGraphicsItem *parent)
    : AbstractHandle(rect, parent)
    , m_section(section)
{
}

ScaleHandle::~ScaleHandle() = default;

Qt::WindowFrameSection ScaleHandle::section() const
{
    return m_section;
}

bool ScaleHandle::isKeepingAspect() const
{
    return m_keepAspect;
}

void ScaleHandle::setKeepAspectRatio(bool keep)
{
    m_keepAspect = keep;
}

void ScaleHandle::setModifiersEnabled(bool enabled)
{
    m_modifiersEnabled = enabled;
}

bool ScaleHandle::areModifiersEnabled() const
{
    return m_modifiersEnabled;
}

void ScaleHandle::setFlipEnabled(bool enabled)
{
    m_flip = enabled;
}

bool ScaleHandle::isFlipEnabled() const
{
    return m_flip;
}

bool ScaleHandle::keepsAspectInThisMove() const
{
    return m_moveKeepsAspect;
}

void ScaleHandle::mousePressEvent(QGraphicsSceneMouseEvent *event)
{
    beginLeftDrag(event);
}

void ScaleHandle::mouseMoveEvent(QGraphicsSceneMouseEvent *event)
{
    if (!isLeftDragMove(event))
        return;
    // Mapped afresh: the event's own item position can come from a placement that the previous
    // move has already changed, when the view delivers moves back to back.
    QPointF current = mapToParent(mapFromScene(event->scenePos()));
    QPointF press = gvdecor::detail::HandleMapping::pressInParent(this, event);
    QPointF anchor = mapToParent(transformOriginPoint());
    bool keepAspect = m_keepAspect;
    if (m_modifiersEnabled) {
        if (event->modifiers() & Qt::ShiftModifier)
            keepAspect = !keepAspect;
        if (event->modifiers() & Qt::AltModifier)
            anchor = (anchor + pos()) * 0.5;
    }

    // An axis without extent has nothing to scale: it is held at factor 1, and a handle that
    // moves only such axes does nothing.
    const bool movesX = FrameSections::movesX(m_section);
    const bool movesY = FrameSections::movesY(m_section);
    const bool flatX = isFlat(pos().x(), anchor.x());
    const bool flatY = isFlat(pos().y(), anchor.y());
    if ((!movesX || flatX) && (!movesY || flatY))
        return;
    if (flatX) {
        press.setX(anchor.x() + 1);
        current.setX(anchor.x() + 1);
    }
    if (flatY) {
        press.setY(anchor.y() + 1);
        current.setY(anchor.y() + 1);
    }
    // One handle unit of the frame's extent, at the least, stays between handle and anchor: a
    // screen pixel. Lifted above every item, a handle's units are the view's pixels only
    // through the view that delivered the move.
    qreal unit = QLineF(mapToParent(QPointF()), mapToParent(QPointF(1, 0))).length();
    const QWidget *viewport = event->widget();
    const auto *view =
        viewport ? qobject_cast<const QGraphicsView *>(viewport->parentWidget()) : nullptr;
    if ((flags() & ItemIgnoresTransformations) && view && parentItem()) {
        const QPointF a = parentItem()->mapFromScene(view->mapToScene(QPoint(0, 0)));
        const QPointF b = parentItem()->mapFromScene(view->mapToScene(QPoint(1, 0)));
        unit = QLineF(a, b).length();
    }
    QSizeF factor;
    if (m_flip) {
        if (!gvdecor::detail::flippingResizeFactor(anchor, pos(), press, current, keepAspect,
                                                   m_section, unit, &factor))
            return;
    } else {
        factor = Tessel::CalculateResizeFactor(anchor, press, current, keepAspect, m_section);
        if (!factor.isValid())
            return;
    }
    m_moveKeepsAspect = keepAspect;
    Q_EMIT scaleChanged(anchor, factor);
}

void ScaleHandle::mouseReleaseEvent(QGraphicsSceneMouseEvent *event)
{
    if (endLeftDragAfterMove(event))
        Q_EMIT scalingFinished();
}
