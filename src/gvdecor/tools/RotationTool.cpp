// SPDX-License-Identifier: MIT
#include <gvdecor/tools/RotationTool.h>

#include <gvdecor/decoration/GroupDecoration.h>
#include <gvdecor/handles/RotationHandle.h>
#include <gvdecor/tools/ToolEvent.h>
#include <gvdecor/transform/TransformHelpers.h>

#include "../handles/MagnetAngles_p.h"
#include "EditCheck_p.h"
#include "EditCursors_p.h"

#include <cmath>
#include <memory>
#include <utility>

using namespace gvdecor::detail;

// Turns a decoration about the centre of its items' rectangle, driven by drags of the handle, by
// step requests that arrive as events, and by setAngle(). All three end in setTargetAngle(), which
// changes the transform and emits angleChanged(); contentEdited() is emitted apart from it, after
// a finished drag or setAngle(). The handle and decoration pointers are null until setupGroup()
// runs, so settings made earlier wait in members and reach the handle through the apply methods.
RotationTool::RotationTool()
    : AbstractTool(nullptr)
{
}

RotationTool::RotationTool(QObject *parent)
    : AbstractTool(parent)
{
}

RotationTool::RotationTool(QObjectPrivate &dd, QObject *parent)
    : AbstractTool(dd, parent)
{
}

RotationTool::~RotationTool() = default;

void RotationTool::setupGroup(GroupDecoration *group)
{
    if (!group) {
        // A handle without a decoration would belong to no one.
        qWarning("RotationTool::setupGroup: no decoration to install on");
        return;
    }
    m_group = group;
    auto *handle = new RotationHandle(QRectF(-10, -20, 20, 20), group);
    m_handle = handle;
    applyMagnets();
    applyShiftStep();
    handle->setObjectName(QStringLiteral("rotation_handle"));

    QPointer<RotationTool> self(this);
    // The lambdas hold one check between them: begun at the grab, stepped before each turn, and
    // asked at the end whether there is an edit to report.
    const auto check = std::make_shared<EditCheck>();
    connect(handle, &RotationHandle::rotationChanged, group, [self, group, check](double diff) {
        if (!self)
            return;
        check->step(group);
        // The handle reports a difference, not an angle: with the decoration at 30 degrees, a diff
        // of 5 asks for 35.
        self->setTargetAngle(Tessel::ExtractRotation(group->transform()) + diff);
    });
    connect(handle, &AbstractHandle::grabbed, group, [check]() { check->begin(); });
    // A drag that the magnets held, or whose moves went elsewhere, turned nothing.
    const QPointer<GroupDecoration> guard(group);
    // Here the tool is the context, so the connection ends with it and needs no check of the tool;
    // the decoration is what may be gone, hence the guard.
    connect(handle, &RotationHandle::rotationFinished, this, [this, guard, check]() {
        if (guard && check->finish(guard))
            Q_EMIT contentEdited();
    });
    // Chained signals: one emit here, from a drag or setAngle(), also reaches the decoration's
    // listeners.
    connect(this, &RotationTool::contentEdited, group, &GroupDecoration::contentEdited);
    applyCursors(group->areEditCursorsEnabled());
}

bool RotationTool::event(QEvent *event)
{
    if (event->type() == ToolEvent::eventType() && m_group) {
        // The cast is valid only because the event type was compared first.
        const auto *notice = static_cast<ToolEvent *>(event);
        // Steps add to the present angle and are not rounded to multiples: one step of 15 from 20
        // degrees gives 35.
        switch (notice->kind()) {
        case ToolEvent::EditCursorsChanged:
            applyCursors(notice->enabled());
            break;
        case ToolEvent::RotationStepRequested:
            // The decoration ends a key's turns with its own contentEdited().
            setTargetAngle(Tessel::ExtractRotation(m_group->transform())
                           + notice->steps() * m_stepAngle);
            break;
        }
    }
    return AbstractTool::event(event);
}

void RotationTool::update(const QRectF &rect)
{
    if (!m_handle)
        return;
    // A handle that the host wrapped reports its move to a decoration whose slots may destroy
    // this tool or the handle.
    const QPointer<RotationTool> self(this);
    m_handle->setPos((rect.left() + rect.right()) * 0.5, rect.top());
    if (!self || !m_handle)
        return;
    // Read after setPos(), because mapFromParent() depends on the handle's position. For an
    // unturned handle on a 100 x 60 frame at the origin, the position is (50, 0) and the turning
    // point (0, 30).
    m_handle->setTransformOriginPoint(m_handle->mapFromParent(rect.center()));
}

