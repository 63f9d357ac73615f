// SPDX-License-Identifier: MIT
#ifndef GVDECOR_TESTS_HOSTSESSION_H
#define GVDECOR_TESTS_HOSTSESSION_H

#include "SessionChoices.h"

#include <QList>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>

#include <memory>
#include <utility>

class AbstractHandle;
class GroupDecoration;
class QGraphicsItem;
class QGraphicsScene;
class SceneMouse;

// What every random host session stands on, be it seeded or fuzzed: where its choices come
// from, what it did last, the host items it made as they live and die, the mouse on its scene,
// and the invariants any decoration keeps whatever the host does. The sessions add their own
// operations and checks.
class HostSession
{
public:
    // Every host item made as a Tracked<...> while it lives, whoever deletes it.
    static QSet<const QGraphicsItem *> &liveItems();

    // A host item that is one of liveItems() from construction to destruction.
    template<typename Base>
    class Tracked : public Base
    {
    public:
        template<typename... Args>
        explicit Tracked(Args &&...args)
            : Base(std::forward<Args>(args)...)
        {
            liveItems().insert(this);
        }
        ~Tracked() override { liveItems().remove(this); }
    };

    virtual ~HostSession();
    Q_DISABLE_COPY(HostSession)

    // The last operations, oldest first, one a line.
    QString history() const { return m_history.join(QStringLiteral("\n  ")); }
    // For a fuzzer: prints the broken invariant and the last operations, and aborts.
    [[noreturn]] void abortOnBrokenInvariant(const QString &why) const;

protected:
    // Keeps the last `historyLength` operations; with `trace` also prints each as it starts.
    HostSession(std::unique_ptr<SessionChoices> choices, int historyLength, bool trace = false);

    SessionChoices &choices() { return *m_choices; }
    int pick(int n) { return m_choices->pick(n); }
    bool chance(int percent) { return m_choices->chance(percent); }
    template<typename T>
    T *anyOf(const QList<T *> &list)
    {
        return list.isEmpty() ? nullptr : list.at(pick(list.size()));
    }
    template<typename T>
    T *anyOf(const QList<QPointer<T>> &list)
    {
        QList<T *> live;
        for (const QPointer<T> &p : list) {
            if (p)
                live << p.data();
        }
        return anyOf(live);
    }

    void note(const QString &op);

    // The items made so far that still live, in the order they were made.
    QList<QGraphicsItem *> live() const;
    QGraphicsItem *anyItem() { return anyOf(live()); }
    // Its place among the items made, for messages.
    int indexOf(const QGraphicsItem *item) const;

    // The mouse on `scene` from now on.
    void setScene(QGraphicsScene *scene);
    SceneMouse &mouse() { return *m_mouse; }

    // The handles among the decoration's children.
    static QList<AbstractHandle *> handlesOf(const GroupDecoration *decoration);
    // What any decoration keeps through any host session, with the handles its tools made:
    // finite geometry for itself, its handles and its members, and none of its handles among
    // its items. The first broken, or empty.
    QString decorationFault(GroupDecoration *decoration,
                            const QList<AbstractHandle *> &handles) const;

    // Every host item made, live or not, in the order made.
    QList<QGraphicsItem *> m_created;

private:
    std::unique_ptr<SessionChoices> m_choices;
    std::unique_ptr<SceneMouse> m_mouse;
    int m_historyLength;
    bool m_trace;
    QStringList m_history;
};

#endif
