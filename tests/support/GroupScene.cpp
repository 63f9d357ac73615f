// SPDX-License-Identifier: MIT
#include "GroupScene.h"

#include <gvdecor/decoration/GroupDecoration.h>
#include <gvdecor/tools/AbstractTool.h>

// Sets up a scene with one decoration, adds further top-level items beside it, and looks up
// objects by name, either among the decoration's direct children or through the handles of its
// tools.
GroupScene::GroupScene(const QPointF &decorationPos)
    : decoration(new GroupDecoration)
{
    scene.addItem(decoration);
    decoration->setPos(decorationPos);
}

SizedObject *GroupScene::addObject(const QPointF &pos, const QSizeF &size)
{
    auto *item = new SizedObject(size);
    // The scene owns the item from here on and deletes it when the scene goes.
    scene.addItem(item);
    item->setPos(pos);
    return item;
}

QGraphicsObject *childNamed(GroupDecoration *group, const QString &name)
{
    for (QGraphicsItem *child : group->childItems()) {
        // Null for a plain graphics item, which has no object name to compare.
        QGraphicsObject *object = child->toGraphicsObject();
        if (object && object->objectName() == name)
            return object;
    }
    return nullptr;
}

QGraphicsObject *toolHandleNamed(GroupDecoration *group, const QString &name)
{
    for (AbstractTool *tool : group->tools()) {
        for (AbstractHandle *handle : tool->handles()) {
            if (handle->objectName() == name)
                return handle;
        }
    }
    return nullptr;
}
