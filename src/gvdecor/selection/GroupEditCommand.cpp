// SPDX-License-Identifier: MIT
#include <gvdecor/selection/GroupEditCommand.h>

#include <gvdecor/selection/GroupState_p.h>
#include <gvdecor/selection/SelectionDecorator.h>
#include <gvdecor/transform/TransformHelpers.h>

#include <QCoreApplication>

#include <algorithm>
#include <cmath>

namespace {

bool sameScales(const QTransform &a, const QTransform &b)
{
    return qFuzzyCompare(std::hypot(a.m11(), a.m12()), std::hypot(b.m11(), b.m12()))
        && qFuzzyCompare(std::hypot(a.m21(), a.m22()), std::hypot(b.m21(), b.m22()));
}

bool sameAngle(const QTransform &a, const QTransform &b)
{
    return std::abs(Tessel::ExtractRotation(a) - Tessel::ExtractRotation(b)) < 1e-9;
}

// What the user did, read from the change: a new size or scale is a resize, a new angle a
// rotation, anything else a move.
QString editName(const GroupState &before, const GroupState &after)
{
    bool resized = !sameScales(before.frameTransform, after.frameTransform);
    bool rotated = !sameAngle(before.frameTransform, after.frameTransform);
    const int count = std::min(before.members.size(), after.members.size());
    for (int i = 0; i < count; ++i) {
        const GroupState::Member &b = before.members.at(i);
        const GroupState::Member &a = after.members.at(i);
        resized = resized || b.size != a.size || b.scale != a.scale
            || !sameScales(b.transform, a.transform);
        rotated = rotated || b.rotation != a.rotation || !sameAngle(b.transform, a.transform);
    }
    if (resized)
        return QCoreApplication::translate("GroupEditCommand", "Resize");
    if (rotated)
        return QCoreApplication::translate("GroupEditCommand", "Rotate");
    return QCoreApplication::translate("GroupEditCommand", "Move");
}

} // namespace

GroupEditCommand::GroupEditCommand(SelectionDecorator *decorator, const GroupState &before,
                                   const GroupState &after, QUndoCommand *parent)
    : QUndoCommand(editName(before, after), parent)
    , m_decorator(decorator)
    , m_before(new GroupState(before))
    , m_after(new GroupState(after))
{
}

GroupEditCommand::~GroupEditCommand() = default;

void GroupEditCommand::undo()
{
    apply(*m_before);
    m_done = false;
}

void GroupEditCommand::redo()
{
    // QUndoStack::push() calls this once when the edit has already happened.
    if (m_done)
        return;
    apply(*m_after);
    m_done = true;
}

QList<QGraphicsItem *> GroupEditCommand::items() const
{
    return m_after->liveItems();
}

void GroupEditCommand::apply(const GroupState &state)
{
    if (m_decorator)
        m_decorator->restoreState(state);
    else
        state.applyReleased();
}
