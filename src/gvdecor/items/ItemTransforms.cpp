// SPDX-License-Identifier: MIT
#include "ItemTransforms_p.h"

#include <QGraphicsItem>
#include <QGraphicsTransform>
#include <QList>
#include <QMatrix4x4>

#include <cstring>

namespace gvdecor::detail {

namespace {

// Equal to the last bit, sign of zero included.
bool sameBits(const QTransform &a, const QTransform &b)
{
    const qreal ea[] = {a.m11(), a.m12(), a.m13(), a.m21(), a.m22(),
                        a.m23(), a.m31(), a.m32(), a.m33()};
    const qreal eb[] = {b.m11(), b.m12(), b.m13(), b.m21(), b.m22(),
                        b.m23(), b.m31(), b.m32(), b.m33()};
    return std::memcmp(ea, eb, sizeof ea) == 0;
}

// Cancels the item's rotation, scale and graphics transformations out of `t`, so that after
// setTransform(t) they are not applied twice on top of the absorbed parent change. A part that
// cannot be inverted stays in: an item collapsed by a zero scale keeps a finite transform.
QTransform withoutOwnProperties(QTransform t, const QGraphicsItem *item)
{
    const QTransform m = ItemTransforms::transformations(item);
    if (!m.isIdentity() && m.isInvertible())
        t *= m.inverted();
    const QPointF o = item->transformOriginPoint();
    const qreal scale = item->scale();
    t.translate(o.x(), o.y());
    t.rotate(-item->rotation());
    if (scale != 0)
        t.scale(1 / scale, 1 / scale);
    t.translate(-o.x(), -o.y());
    return t;
}

} // namespace

QTransform ItemTransforms::transformations(const QGraphicsItem *item)
{
    const QList<QGraphicsTransform *> transformations = item->transformations();
    if (transformations.isEmpty())
        return QTransform();
    QMatrix4x4 m;
    for (QGraphicsTransform *transformation : transformations)
        transformation->applyTo(&m);
    return m.toTransform();
}

QTransform ItemTransforms::ownProperties(const QPointF &origin, qreal rotation, qreal scale)
{
    QTransform t;
    t.translate(origin.x(), origin.y());
    t.rotate(rotation);
    t.scale(scale, scale);
    t.translate(-origin.x(), -origin.y());
    return t;
}

bool ItemTransforms::hasInvertibleProperties(const QGraphicsItem *item)
{
    return item->scale() != 0 && transformations(item).isInvertible();
}

void ItemTransforms::absorb(QGraphicsItem *item, QTransform toNewParent)
{
    const QPointF pos = item->pos();
    if (pos.x() != 0 || pos.y() != 0)
        toNewParent *= QTransform::fromTranslate(-pos.x(), -pos.y());
    const QTransform n = withoutOwnProperties(toNewParent, item);
    // Qt gives an item its transform data on every setTransform(), and from then on maps it
    // through the full matrix everywhere: keep an untransformed item untransformed.
    if (!sameBits(n, item->transform()))
        item->setTransform(n);
}

void ItemTransforms::placeInParent(QGraphicsItem *item, const QPointF &pos,
                                   const QTransform &transform, const QTransform &frameToParent)
{
    // Only the transform takes the frame's mapping, and the graphics transformations are taken
    // out of it again.
    const QTransform g = transformations(item);
    const QPointF parentPos = frameToParent.map(pos);
    QTransform t = transform * g * QTransform::fromTranslate(pos.x(), pos.y()) * frameToParent
        * QTransform::fromTranslate(-parentPos.x(), -parentPos.y());
    if (!g.isIdentity() && g.isInvertible())
        t *= g.inverted();
    item->setTransform(t);
    item->setPos(parentPos);
}

} // namespace gvdecor::detail
