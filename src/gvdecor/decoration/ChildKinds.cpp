// SPDX-License-Identifier: MIT
#include "ChildKinds_p.h"

#include "../items/ItemLife_p.h"

#include <QGraphicsItem>
#include <QGraphicsObject>

#include <algorithm>
#include <utility>

namespace gvdecor::detail {

// Sorts the handles' addresses for isAmong() and notes their classes, so that of() can keep those
// classes out of its cache of wrapped ones.
ChildKinds::ChildKinds(const QVector<const QGraphicsItem *> &handles)
{
    for (const QGraphicsItem *handle : handles) {
        m_handles.append(handle);
        m_handleTypes.append(&typeid(*handle));
    }
    std::sort(m_handles.begin(), m_handles.end());
}

ChildKinds::Kind ChildKinds::of(const QGraphicsItem *child)
{
    const std::type_info *type = &typeid(*child);
    for (const std::type_info *wrapped : std::as_const(m_wrappedTypes)) {
        if (type == wrapped)
            return Wrapped;
    }
    // Asked before the destructor check, so a handle being destroyed still counts as Handle.
    if (isHandle(child))
        return Handle;
    if (ItemLife::isBeingDestroyed(child))
        return Dying;
    // A host may wrap another decoration's handle: a class that our handles share is asked
    // about each time.
    for (const std::type_info *handle : std::as_const(m_handleTypes)) {
        if (*type == *handle)
            return Wrapped;
    }
    // Once the cache is full, children of further classes take the full path each time, with the
    // same answer.
    if (m_wrappedTypes.size() < WrappedTypesKept)
        m_wrappedTypes.append(type);
    return Wrapped;
}

bool ChildKinds::isHandle(const QGraphicsItem *item) const
{
    return isAmong(m_handles, item);
}

} // namespace gvdecor::detail
