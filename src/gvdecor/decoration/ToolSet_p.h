// SPDX-License-Identifier: MIT
#ifndef GVDECOR_TOOLSET_P_H
#define GVDECOR_TOOLSET_P_H

// Private to the library; not installed.

#include <QList>
#include <QPointer>
#include <QVector>

#include <functional>

class AbstractHandle;
class AbstractTool;
class GroupDecoration;
class QGraphicsItem;

namespace gvdecor::detail {

// The tools a decoration installed, once, and the handles they made: which of its children
// are its own rather than wrapped.
class ToolSet
{
public:
    // Once: sets each tool up for `group` and registers the handles it made, each of which
    // `handleAdded` hears of. False when a tool destroyed the group meanwhile.
    bool install(GroupDecoration *group, const QList<AbstractTool *> &tools,
                 const std::function<void(AbstractHandle *)> &handleAdded);

    // Guarded: the host may delete a tool or a handle.
    const QList<QPointer<AbstractTool>> &tools() const { return m_tools; }
    const QVector<QPointer<AbstractHandle>> &handles() const { return m_handles; }
    QList<AbstractTool *> liveTools() const;
    QVector<const QGraphicsItem *> liveHandles() const;
    bool isOwnHandle(const QGraphicsItem *item) const;

private:
    QList<QPointer<AbstractTool>> m_tools;
    QVector<QPointer<AbstractHandle>> m_handles;
    // Theirs, alive or not, sorted: an item elsewhere is none of them.
    QVector<const QGraphicsItem *> m_handleAddresses;
};

} // namespace gvdecor::detail

#endif
