// SPDX-License-Identifier: MIT
#include "GroupTestUtils.h"

#include <gvdecor/decoration/GroupDecoration.h>

#include <QtMath>

#include <cmath>

// Compares, prints and looks up decoration geometry for the tests, and builds the scene they run
// on. GroupScene puts a decoration at the top level and adds sized items beside it; wrapping them
// is left to the test. The comparison and finiteness helpers reject NaN, so a broken matrix or
// rectangle cannot pass as equal.
bool fuzzyEqual(const QTransform &a, const QTransform &b, qreal eps)
{
    const qreal ea[] = {a.m11(), a.m12(), a.m13(), a.m21(), a.m22(),
                        a.m23(), a.m31(), a.m32(), a.m33()};
    const qreal eb[] = {b.m11(), b.m12(), b.m13(), b.m21(), b.m22(),
                        b.m23(), b.m31(), b.m32(), b.m33()};
    for (int i = 0; i < 9; ++i) {
        // The negated `<=` also fails on NaN, which a plain `>` would let through. Two equal
        // infinities differ by NaN and so count as unequal too.
        if (!(qAbs(ea[i] - eb[i]) <= eps))
            return false;
    }
    return true;
}

bool fuzzyEqual(const QRectF &a, const QRectF &b, qreal eps)
{
    return qAbs(a.left() - b.left()) <= eps && qAbs(a.top() - b.top()) <= eps
        && qAbs(a.right() - b.right()) <= eps && qAbs(a.bottom() - b.bottom()) <= eps;
}

QString describe(const QTransform &t)
{
    return QStringLiteral("[%1 %2 %3; %4 %5 %6; %7 %8 %9]")
        .arg(t.m11())
        .arg(t.m12())
        .arg(t.m13())
        .arg(t.m21())
        .arg(t.m22())
        .arg(t.m23())
        .arg(t.m31())
        .arg(t.m32())
        .arg(t.m33());
}

GroupScene::GroupScene(const QPointF &decorationPos)
    : decoration(new GroupDecoration)
{
    // The scene takes ownership, so the raw pointer is valid for as long as the struct lives.
    scene.addItem(decoration);
    decoration->setPos(decorationPos);
}

SizedObject *GroupScene::addObject(const QPointF &pos, const QSizeF &size)
{
    auto *item = new SizedObject(size);
    scene.addItem(item);
    item->setPos(pos);
    return item;
}

NoisyObject::~NoisyObject()
{
    // The SizedObject and QGraphicsItem parts still exist here, so receivers can still call into
    // the item.
    Q_EMIT geometryChanged();
    setX(x() + 1);
}

bool isFinite(const QTransform &t)
{
    const qreal entries[] = {t.m11(), t.m12(), t.m13(), t.m21(), t.m22(),
                             t.m23(), t.m31(), t.m32(), t.m33()};
    for (qreal entry : entries) {
        if (!std::isfinite(entry))
            return false;
    }
    return true;
}

bool isFinite(const QRectF &r)
{
    return std::isfinite(r.x()) && std::isfinite(r.y()) && std::isfinite(r.width())
        && std::isfinite(r.height());
}

QGraphicsObject *childNamed(GroupDecoration *group, const QString &name)
{
    // Searches direct children only and returns the first match; plain items without a QObject
    // have no name and are skipped.
    for (QGraphicsItem *child : group->childItems()) {
        QGraphicsObject *object = child->toGraphicsObject();
        if (object && object->objectName() == name)
            return object;
    }
    return nullptr;
}
