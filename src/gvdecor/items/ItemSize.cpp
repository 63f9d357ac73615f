// SPDX-License-Identifier: MIT
#include "ItemSize_p.h"

#include <QGraphicsObject>
#include <QMetaObject>
#include <QMetaProperty>

namespace gvdecor::detail {

namespace {

// Reads, changes and puts back an item's size through Qt's meta-object, so the item's class need
// not be known here. setterOf() picks the way in, the slot ahead of the property, and resize()
// follows it. restore() acts only when of() reads something else now, and hands a QSizeF on to
// resize().
QMetaProperty sizeProperty(const QGraphicsObject *object)
{
    const QMetaObject *meta = object->metaObject();
    const int index = meta->indexOfProperty("size");
    return index < 0 ? QMetaProperty() : meta->property(index);
}

bool hasSizeSlot(const QGraphicsObject *object)
{
    return object->metaObject()->indexOfSlot("setSize(QSizeF)") != -1;
}

} // namespace

ItemSize::Setter ItemSize::setterOf(const QGraphicsObject *object)
{
    if (!object)
        return None;
    if (hasSizeSlot(object))
        return Slot;
    const QMetaProperty property = sizeProperty(object);
    // An item without "size" gives an invalid property, which is not writable, so it ends here
    // too.
    if (!property.isWritable() || property.userType() != QMetaType::QSizeF)
        return None;
    return Property;
}

QVariant ItemSize::of(const QGraphicsObject *object)
{
    if (!object)
        return QVariant();
    const QMetaProperty property = sizeProperty(object);
    if (property.isReadable())
        return property.read(object);
    if (hasSizeSlot(object))
        return QVariant(object->boundingRect().size());
    return QVariant();
}

bool ItemSize::resize(QGraphicsObject *object, const QSizeF &size)
{
    switch (setterOf(object)) {
    case Slot:
        QMetaObject::invokeMethod(object, "setSize", Qt::AutoConnection, Q_ARG(QSizeF, size));
        // True says only that a setter exists, not that the item took this exact size.
        return true;
    case Property:
        object->setProperty("size", size);
        return true;
    case None:
        break;
    }
    return false;
}

void ItemSize::restore(QGraphicsObject *object, const QVariant &size)
{
    if (!size.isValid() || !object || of(object) == size)
        return;
    // A readable "size" of another type than QSizeF only its own property can take back.
    const QMetaProperty property = sizeProperty(object);
    // For a QSize property and no slot, setterOf() gives None, so resize() would change nothing.
    if (property.isWritable() && property.userType() != QMetaType::QSizeF) {
        property.write(object, size);
        return;
    }
    resize(object, size.toSizeF());
}

} // namespace gvdecor::detail
