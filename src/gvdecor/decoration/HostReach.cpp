// SPDX-License-Identifier: MIT
#include "HostReach_p.h"

#include <gvdecor/decoration/GroupDecoration.h>

#include <QMetaObject>

namespace gvdecor::detail {

namespace {

// Whether a slot listens to the signal of the object. QObject keeps the question protected; a
// pointer to the member, named through a class that makes it public, asks it of any object.
bool isConnected(const QObject *object, const QMetaMethod &signal)
{
    struct Peek : QObject
    {
        using QObject::isSignalConnected;
    };
    const auto isSignalConnected = &Peek::isSignalConnected;
    return (object->*isSignalConnected)(signal);
}

const QMetaMethod &childrenChanged()
{
    static const QMetaMethod signal = QMetaMethod::fromSignal(&QGraphicsObject::childrenChanged);
    return signal;
}

} // namespace

bool HostReach::mayReachHost(QGraphicsItem *item, const GroupDecoration *adopter)
{
    const QGraphicsObject *object = item->toGraphicsObject();
    if (object) {
        for (const QMetaMethod &signal : signalsOf(object->metaObject())) {
            if (isConnected(object, signal))
                return true;
        }
    }
    const QGraphicsItem *oldParent = item->parentItem();
    const QGraphicsObject *oldParentObject = oldParent ? oldParent->toGraphicsObject() : nullptr;
    if (oldParentObject && isConnected(oldParentObject, childrenChanged()))
        return true;
    return isConnected(adopter, childrenChanged());
}

const QVector<QMetaMethod> &HostReach::signalsOf(const QMetaObject *meta)
{
    if (meta != m_class) {
        m_class = meta;
        m_signals.clear();
        for (int i = 0; i < meta->methodCount(); ++i) {
            const QMetaMethod method = meta->method(i);
            if (method.methodType() == QMetaMethod::Signal)
                m_signals.append(method);
        }
    }
    return m_signals;
}

} // namespace gvdecor::detail
