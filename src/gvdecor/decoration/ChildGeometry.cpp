// SPDX-License-Identifier: MIT
#include "ChildGeometry_p.h"

#include "../items/ItemLife_p.h"

#include <QGraphicsItem>
#include <QGraphicsObject>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <utility>

namespace gvdecor::detail {

namespace {

bool isNegativeZero(qreal value)
{
    return value == 0 && std::signbit(value);
}

// Qt unites a child's rectangle untranslated when the child has no position and no transform
// data, and through an identity map otherwise; the two differ only in the sign of a zero.
bool mayDifferInSign(const QRectF &bounds)
{
    return isNegativeZero(bounds.x()) || isNegativeZero(bounds.y());
}

// Qt widens the bounding rectangles of items under a graphics effect by the effect's margins.
bool underEffect(const QGraphicsItem *item)
{
    for (; item; item = item->parentItem()) {
        if (item->graphicsEffect())
            return true;
    }
    return false;
}

// QRectF::operator|, step for step, so that the compiler keeps the union in registers.
inline QRectF united(const QRectF &a, const QRectF &b)
{
    if (a.width() == 0. && a.height() == 0.)
        return b;
    if (b.width() == 0. && b.height() == 0.)
        return a;
    qreal left = a.x();
    qreal right = a.x();
    if (a.width() < 0)
        left += a.width();
    else
        right += a.width();
    if (b.width() < 0) {
        left = qMin(left, b.x() + b.width());
        right = qMax(right, b.x());
    } else {
        left = qMin(left, b.x());
        right = qMax(right, b.x() + b.width());
    }
    qreal top = a.y();
    qreal bottom = a.y();
    if (a.height() < 0)
        top += a.height();
    else
        bottom += a.height();
    if (b.height() < 0) {
        top = qMin(top, b.y() + b.height());
        bottom = qMax(bottom, b.y());
    } else {
        top = qMin(top, b.y());
        bottom = qMax(bottom, b.y() + b.height());
    }
    return QRectF(left, top, right - left, bottom - top);
}

} // namespace

QRectF ChildGeometry::descendantsRect(const QList<QGraphicsItem *> &children,
                                      const QTransform &toAncestor) const
{
    QRectF rect;
    for (const QGraphicsItem *child : children) {
        // One in its destructor is passed over with all below it.
        if (ItemLife::isBeingDestroyed(child)) {
            m_dying = true;
            continue;
        }
        const QRectF bounds = child->boundingRect();
        QTransform toChildAncestor = child->itemTransform(child->parentItem());
        toChildAncestor *= toAncestor;
        rect |= toChildAncestor.mapRect(bounds);
        if (child->graphicsEffect() || mayDifferInSign(bounds))
            m_exact = false;
        const QList<QGraphicsItem *> grandchildren = child->childItems();
        if (!grandchildren.isEmpty())
            rect |= descendantsRect(grandchildren, toChildAncestor);
    }
    return rect;
}

ChildGeometry::ChildGeometry(const QGraphicsItem *parent,
                             const QVector<const QGraphicsItem *> &handles, Scope scope)
    : m_parent(parent)
    , m_children(parent->childItems())
    , m_kinds(handles)
{
    if (scope == FrameAndBounds)
        m_exact = !underEffect(parent);
    for (const QGraphicsItem *child : std::as_const(m_children)) {
        const ChildKinds::Kind kind = m_kinds.of(child);
        if (kind == ChildKinds::Handle) {
            if (scope == FrameAndBounds)
                m_tail.append({child, QRectF()});
            m_inTail = true;
            continue;
        }
        // One in its destructor is on its way out: neither framed nor measured.
        if (kind == ChildKinds::Dying) {
            m_dying = true;
            continue;
        }
        const QRectF bounds = child->boundingRect();
        // The same map as Qt's bounding rectangles use, and much cheaper than itemTransform().
        const QRectF rect = child->mapRectToParent(bounds);
        m_frame = united(m_frame, rect);
        if (scope == FrameAndBounds)
            addSubtree(child, bounds, rect);
    }
}

QRectF ChildGeometry::childrenRect() const
{
    QRectF result = m_head;
    for (const Part &part : m_tail) {
        if (!part.handle) {
            result |= part.rect;
            continue;
        }
        if (ItemLife::isBeingDestroyed(part.handle)) {
            m_dying = true;
            continue;
        }
        const QRectF bounds = part.handle->boundingRect();
        result |= part.handle->mapRectToParent(bounds);
        m_exact = m_exact && !part.handle->graphicsEffect() && !mayDifferInSign(bounds);
        const QList<QGraphicsItem *> children = part.handle->childItems();
        if (!children.isEmpty())
            result |= descendantsRect(children, part.handle->itemTransform(m_parent));
    }
    return result;
}

void ChildGeometry::addSubtree(const QGraphicsItem *child, const QRectF &bounds, const QRectF &rect)
{
    if (child->graphicsEffect() || mayDifferInSign(bounds))
        m_exact = false;
    const QList<QGraphicsItem *> children = child->childItems();
    // While the share so far is the frame's own sequence of rectangles, it is the frame.
    if (m_headIsFrame && !m_inTail)
        m_head = m_frame;
    else
        addBounds(rect);
    if (!children.isEmpty()) {
        m_headIsFrame = false;
        addBounds(descendantsRect(children, child->itemTransform(m_parent)));
    }
}

void ChildGeometry::addBounds(const QRectF &rect)
{
    if (m_inTail)
        m_tail.append({nullptr, rect});
    else
        m_head |= rect;
}

} // namespace gvdecor::detail
