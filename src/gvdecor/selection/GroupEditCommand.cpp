// SPDX-License-Identifier: MIT
#include <gvdecor/selection/GroupEditCommand.h>

#include <gvdecor/selection/EditRecorder_p.h>
#include <gvdecor/selection/GroupState_p.h>
#include <gvdecor/selection/SelectionDecoratorPrivate_p.h>
#include <gvdecor/selection/SelectionGroup_p.h>
#include <gvdecor/transform/TransformHelpers.h>

#include "../items/ItemDataKeys_p.h"
#include "../items/ItemTransforms_p.h"

#include <QCoreApplication>

#include <algorithm>
#include <cmath>

using gvdecor::detail::EditRecorder;
using gvdecor::detail::GroupState;

static_assert(GroupEditCommand::ItemIdentityKey == gvdecor::detail::ItemDataKeys::ItemIdentity,
              "the public key is the one the library reserves");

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

// Where the member shows in the frame's parent, leaving its graphics transformations aside.
QTransform placement(const GroupState &state, const GroupState::Member &member)
{
    using gvdecor::detail::ItemTransforms;
    return ItemTransforms::ownProperties(member.origin, member.rotation, member.scale)
        * member.transform * QTransform::fromTranslate(member.pos.x(), member.pos.y())
        * state.frameTransform * QTransform::fromTranslate(state.framePos.x(), state.framePos.y());
}

// What the user did, read from where the items show: a new size or scale is a resize, a new
// angle a rotation, anything else a move. The split between frame and items does not count.
QString editName(const GroupState &before, const GroupState &after)
{
    bool resized = false;
    bool rotated = false;
    const int count = std::min(before.members.size(), after.members.size());
    for (int i = 0; i < count; ++i) {
        const QTransform b = placement(before, before.members.at(i));
        const QTransform a = placement(after, after.members.at(i));
        resized =
            resized || before.members.at(i).size != after.members.at(i).size || !sameScales(b, a);
        rotated = rotated || !sameAngle(b, a);
    }
    if (resized)
        return QCoreApplication::translate("GroupEditCommand", "Resize");
    if (rotated)
        return QCoreApplication::translate("GroupEditCommand", "Rotate");
    return QCoreApplication::translate("GroupEditCommand", "Move");
}

} // namespace

GroupEditCommand::GroupEditCommand(EditRecorder *recorder, const GroupState &before,
                                   const GroupState &after, QUndoCommand *parent)
    : QUndoCommand(editName(before, after), parent)
    , m_recorder(recorder)
    , m_before(new GroupState(before))
    , m_after(new GroupState(after))
{
}

GroupEditCommand::~GroupEditCommand() = default;

void GroupEditCommand::undo()
{
    // With all its items gone the step does nothing: the stack drops it.
    if (items().isEmpty()) {
        setObsolete(true);
        return;
    }
    apply(*m_before);
    m_done = false;
}

void GroupEditCommand::redo()
{
    // QUndoStack::push() calls this once when the edit has already happened.
    if (m_done)
        return;
    if (items().isEmpty()) {
        setObsolete(true);
        return;
    }
    apply(*m_after);
    m_done = true;
}

QList<QGraphicsItem *> GroupEditCommand::items() const
{
    return m_after->liveItems(m_recorder ? m_recorder->decoration() : nullptr);
}

void GroupEditCommand::apply(const GroupState &state)
{
    gvdecor::detail::EditRecorder *recorder = m_recorder;
    if (!recorder) {
        // The host replaced the decorator; a new one may wrap the items by now, and only it
        // can put them back inside its decoration.
        for (QGraphicsItem *item : state.liveItems()) {
            QGraphicsObject *parent =
                item->parentItem() ? item->parentItem()->toGraphicsObject() : nullptr;
            const auto *group = qobject_cast<gvdecor::detail::SelectionGroup *>(parent);
            if (group && group->decorator()) {
                recorder = &group->decorator()->recorder;
                break;
            }
        }
    }
    if (recorder)
        recorder->restoreState(state);
    else
        state.applyReleased();
}
