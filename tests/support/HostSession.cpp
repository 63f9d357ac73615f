// SPDX-License-Identifier: MIT
#include "HostSession.h"

#include "Geometry.h"
#include "SceneMouse.h"

#include <gvdecor/decoration/GroupDecoration.h>
#include <gvdecor/handles/AbstractHandle.h>

#include <cstdio>
#include <cstdlib>

// Keeps the books of a random session. Created items are remembered by pointer, and one static
// set, shared by all sessions, tells which of them still live, so a deleted item is recognised
// without being touched. Operations go into a bounded history that is printed when a broken
// invariant ends the process.
QSet<const QGraphicsItem *> &HostSession::liveItems()
{
    static QSet<const QGraphicsItem *> items;
    return items;
}

HostSession::HostSession(std::unique_ptr<SessionChoices> choices, int historyLength, bool trace)
    : m_choices(std::move(choices))
    , m_historyLength(historyLength)
    , m_trace(trace)
{
}

// Defined here, where `SceneMouse` is a complete type, as the `unique_ptr` member needs to delete
// it; the header only declares the class.
HostSession::~HostSession() = default;

void HostSession::note(const QString &op)
{
    if (m_trace)
        std::fprintf(stderr, "gvdecor session: %s\n", qPrintable(op));
    m_history << op;
    // One entry comes in per call, so dropping one is enough: with a length of 3, the fourth note
    // pushes out the first.
    if (m_history.size() > m_historyLength)
        m_history.removeFirst();
}

QList<QGraphicsItem *> HostSession::live() const
{
    QList<QGraphicsItem *> result;
    for (QGraphicsItem *item : m_created) {
        // Only the address is looked up; the pointer may belong to a deleted item and must not be
        // dereferenced before this test.
        if (liveItems().contains(item))
            result << item;
    }
    return result;
}

int HostSession::indexOf(const QGraphicsItem *item) const
{
    // The cast only lets the address be compared with the list's non-const pointers. An item not
    // made by the session gives -1.
    return m_created.indexOf(const_cast<QGraphicsItem *>(item));
}

void HostSession::setScene(QGraphicsScene *scene)
{
    // Replaces the mouse of any earlier scene. Until the first call there is none, and `mouse()`
    // would dereference null.
    m_mouse.reset(new SceneMouse(scene));
}

QList<AbstractHandle *> HostSession::handlesOf(const GroupDecoration *decoration)
{
    QList<AbstractHandle *> handles;
    for (QGraphicsItem *child : decoration->childItems()) {
        // The cast gives null both for children that are no graphics objects and for objects of
        // other classes.
        if (auto *handle = dynamic_cast<AbstractHandle *>(child->toGraphicsObject()))
            handles << handle;
    }
    return handles;
}

QString HostSession::decorationFault(GroupDecoration *decoration,
                                     const QList<AbstractHandle *> &handles) const
{
    if (!isFinite(decoration->transform()))
        return QStringLiteral("decoration transform %1").arg(describe(decoration->transform()));
    if (!isFinite(decoration->boundingRect()))
        return QStringLiteral("decoration bounding rectangle not finite");
    if (!isFinite(decoration->pos()))
        return QStringLiteral("decoration position not finite");
    // Fetched once and used twice: for the members' transforms and for the search for handles
    // among them.
    const QList<QGraphicsItem *> items = decoration->items();
    for (QGraphicsItem *item : items) {
        if (!isFinite(item->sceneTransform()))
            return QStringLiteral("wrapped item %1 scene transform %2")
                .arg(indexOf(item))
                .arg(describe(item->sceneTransform()));
    }
    for (AbstractHandle *handle : handles) {
        if (items.contains(handle))
            return QStringLiteral("items() lists the handle %1").arg(handle->objectName());
        if (!isFinite(handle->pos()) || !isFinite(handle->sceneTransform()))
            return QStringLiteral("the geometry of the handle %1 is not finite")
                .arg(handle->objectName());
    }
    // Reached only when every check has held; callers can tell by the empty string.
    return QString();
}

void HostSession::abortOnBrokenInvariant(const QString &why) const
{
    std::fprintf(stderr, "gvdecor fuzz: invariant broken: %s\nlast operations:\n  %s\n",
                 qPrintable(why), qPrintable(history()));
    std::abort();
}
