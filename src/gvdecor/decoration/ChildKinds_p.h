// SPDX-License-Identifier: MIT
#ifndef GVDECOR_CHILDKINDS_P_H
#define GVDECOR_CHILDKINDS_P_H

// Private to the library; not installed.

#include <QVarLengthArray>
#include <QVector>

#include <algorithm>
#include <typeinfo>

class QGraphicsItem;

namespace gvdecor::detail {

// Tells a decoration's children apart: its own handles, items in their destructors, and the
// wrapped items. Most children share a few classes; a child of a class already seen among the
// wrapped items, and shared by no handle, is told apart by one comparison.
class ChildKinds
{
public:
    enum Kind { Wrapped, Handle, Dying };

    explicit ChildKinds(const QVector<const QGraphicsItem *> &handles);

    Kind of(const QGraphicsItem *child);
    bool isHandle(const QGraphicsItem *item) const;
    // Whether `item` is among `sorted`, addresses in ascending order: most items lie outside
    // its ends and are told apart at once.
    template<typename Sorted>
    static bool isAmong(const Sorted &sorted, const QGraphicsItem *item)
    {
        if (sorted.isEmpty() || item < sorted.first() || item > sorted.last())
            return false;
        return std::binary_search(sorted.cbegin(), sorted.cend(), item);
    }

private:
    static constexpr int WrappedTypesKept = 4;

    QVarLengthArray<const QGraphicsItem *, 16> m_handles;
    QVarLengthArray<const std::type_info *, 16> m_handleTypes;
    QVarLengthArray<const std::type_info *, WrappedTypesKept> m_wrappedTypes;
};

} // namespace gvdecor::detail

#endif