QSet<AbstractHandle *> RotationTool::handles()
{
    QSet<AbstractHandle *> set;
    if (m_handle)
        set.insert(m_handle.data());
    return set;
}

void RotationTool::setStylingObject(StylingObject *stylingObject)
{
    AbstractTool::setStylingObject(stylingObject);
    if (m_handle)
        m_handle->setStylingObject(stylingObject);
}

double RotationTool::angle() const
{
    return m_group ? Tessel::ExtractRotation(m_group->transform()) : 0.0;
}

void RotationTool::setAngle(double angle)
{
    if (!std::isfinite(angle)) {
        // A NaN in the decoration's transform could never be turned back.
        qWarning("RotationTool::setAngle: ignoring a non-finite angle");
        return;
    }
    if (!m_group)
        return;
    // A host's slot may destroy this tool on the way.
    const QPointer<RotationTool> self(this);
    // The angle is not compared with the present one, so setting the same angle again still emits
    // both signals.
    setTargetAngle(angle);
    if (self)
        Q_EMIT contentEdited();
}

void RotationTool::setTargetAngle(double angle)
{
    // Drags and key steps come here without passing setAngle(), so its checks are repeated.
    if (!m_group || !std::isfinite(angle))
        return;
    const QPointF p = m_group->itemsRect().center();
    QTransform t = m_group->transform();
    // QTransform::translate() acts in local coordinates: the origin moves onto the frame centre,
    // the rotation is set there, and the second translate undoes the shift. Without the pair the
    // frame would swing about the decoration's own origin.
    t.translate(p.x(), p.y());
    t = Tessel::SetRotation(t, angle);
    t.translate(-p.x(), -p.y());
    // A host's geometryChanged() slot may destroy this tool.
    const QPointer<RotationTool> self(this);
    m_group->setGroupTransform(t);
    if (self)
        Q_EMIT angleChanged();
}

void RotationTool::setMagnets(const QList<double> &angles)
{
    // Built aside, so that a refused list leaves the present magnets untouched.
    QList<double> folded;
    folded.reserve(angles.size());
    for (double angle : angles) {
        if (!MagnetAngles::fold(&angle)) {
            qWarning("RotationTool::setMagnets: ignoring a list with a non-finite angle");
            return;
        }
        folded.append(angle);
    }
    m_magnets = folded;
    applyMagnets();
}

QList<double> RotationTool::magnets() const
{
    return m_magnets;
}

void RotationTool::setMagnetArea(double area)
{
    if (!std::isfinite(area)) {
        qWarning("RotationTool::setMagnetArea: ignoring a non-finite area");
        return;
    }
    m_magnetArea = area;
    applyMagnets();
}

double RotationTool::magnetArea() const
{
    return m_magnetArea;
}

void RotationTool::setStepAngle(double angle)
{
    if (!std::isfinite(angle) || angle <= 0 || angle > 360) {
        qWarning("RotationTool::setStepAngle: ignoring %g, the step must lie in (0, 360]", angle);
        return;
    }
    m_stepAngle = angle;
    applyShiftStep();
}

double RotationTool::stepAngle() const
{
    return m_stepAngle;
}

void RotationTool::setShiftStepEnabled(bool enabled)
{
    m_shiftStepEnabled = enabled;
    applyShiftStep();
}

bool RotationTool::isShiftStepEnabled() const
{
    return m_shiftStepEnabled;
}

void RotationTool::applyMagnets()
{
    if (!m_handle)
        return;
    // Cleared first, or each call would add the list to the magnets already there.
    m_handle->clearMagnets();
    for (double magnet : std::as_const(m_magnets))
        m_handle->addMagnet(magnet);
    m_handle->setMagnetArea(m_magnetArea);
}

void RotationTool::applyCursors(bool enabled)
{
    // The flag starts false, so a first setup with edit cursors off leaves the handle's own
    // cursors alone.
    if (!m_handle || enabled == m_cursorsShown)
        return;
    m_cursorsShown = enabled;
    if (enabled) {
        const QCursor turning = EditCursors::rotationCursor();
        m_handle->setCursors(turning, turning);
    } else {
        m_handle->setCursors(Qt::OpenHandCursor, Qt::ClosedHandCursor);
    }
}

void RotationTool::applyShiftStep()
{
    // Zero stands for a switched-off step; setStepAngle() refuses it, so it cannot be mistaken for
    // a stored step.
    if (m_handle)
        m_handle->setShiftStep(m_shiftStepEnabled ? m_stepAngle : 0.0);
}
