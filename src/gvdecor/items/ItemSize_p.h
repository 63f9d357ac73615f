// SPDX-License-Identifier: MIT
#ifndef GVDECOR_ITEMSIZE_P_H
#define GVDECOR_ITEMSIZE_P_H

// Private to the library; not installed.

#include <QSizeF>
#include <QVariant>

class QGraphicsObject;

namespace gvdecor::detail {

// How a host item takes a new size and how it is read back: the library's one answer, so that
// whatever resizes an item can also put its size back. An item takes its size through a
// "setSize(QSizeF)" slot, or else a writable QSizeF "size" property, as QGraphicsWidget has.
class ItemSize
{
public:
    enum Setter { None, Slot, Property };

    static Setter setterOf(const QGraphicsObject *object);
    // Its readable "size" property; for an item that takes its size only through the slot, the
    // size of its bounding rectangle, which is what a resize hands it. Invalid for any other.
    static QVariant of(const QGraphicsObject *object);
    // False, and nothing asked, when the item takes no size.
    static bool resize(QGraphicsObject *object, const QSizeF &size);
    // Puts back what of() read, when it differs from what of() reads now.
    static void restore(QGraphicsObject *object, const QVariant &size);
};

} // namespace gvdecor::detail

#endif
