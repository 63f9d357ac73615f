// SPDX-License-Identifier: MIT
#ifndef GVDECOR_MEMBERRESIZE_P_H
#define GVDECOR_MEMBERRESIZE_P_H

// Private to the library; not installed.

#include <QSizeF>
#include <QTransform>

class GroupDecoration;
class QGraphicsItem;

namespace gvdecor::detail {

// A resize step that gives each member of a decoration a new size of its own, instead of
// scaling the decoration: text, pens and handles keep their size on screen.
class MemberResize
{
public:
    // Applies the scale `step` (in the decoration's coordinates) to the members: one that
    // stands upright in the decoration and can take a size gets the scaled bounding rectangle;
    // any other moves so that its centre follows the step. One update cycle follows.
    static void apply(GroupDecoration *group, const QTransform &step);

    // Whether the item can take a new size: as ItemSize tells for an object, or an outline of
    // one of Qt's shape items.
    static bool canResize(const QGraphicsItem *item);

private:
    // Gives the item this bounding size in its own coordinates; false when it cannot.
    static bool resize(QGraphicsItem *item, const QSizeF &bounds);
};

} // namespace gvdecor::detail

#endif
