// SPDX-License-Identifier: MIT
#ifndef GVDECOR_CHILDKINDS_P_H
#define GVDECOR_CHILDKINDS_P_H

// Private to the library; not installed.

#include <QVarLengthArray>
#include <QVector>

#include <typeinfo>

class QGraphicsItem;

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
    static bool isDying(const QGraphicsItem *item);

private:
    static constexpr int WrappedTypesKept = 4;

    QVarLengthArray<const QGraphicsItem *, 16> m_handles;
    QVarLengthArray<const std::type_info *, 16> m_handleTypes;
    QVarLengthArray<const std::type_info *, WrappedTypesKept> m_wrappedTypes;
};

#endif
