// SPDX-License-Identifier: MIT
#ifndef GVDECOR_MEMBERMINIMUMS_P_H
#define GVDECOR_MEMBERMINIMUMS_P_H

// Private to the library; not installed.

#include <QList>
#include <QSizeF>
#include <QVector>

class GroupDecoration;
class QGraphicsItem;

namespace gvdecor::detail {

// The wrapped items that carry a minimum size of their own. Reading every item's data on each
// step of a drag would cost a second pass over the group, for what a drag does not change; the
// list is read once while the decoration keeps the same children, and again when it does not.
class MemberMinimums
{
public:
    struct Member
    {
        const QGraphicsItem *item;
        QSizeF minimum;
    };

    // The members with a minimum, read again unless the decoration's children are those read.
    const QVector<Member> &of(const GroupDecoration *group);
    // Forgets what was read, so that the next call reads the items' minimums afresh.
    void forget();

private:
    // Null until read, and again once forgotten.
    const GroupDecoration *m_group = nullptr;
    // Holding Qt's list keeps it shared: any change to the children detaches the decoration's
    // own, so a different buffer tells a change without a walk.
    QList<QGraphicsItem *> m_children;
    QVector<Member> m_members;
};

} // namespace gvdecor::detail

#endif
