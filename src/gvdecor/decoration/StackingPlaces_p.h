// SPDX-License-Identifier: MIT
#ifndef GVDECOR_STACKINGPLACES_P_H
#define GVDECOR_STACKINGPLACES_P_H

// Private to the library; not installed.

#include <QGraphicsObject>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QSet>
#include <QVector>

class QGraphicsItem;
class QGraphicsScene;

namespace gvdecor::detail {

// Where adopted items stood among their siblings, so that releasing them puts each back
// before the sibling of equal z that stood right above it. Qt re-appends an item to its new
// parent's children, which alone lifts it above every sibling of its z.
class StackingPlaces
{
public:
    // The items to adopt, as indices into `items` of their first listing, in the order to adopt
    // them: each former parent's items in their stacking order. Remembers each one's place, not
    // counting `adopter` among the siblings: it is where they go meanwhile.
    QVector<int> remember(const QList<QGraphicsItem *> &items, const QGraphicsItem *adopter);
    // For a lone item to adopt that `adopter`, a sibling, stands above: stacks `adopter` right
    // below it and remembers that place. Reads no order of the siblings, which at the top level
    // costs a sort of all the scene's items. False, and nothing done, where the two are no
    // siblings.
    bool keepPlaceWith(QGraphicsItem *item, QGraphicsItem *adopter);
    // After `released` were given back to `parent` (null: top level of `scene`) in this order:
    // stacks each before its remembered sibling where that is still a sibling of equal z. Forgets
    // them.
    void restore(const QList<QGraphicsItem *> &released, QGraphicsItem *parent,
                 QGraphicsScene *scene);
    // The sibling of its z that `item` stood right below when it was adopted, if that still
    // lives under `parent` (null: top level of `scene`); null otherwise.
    QGraphicsItem *nextSibling(const QGraphicsItem *item, QGraphicsItem *parent,
                               QGraphicsScene *scene) const;
    void clear();

    // The children of `parent`, or the top-level items of `scene`, bottom first, under every
    // index method of the scene.
    static QList<QGraphicsItem *> siblingsOf(QGraphicsItem *parent, QGraphicsScene *scene);
    // All the scene's items bottom first, as Qt paints them, under every index method.
    static QList<QGraphicsItem *> sceneOrder(QGraphicsScene *scene);

private:
    // An item's own guard, when it is an object, tells whether it still lives without a list of
    // the live siblings; a plain item can be found only in such a list.
    struct Guarded
    {
        explicit Guarded(QGraphicsItem *item = nullptr);
        bool isObject() const { return m_isObject; }
        bool isAlive() const { return m_isObject && !m_guard.isNull(); }

        QGraphicsItem *item;

    private:
        QPointer<QGraphicsObject> m_guard;
        bool m_isObject;
    };
    struct Place
    {
        Guarded wrapped;
        Guarded next;
    };
    // Answers whether a remembered item is still a sibling under `parent`; reads the list of
    // siblings once, and only for a plain item.
    class Siblings
    {
    public:
        Siblings(QGraphicsItem *parent, QGraphicsScene *scene)
            : m_parent(parent)
            , m_scene(scene)
        {
        }
        bool contain(const Guarded &guarded);

    private:
        QGraphicsItem *m_parent;
        QGraphicsScene *m_scene;
        QSet<const QGraphicsItem *> m_plain;
        bool m_read = false;
    };

    // Wrapped item -> the sibling it stood right below; only items that had one. Keys may be
    // dead items; neither is read before it is known to live.
    QHash<const QGraphicsItem *, Place> m_nextSibling;
};

} // namespace gvdecor::detail

#endif
