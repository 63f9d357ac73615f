// SPDX-License-Identifier: MIT
#ifndef GVDECOR_HOSTREACH_P_H
#define GVDECOR_HOSTREACH_P_H

// Private to the library; not installed.

#include <QMetaMethod>
#include <QVector>

class GroupDecoration;
class QGraphicsItem;
struct QMetaObject;

namespace gvdecor::detail {

// Whether adopting an item can reach a host slot: through its own announcements of the move
// and the new parent, or the childrenChanged() of its old parent or of the adopter. Looking
// up a class's signals costs more than asking about them; a list's items mostly share a few
// classes.
class HostReach
{
public:
    bool mayReachHost(QGraphicsItem *item, const GroupDecoration *adopter);

private:
    const QVector<QMetaMethod> &signalsOf(const QMetaObject *meta);

    const QMetaObject *m_class = nullptr;
    QVector<QMetaMethod> m_signals;
};

} // namespace gvdecor::detail

#endif
