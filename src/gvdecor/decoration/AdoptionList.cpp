// SPDX-License-Identifier: MIT
#include "AdoptionList_p.h"

#include "Membership_p.h"

#include "../items/SceneListing_p.h"

#include <QGraphicsScene>

namespace gvdecor::detail {

// Records each listed item once, while all of them must still be valid, since the constructor
// calls into every non-null one. Afterwards isAlive() never dereferences the stored plain pointer:
// objects answer through their guard, plain items through a set of their scene's items.
AdoptionList::AdoptionList(const QList<QGraphicsItem *> &items, const Membership &membership)
{
    m_entries.reserve(items.size());
    // Copied, a guard costs less than a new one, and the items mostly share a scene.
    QPointer<QGraphicsScene> lastScene;
    for (QGraphicsItem *item : items) {
        const bool adoptable = membership.canAdopt(item);
        QGraphicsObject *object = item ? item->toGraphicsObject() : nullptr;
        QGraphicsScene *itemScene = item ? item->scene() : nullptr;
        if (!object && itemScene != lastScene)
            lastScene = itemScene;
        m_entries.append(
            {item, object, object != nullptr, object ? nullptr : lastScene, !itemScene, adoptable});
        if (adoptable) {
            ++m_adoptable;
            m_lastZ = item->zValue();
        }
    }
}

bool AdoptionList::isAlive(const Entry &entry)
{
    if (entry.isObject)
        return !entry.object.isNull();
    // A null guard means either no scene from the start, which counts as alive, or a scene deleted
    // since, which counts as dead.
    if (!entry.scene)
        return entry.sceneless;
    // One listing serves all entries of the same scene until markStale().
    if (m_stale || m_sceneItemsOf != entry.scene) {
        const QList<QGraphicsItem *> all = SceneListing::unordered(entry.scene);
        m_sceneItems = QSet<QGraphicsItem *>(all.cbegin(), all.cend());
        m_sceneItemsOf = entry.scene;
        m_stale = false;
    }
    return m_sceneItems.contains(entry.item);
}

} // namespace gvdecor::detail
