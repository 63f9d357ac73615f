// SPDX-License-Identifier: MIT
#ifndef GVDECOR_ITEMDATAKEYS_P_H
#define GVDECOR_ITEMDATAKEYS_P_H

// Private to the library; not installed.

namespace gvdecor::detail {

// The QGraphicsItem::data() keys the library reserves on host items, listed once so that no
// two uses can take the same key. The public headers name each where hosts need it, and the
// sources check those against this list.
class ItemDataKeys
{
public:
    enum Key : int {
        // ScaleTool::MinimumSizeKey: an item's own minimum size.
        MinimumSize = 0x67760001,
        // GroupEditCommand::ItemIdentityKey: the number that tells an edited plain item from a
        // later one at its address.
        ItemIdentity = 0x67760002,
        // SnapSettings::IgnoredKey: an item that snapping passes over.
        SnapIgnored = 0x67760003,
    };
};

} // namespace gvdecor::detail

#endif
