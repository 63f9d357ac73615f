// SPDX-License-Identifier: MIT
#include "SceneListing_p.h"

#include <QGraphicsScene>

namespace gvdecor::detail {

QList<QGraphicsItem *> SceneListing::unordered(const QGraphicsScene *scene)
{
    // Both index methods take an order of -1 as none: no sort, no item asked for its bounds.
    return scene ? scene->items(Qt::SortOrder(-1)) : QList<QGraphicsItem *>();
}

bool SceneListing::lists(const QGraphicsScene *scene, const QGraphicsItem *item)
{
    return unordered(scene).contains(const_cast<QGraphicsItem *>(item));
}

} // namespace gvdecor::detail
