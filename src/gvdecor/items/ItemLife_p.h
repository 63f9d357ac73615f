// SPDX-License-Identifier: MIT
#ifndef GVDECOR_ITEMLIFE_P_H
#define GVDECOR_ITEMLIFE_P_H

// Private to the library; not installed.

class QGraphicsItem;

namespace gvdecor::detail {

// Whether a host item is inside its destructor, where its own virtuals are gone.
class ItemLife
{
public:
    static bool isBeingDestroyed(const QGraphicsItem *item);
};

} // namespace gvdecor::detail

#endif
