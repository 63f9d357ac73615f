// SPDX-License-Identifier: MIT
#ifndef GVDECOR_ADOPTIONLIST_P_H
#define GVDECOR_ADOPTIONLIST_P_H

// Private to the library; not installed.

#include <QGraphicsObject>
#include <QList>
#include <QPointer>
#include <QSet>
#include <QVector>

class QGraphicsScene;

namespace gvdecor::detail {

class Membership;

// The entries of one setItems() call, kept so that one a host slot deleted is never touched,
// and the answer to whether each still lives.
class AdoptionList
{
public:
    struct Entry
    {
        QGraphicsItem *item;
        QPointer<QGraphicsObject> object;
        bool isObject;
        // Guarded for a plain item only, whose scene is where it is looked up.
        QPointer<QGraphicsScene> scene;
        bool sceneless;
        // Whether it can be adopted at all; one that can never be is skipped as if it were not
        // listed: the warning, and no rotation, connection or z-value from it.
        bool adoptable;
    };

    AdoptionList(const QList<QGraphicsItem *> &items, const Membership &membership);

    const QVector<Entry> &entries() const { return m_entries; }
    // How many entries can be adopted at all, and the z-value of the last of them.
    int adoptableCount() const { return m_adoptable; }
    qreal lastZ() const { return m_lastZ; }

    // Objects are guarded; a plain item is looked up among its scene's items again whenever a
    // host slot may have run since. One without a scene cannot be checked.
    bool isAlive(const Entry &entry);
    // A host slot may have run: plain entries are looked up afresh.
    void markStale() { m_stale = true; }
    // A plain entry in a scene, looked up among its items.
    static bool isLookedUp(const Entry &entry) { return !entry.isObject && !entry.sceneless; }

private:
    QVector<Entry> m_entries;
    int m_adoptable = 0;
    qreal m_lastZ = 0;
    QSet<QGraphicsItem *> m_sceneItems;
    QGraphicsScene *m_sceneItemsOf = nullptr;
    bool m_stale = true;
};

} // namespace gvdecor::detail

#endif
