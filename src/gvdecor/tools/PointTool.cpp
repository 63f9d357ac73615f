// SPDX-License-Identifier: MIT
#include <gvdecor/tools/PointTool.h>

#include <gvdecor/decoration/GroupDecoration.h>
#include <gvdecor/handles/PointHandle.h>

#include "../transform/FiniteGeometry_p.h"
#include "HandleSnap_p.h"

#include <memory>

using namespace gvdecor::detail;

PointTool::PointTool(QGraphicsObject *target, const QRectF &bounds, const QPointF &point,
                     QObject *parent)
    : AbstractTool(parent)
    , m_bounds(bounds)
    , m_point(point)
    , m_target(target)
    , m_snap(std::make_unique<gvdecor::detail::HandleSnap>())
{
}

PointTool::~PointTool() = default;

void PointTool::setupGroup(GroupDecoration *group)
{
    if (!group) {
        // A handle without a decoration would belong to no one.
        qWarning("PointTool::setupGroup: no decoration to install on");
        return;
    }
    auto *handle = new PointHandle(QRectF(-10, -10, 20, 20), group);
    m_handle = handle;
    handle->setObjectName(QStringLiteral("point_handle"));
    // The host may destroy the tool before the decoration: a later signal of the handle then
    // does nothing, not even announce an edit that no one reported.
    QPointer<PointTool> self(this);
    connect(handle, &PointHandle::positionChanged, group, [self, group]() {
        if (self)
            self->onHandleMoved(group);
    });
    // A drag that leaves the point where it was grabbed (its moves taken by someone else, or
    // brought back) edited nothing.
    const auto grabbedAt = std::make_shared<QPointF>(m_point);
    connect(handle, &AbstractHandle::grabbed, group, [self, grabbedAt]() {
        if (self)
            *grabbedAt = self->m_point;
    });
    connect(handle, &PointHandle::moveFinished, group, [self, group, grabbedAt]() {
        if (self)
            self->m_snap->end();
        if (self && self->m_point != *grabbedAt)
            Q_EMIT group->contentEdited();
    });
}

void PointTool::update(const QRectF &rect)
{
    Q_UNUSED(rect)
    if (!m_target || !m_handle)
        return;
    // As in the other tools: the move may reach a slot that destroys this tool or the handle.
    const QPointer<PointTool> self(this);
    m_handle->setPos(m_target->mapToParent(m_point));
    if (!self || !m_handle || !m_target)
        return;
    m_handle->setBounds(m_target->mapRectToParent(m_bounds));
}

QSet<AbstractHandle *> PointTool::handles()
{
    QSet<AbstractHandle *> set;
    if (m_handle)
        set.insert(m_handle.data());
    return set;
}

void PointTool::setStylingObject(StylingObject *stylingObject)
{
    AbstractTool::setStylingObject(stylingObject);
    if (m_handle)
        m_handle->setStylingObject(stylingObject);
}

QPointF PointTool::point() const
{
    return m_point;
}

void PointTool::onHandleMoved(GroupDecoration *group)
{
    if (!m_target || !m_handle)
        return;
    m_snap->snapPoint(group, m_handle);
    const QPointF point = m_target->mapFromParent(m_handle->pos());
    // A target scaled down to almost nothing maps a usable handle position out of range.
    if (!FiniteGeometry::isUsable(point)) {
        qWarning("PointTool: ignoring a point at (%g, %g), beyond the usable coordinates",
                 point.x(), point.y());
        return;
    }
    m_point = point;
    // The host's slot may destroy the decoration or this tool.
    const QPointer<GroupDecoration> guard(group);
    // Whatever the host's slot changes in the group counts as part of this step.
    const GroupDecoration::UpdateBatch batch(group);
    Q_EMIT positionChanged(m_point);
    if (guard)
        guard->updateDecoration();
}
