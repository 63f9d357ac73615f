// SPDX-License-Identifier: MIT
#include "FrameAids_p.h"

#include <gvdecor/decoration/GroupDecoration.h>
#include <gvdecor/handles/AbstractHandle.h>
#include <gvdecor/transform/TransformHelpers.h>

#include "../transform/SnapEngine_p.h"

#include <QGraphicsScene>
#include <QGraphicsSceneMouseEvent>
#include <QLineF>

#include <cmath>

namespace gvdecor::detail {

namespace {

// Works out how far the pointer must be shifted for Qt's own move to land on a locked axis or a
// snapped spot, and reads where the frame stands in the scene. begin() stores the starting corner
// and empties the line cache, which moveCorrection() then hands to each snap of the gesture; end()
// hides the guides and empties it again. toScene() subtracts the parent's mapped origin, so an
// offset takes on the parent's turn and scale but not its position.
QPointF toScene(const GroupDecoration *group, const QPointF &parentOffset)
{
    const QGraphicsItem *parent = group->parentItem();
    if (!parent)
        return parentOffset;
    return parent->mapToScene(parentOffset) - parent->mapToScene(QPointF());
}

} // namespace

FrameAids::FrameAids(GroupDecoration *group)
    : m_group(group)
{
}

void FrameAids::begin(const QRectF &frame)
{
    m_started = true;
    m_lines.reset();
    m_startCorner = m_group->sceneTransform().map(frame.topLeft());
}

bool FrameAids::isTracking(const QGraphicsItem *layer) const
{
    const QGraphicsScene *scene = m_group->scene();
    if (!m_started || !scene)
        return false;
    const QGraphicsItem *grabber = scene->mouseGrabberItem();
    if (grabber == m_group || (layer && grabber == layer))
        return true;
    // A handle counts only as a direct child of the group or the layer. Testing `parent` first
    // keeps a top-level grabber from matching a null layer.
    const QGraphicsObject *object = grabber ? grabber->toGraphicsObject() : nullptr;
    const QGraphicsItem *parent = grabber ? grabber->parentItem() : nullptr;
    return object && parent && (parent == m_group || parent == layer)
        && qobject_cast<const AbstractHandle *>(object);
}

QPointF FrameAids::moveCorrection(QGraphicsSceneMouseEvent *event, const QPointF &pressPos,
                                  const QRectF &frame, const QGraphicsItem *layer)
{
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    // Qt moves the group by the pointer's travel since the press.
    const QPointF raw = event->scenePos() - event->buttonDownScenePos(Qt::LeftButton);
    QPointF travel = raw;
    bool lockX = false;
    bool lockY = false;
    if (axisLock && (modifiers & Qt::ShiftModifier)) {
        // The axis of the larger travel keeps it; the other is held where it was.
        if (std::abs(travel.x()) >= std::abs(travel.y())) {
            travel.setY(0);
            lockY = true;
        } else {
            travel.setX(0);
            lockX = true;
        }
    }
    const Qt::KeyboardModifiers suspend = snapSettings.suspendModifiers();
    // All the suspending modifiers must be down together. NoModifier is ruled out first, as its
    // empty mask would match every event.
    const bool suspended = suspend != Qt::NoModifier && (modifiers & suspend) == suspend;
    QPointF offset;
    if (snapSettings.isActive() && !suspended && m_group->scene()) {
        SnapEngine::Query query;
        // The frame where the travel puts it, without moving the group there first.
        const QPointF shift = travel - toScene(m_group, m_group->pos() - pressPos);
        // The group already stands where earlier steps put it, so only the rest is added: with a
        // travel of 30 and 20 already moved, the frame shifts by 10.
        query.frame = m_group->sceneTransform().mapRect(frame).translated(shift);
        // A held axis offers no features, so snapping cannot move the frame off it.
        query.xFeatures = lockX ? 0 : SnapEngine::AllFeatures;
        query.yFeatures = lockY ? 0 : SnapEngine::AllFeatures;
        query.unitsPerPixel =
            SnapEngine::unitsPerPixel(event->widget(), m_group->parentItem(), m_group->viewScale());
        query.excluded[0] = m_group;
        query.excluded[1] = layer;
        const SnapEngine::Result result =
            SnapEngine(snapSettings).snap(m_group->scene(), query, &m_lines);
        offset = result.offset;
        m_guides.show(m_group->scene(), result.guides, m_group->stylingObject(),
                      query.unitsPerPixel);
    } else {
        m_guides.clear();
    }
    // With raw (30, 8), y held and a snap offset of (2, 0), this gives (2, -8), and Qt's move then
    // travels (32, 0).
    return travel + offset - raw;
}

void FrameAids::end()
{
    m_started = false;
    m_guides.hide();
    m_lines.reset();
}

EditReadout FrameAids::readout(const QRectF &frame) const
{
    const QTransform t = m_group->sceneTransform();
    EditReadout readout;
    readout.pos = t.map(frame.topLeft());
    // Edge lengths are measured after mapping, so a turn does not swell the size as a bounding
    // rectangle would.
    readout.size = QSizeF(QLineF(readout.pos, t.map(frame.topRight())).length(),
                          QLineF(readout.pos, t.map(frame.bottomLeft())).length());
    readout.angle = Tessel::ExtractRotation(t);
    readout.delta = m_started ? readout.pos - m_startCorner : QPointF();
    return readout;
}

} // namespace gvdecor::detail
