// SPDX-License-Identifier: MIT
#include "EditCheck_p.h"

#include <gvdecor/decoration/GroupDecoration.h>

namespace gvdecor::detail {

// Snapshots the decoration's and its items' scene transforms and bounding rectangles before the
// first step of a drag and compares them at its end. The lists compare in order and by length, so
// an item added or removed meanwhile counts as a change too.
bool EditCheck::State::operator==(const State &other) const
{
    return group == other.group && items == other.items && bounds == other.bounds;
}

EditCheck::State EditCheck::stateOf(const GroupDecoration *group)
{
    State state;
    state.group = group->sceneTransform();
    const QList<QGraphicsItem *> items = group->items();
    state.items.reserve(items.size());
    state.bounds.reserve(items.size());
    for (const QGraphicsItem *item : items) {
        state.items.append(item->sceneTransform());
        state.bounds.append(item->boundingRect());
    }
    return state;
}

void EditCheck::begin()
{
    m_dragging = false;
}

void EditCheck::step(const GroupDecoration *group)
{
    if (m_dragging)
        return;
    m_before = stateOf(group);
    m_dragging = true;
}

bool EditCheck::finish(const GroupDecoration *group)
{
    // Without a step there is no snapshot from this drag to compare with.
    if (!m_dragging)
        return false;
    m_dragging = false;
    return !(stateOf(group) == m_before);
}

} // namespace gvdecor::detail
