// SPDX-License-Identifier: MIT
#ifndef GVDECOR_CHILDGEOMETRY_P_H
#define GVDECOR_CHILDGEOMETRY_P_H

// Private to the library; not installed.

#include "ChildKinds_p.h"

#include <QList>
#include <QRectF>
#include <QVarLengthArray>
#include <QVector>

class QGraphicsItem;
class QTransform;

namespace gvdecor::detail {

// Measures a decoration's children in one walk: the frame (the union of the wrapped items' own
// bounding rectangles) and, unless only the frame is asked for, the wrapped items' share of
// childrenBoundingRect(). The handles' share is measured later, once their tools have placed
// them. Qt's arithmetic and order are followed so that the result equals childrenBoundingRect()
// to the last bit; where that cannot be vouched for, isExact() is false and the caller asks Qt.
class ChildGeometry
{
public:
    enum Scope { FrameOnly, FrameAndBounds };

    ChildGeometry(const QGraphicsItem *parent, const QVector<const QGraphicsItem *> &handles,
                  Scope scope);

    QRectF frame() const { return m_frame; }
    // childrenBoundingRect(), with the handles where they are now.
    QRectF childrenRect() const;
    bool isExact() const { return m_exact; }
    // Whether an item in its destructor was passed over; Qt's own childrenBoundingRect() would
    // call its boundingRect().
    bool hasDying() const { return m_dying; }
    // The children as walked, in stacking order.
    const QList<QGraphicsItem *> &children() const { return m_children; }

private:
    // A share of the bounding rectangle that comes after the first handle in Qt's order: a rect
    // measured in the walk, or a handle to be measured at the end.
    struct Part
    {
        const QGraphicsItem *handle;
        QRectF rect;
    };

    // The union of the rectangles of `children` and their descendants, mapped by `toAncestor`
    // after their own transforms. Qt unites each child's rectangle and then that of its
    // descendants, which it unites apart first: the order decides the last bits.
    QRectF descendantsRect(const QList<QGraphicsItem *> &children,
                           const QTransform &toAncestor) const;
    // A wrapped item's own rectangle, then the union of its descendants'.
    void addSubtree(const QGraphicsItem *child, const QRectF &bounds, const QRectF &rect);
    void addBounds(const QRectF &rect);

    const QGraphicsItem *m_parent;
    QList<QGraphicsItem *> m_children;
    ChildKinds m_kinds;
    QRectF m_frame;
    QRectF m_head;
    QVector<Part> m_tail;
    bool m_inTail = false;
    bool m_headIsFrame = true;
    mutable bool m_exact = true;
    mutable bool m_dying = false;
};

} // namespace gvdecor::detail

#endif
