// SPDX-License-Identifier: MIT
#include "HandleSnap_p.h"

#include <gvdecor/decoration/GroupDecoration.h>
#include <gvdecor/handles/PointHandle.h>
#include <gvdecor/handles/ScaleHandle.h>

#include "../transform/FrameSections_p.h"
#include "../transform/SnapEngine_p.h"

#include <algorithm>
#include <cmath>

namespace gvdecor::detail {

namespace {

// Edges that stand upright on screen, mirrored or not: only those can meet the grid's lines.
bool isAxisAligned(const QTransform &t)
{
    // The tolerance is relative, so that rounding passes at any zoom: at a scale of 2, shear terms
    // up to 2e-12 still count as zero. A quarter turn has 0 on the diagonal and fails on its m12
    // of 1.
    const qreal scale = std::max(std::abs(t.m11()), std::abs(t.m22()));
    return std::abs(t.m12()) <= 1e-12 * scale && std::abs(t.m21()) <= 1e-12 * scale
        && t.type() <= QTransform::TxScale;
}

QTransform scaleAbout(const QPointF &anchor, const QSizeF &factor)
{
    // QTransform applies the last call first: a point is taken relative to the anchor, scaled,
    // then put back. With the anchor at 10 and a factor of 2, 30 goes to 50 and 10 stays.
    QTransform step;
    step.translate(anchor.x(), anchor.y());
    step.scale(factor.width(), factor.height());
    step.translate(-anchor.x(), -anchor.y());
    return step;
}

qreal unitsPerPixel(const GroupDecoration *group, const AbstractHandle *handle)
{
    return SnapEngine::unitsPerPixel(handle->dragWidget(), group->parentItem(), group->viewScale());
}

} // namespace

bool HandleSnap::isSuspended(const GroupDecoration *group, const AbstractHandle *handle) const
{
    const SnapSettings settings = group->snapSettings();
    // All the configured modifiers must be held together. NoModifier needs its own test, since
    // masking with it gives zero, which would equal it and suspend every drag.
    const Qt::KeyboardModifiers suspend = settings.suspendModifiers();
    return !settings.isActive() || !group->scene()
        || (suspend != Qt::NoModifier && (handle->dragModifiers() & suspend) == suspend);
}

// Carries the frame through the step into the scene, asks the engine for an offset there and turns
// that back into factors. Each early exit clears the previous step's guides and returns the
// factors as asked.
QSizeF HandleSnap::snapScale(GroupDecoration *group, const ScaleHandle *handle,
                             const QPointF &anchor, const QSizeF &factor, bool uniform)
{
    const QTransform t = group->sceneTransform();
    if (isSuspended(group, handle) || !isAxisAligned(t)) {
        m_guides.clear();
        return factor;
    }
    const QRectF frame = group->itemsRect();
    const QPointF edge = handle->pos();
    const QTransform step = scaleAbout(anchor, factor);
    const QPointF anchorScene = t.map(anchor);
    const QPointF edgeScene = t.map(step.map(edge));
    const Qt::WindowFrameSection section = handle->section();
    // An edge level with the anchor is moved by no factor, and would make the divisor below zero.
    const bool movesX = FrameSections::movesX(section) && edge.x() != anchor.x();
    const bool movesY = FrameSections::movesY(section) && edge.y() != anchor.y();

    SnapEngine::Query query;
    query.frame = t.mapRect(step.mapRect(frame));
    // The side is read in the scene after the step, because a mirrored decoration or a negative
    // factor can put a right-hand handle on the left: with the anchor at 100 and the edge at 40,
    // the low side snaps.
    query.xFeatures =
        movesX ? (edgeScene.x() > anchorScene.x() ? SnapEngine::High : SnapEngine::Low) : 0;
    query.yFeatures =
        movesY ? (edgeScene.y() > anchorScene.y() ? SnapEngine::High : SnapEngine::Low) : 0;
    query.unitsPerPixel = unitsPerPixel(group, handle);
    query.excluded[0] = group;
    // Lifted above every item, the handles live in a layer of their own.
    query.excluded[1] = handle->parentItem() != group ? handle->parentItem() : nullptr;
    const SnapEngine engine(group->snapSettings());
    const SnapEngine::Result result = engine.snap(group->scene(), query, &m_lines);
    if (!result.snappedX && !result.snappedY) {
        m_guides.clear();
        return factor;
    }
    // Where the snapped edge lies in the decoration's coordinates, and the factor that puts it
    // there.
    bool invertible = false;
    const QTransform back = t.inverted(&invertible);
    if (!invertible) {
        m_guides.clear();
        return factor;
    }
    const QPointF snapped = back.map(edgeScene + result.offset);
    // With the anchor at 0, the edge at 100 and the snapped edge at 150, an asked 1.47 becomes
    // 1.5. An axis that did not snap keeps its factor.
    QSizeF next = factor;
    if (result.snappedX)
        next.setWidth((snapped.x() - anchor.x()) / (edge.x() - anchor.x()));
    if (result.snappedY)
        next.setHeight((snapped.y() - anchor.y()) / (edge.y() - anchor.y()));
    if (uniform) {
        // One factor for both: the snap that changes the step least.
        const bool useX = result.snappedX
            && (!result.snappedY
                || std::abs(next.width() - factor.width())
                    <= std::abs(next.height() - factor.height()));
        // Asked 1.47 with snaps at 1.5 and 1.45, the height wins, being 0.02 away against 0.03. A
        // tie goes to the width.
        const qreal f = useX ? next.width() : next.height();
        next = QSizeF(f, f);
    }
    // A snap never turns the frame over, nor takes it to nothing.
    const auto keepsSide = [](qreal snappedFactor, qreal asked) {
        return std::isfinite(snappedFactor) && snappedFactor != 0
            && (snappedFactor > 0) == (asked > 0);
    };
    // One failing axis drops the snap of both. An edge snapped onto the anchor gives 0 and is
    // refused here.
    if (!keepsSide(next.width(), factor.width()) || !keepsSide(next.height(), factor.height())) {
        m_guides.clear();
        return factor;
    }
    // The guides of the step as it will be taken.
    query.frame = t.mapRect(scaleAbout(anchor, next).mapRect(frame));
    // Only the guides of this second pass are used. The chosen sides still hold, as the factors
    // kept their signs.
    const SnapEngine::Result landed = engine.snap(group->scene(), query, &m_lines);
    m_guides.show(group->scene(), landed.guides, group->stylingObject(), query.unitsPerPixel);
    return next;
}

// Unlike a resize, this works in a turned decoration too: a point has no edges to line up, and the
// offset is added in the scene before mapping back.
void HandleSnap::snapPoint(GroupDecoration *group, PointHandle *handle)
{
    if (isSuspended(group, handle)) {
        m_guides.clear();
        return;
    }
    SnapEngine::Query query;
    const QPointF point = group->mapToScene(handle->pos());
    // An empty rectangle has its centre on the point itself.
    query.frame = QRectF(point, QSizeF(0, 0));
    query.xFeatures = SnapEngine::Centre;
    query.yFeatures = SnapEngine::Centre;
    query.unitsPerPixel = unitsPerPixel(group, handle);
    query.excluded[0] = group;
    // Lifted above every item, the handles live in a layer of their own.
    query.excluded[1] = handle->parentItem() != group ? handle->parentItem() : nullptr;
    const SnapEngine::Result result =
        SnapEngine(group->snapSettings()).snap(group->scene(), query, &m_lines);
    if (result.snappedX || result.snappedY) {
        QPointF pos = group->mapFromScene(point + result.offset);
        const QRectF bounds = handle->bounds();
        // The bounds win over the snap: within 0 to 100, a point snapped to 104 stops at 100. Null
        // bounds set no limit.
        if (!bounds.isNull()) {
            pos.setX(std::clamp(pos.x(), bounds.left(), bounds.right()));
            pos.setY(std::clamp(pos.y(), bounds.top(), bounds.bottom()));
        }
        handle->setPos(pos);
    }
    m_guides.show(group->scene(), result.guides, group->stylingObject(), query.unitsPerPixel);
}

void HandleSnap::end()
{
    // The cache goes with the guides, so that the next drag starts from the scene as it then is.
    m_guides.hide();
    m_lines.reset();
}

} // namespace gvdecor::detail
