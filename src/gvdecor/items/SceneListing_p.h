// SPDX-License-Identifier: MIT
#ifndef GVDECOR_SCENELISTING_P_H
#define GVDECOR_SCENELISTING_P_H

// Private to the library; not installed.

#include <QList>

class QGraphicsItem;
class QGraphicsScene;

namespace gvdecor::detail {

// What the scene's index lists, read without the sort of all items that a read in stacking
// order costs. The index lists nothing while the scene deletes its items, and a plain item's
// address can be trusted only once the index still lists it.
class SceneListing
{
public:
    static QList<QGraphicsItem *> unordered(const QGraphicsScene *scene);
    static bool lists(const QGraphicsScene *scene, const QGraphicsItem *item);
};

} // namespace gvdecor::detail

#endif
