// SPDX-License-Identifier: MIT
#include "ToolSet_p.h"

#include "ChildKinds_p.h"

#include <gvdecor/decoration/GroupDecoration.h>
#include <gvdecor/handles/AbstractHandle.h>
#include <gvdecor/tools/AbstractTool.h>

#include <QSet>

#include <algorithm>

namespace gvdecor::detail {

// Sets the tools up one by one and keeps guarded pointers to them and their handles, plus a sorted
// list of handle addresses. That list lets isOwnHandle() turn down most items by a search before
// it walks the guards. Deleted tools and handles stay listed as null guards, which the live lists
// leave out.
bool ToolSet::install(GroupDecoration *group, const QList<AbstractTool *> &tools,
                      const std::function<void(AbstractHandle *)> &handleAdded)
{
    // Two tools may return the same handle; it is registered and announced once.
    QSet<AbstractHandle *> known;
    for (AbstractTool *tool : tools) {
        if (!tool) {
            qWarning("GroupDecoration::setTools: skipping a null tool");
            continue;
        }
        if (tool->m_decoration && tool->m_decoration != group) {
            qWarning("GroupDecoration::setTools: skipping a tool that another decoration "
                     "installed");
            continue;
        }
        tool->m_decoration = group;
        m_tools.append(tool);
        // A host's tool may do anything here, even delete the decoration or itself.
        const QPointer<GroupDecoration> self(group);
        const QPointer<AbstractTool> guard(tool);
        tool->setupGroup(group);
        if (!self)
            return false;
        // The tool deleted itself during its setup, so it cannot be asked for handles; the other
        // tools still get theirs.
        if (!guard)
            continue;
        const QSet<AbstractHandle *> handles = tool->handles();
        for (AbstractHandle *handle : handles) {
            if (!handle || known.contains(handle))
                continue;
            known.insert(handle);
            m_handles.append(handle);
            const QGraphicsItem *address = handle;
            // Inserting at the lower bound keeps the addresses sorted for the search: 20 goes
            // between 10 and 30.
            m_handleAddresses.insert(
                std::lower_bound(m_handleAddresses.begin(), m_handleAddresses.end(), address),
                address);
            handleAdded(handle);
        }
    }
    return true;
}

QList<AbstractTool *> ToolSet::liveTools() const
{
    QList<AbstractTool *> live;
    for (const QPointer<AbstractTool> &tool : m_tools) {
        if (tool)
            live.append(tool.data());
    }
    return live;
}

QVector<const QGraphicsItem *> ToolSet::liveHandles() const
{
    QVector<const QGraphicsItem *> handles;
    handles.reserve(m_handles.size());
    for (const QPointer<AbstractHandle> &handle : m_handles) {
        if (handle)
            handles.append(handle.data());
    }
    return handles;
}

bool ToolSet::isOwnHandle(const QGraphicsItem *item) const
{
    // Asked for every item adopted: most are told apart by their address alone.
    if (!ChildKinds::isAmong(m_handleAddresses, item))
        return false;
    // A matching address is not proof: a deleted handle's address stays listed and a new item may
    // be allocated there. Only a guard that still lives confirms it.
    for (const QPointer<AbstractHandle> &handle : m_handles) {
        if (handle && handle.data() == item)
            return true;
    }
    return false;
}

} // namespace gvdecor::detail
