// SPDX-License-Identifier: MIT
#include "MemberMinimums_p.h"

#include <gvdecor/decoration/GroupDecoration.h>
#include <gvdecor/tools/ScaleTool.h>

namespace gvdecor::detail {

// Caches the items' minimums for one decoration until its list of children changes. A minimum
// changed on an item meanwhile goes unnoticed until forget().
const QVector<MemberMinimums::Member> &MemberMinimums::of(const GroupDecoration *group)
{
    const QList<QGraphicsItem *> children = group->childItems();
    // Only constBegin() will do here: begin() on m_children could detach the shared buffer, and
    // the addresses would then differ.
    if (m_group == group && children.size() == m_children.size()
        && children.constBegin() == m_children.constBegin())
        return m_members;
    m_group = group;
    m_children = children;
    m_members.clear();
    const QList<QGraphicsItem *> items = group->items();
    for (const QGraphicsItem *item : items) {
        const QSizeF minimum = ScaleTool::itemMinimumSize(item);
        if (minimum != QSizeF(0, 0))
            m_members.append({item, minimum});
    }
    return m_members;
}

void MemberMinimums::forget()
{
    m_group = nullptr;
    m_children.clear();
    m_members.clear();
}

} // namespace gvdecor::detail
