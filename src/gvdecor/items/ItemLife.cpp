// SPDX-License-Identifier: MIT
#include "ItemLife_p.h"

#include <QGraphicsItem>
#include <QGraphicsObject>

#include <typeinfo>

namespace gvdecor::detail {

bool ItemLife::isBeingDestroyed(const QGraphicsItem *item)
{
    // Both classes are abstract, so an item of exactly one of these dynamic types is in its
    // base destructors: its own virtuals are gone and boundingRect() would be a pure virtual
    // call.
    const std::type_info &type = typeid(*item);
    return type == typeid(QGraphicsItem) || type == typeid(QGraphicsObject);
}

} // namespace gvdecor::detail
