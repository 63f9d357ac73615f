// SPDX-License-Identifier: MIT
#ifndef GVDECOR_TOOLNOTICE_P_H
#define GVDECOR_TOOLNOTICE_P_H

// Private to the library; not installed.

#include <gvdecor/tools/ToolEvent.h>

class GroupDecoration;

namespace gvdecor::detail {

// Sends one ToolEvent to every live tool of a decoration, in installation order.
class ToolNotice
{
public:
    // False when a tool's handler destroyed the decoration.
    static bool send(GroupDecoration *group, ToolEvent::Kind kind, int value);
};

} // namespace gvdecor::detail

#endif
