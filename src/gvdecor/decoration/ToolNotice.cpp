// SPDX-License-Identifier: MIT
#include "ToolNotice_p.h"

#include <gvdecor/decoration/GroupDecoration.h>
#include <gvdecor/tools/AbstractTool.h>

#include <QCoreApplication>
#include <QPointer>

namespace gvdecor::detail {

// Delivers the event synchronously over a guarded copy of the tool list, so that a handler
// deleting a later tool only makes the loop skip it.
bool ToolNotice::send(GroupDecoration *group, ToolEvent::Kind kind, int value)
{
    // A tool's handler may destroy other tools or the decoration.
    const QPointer<GroupDecoration> self(group);
    QList<QPointer<AbstractTool>> tools;
    for (AbstractTool *tool : group->tools())
        tools.append(tool);
    for (const QPointer<AbstractTool> &tool : std::as_const(tools)) {
        if (tool) {
            // A new event for each tool: what one handler does to it does not reach the next.
            ToolEvent event(kind, value);
            QCoreApplication::sendEvent(tool, &event);
        }
        if (!self)
            return false;
    }
    return true;
}

} // namespace gvdecor::detail
