// SPDX-License-Identifier: MIT
#ifndef GVDECOR_TESTS_GROUPSCENE_H
#define GVDECOR_TESTS_GROUPSCENE_H

#include "Geometry.h"
#include "TestItems.h"

#include <gvdecor/handles/AbstractHandle.h>

#include <QGraphicsScene>
#include <QString>

class GroupDecoration;
class QGraphicsObject;

// The decoration's child object of that object name, such as "rotation_handle".
QGraphicsObject *childNamed(GroupDecoration *group, const QString &name);
// The handle of that object name among the decoration's tools' handles, wherever it lives:
// a child of the decoration, or of the layer that lifts the handles above every item.
QGraphicsObject *toolHandleNamed(GroupDecoration *group, const QString &name);
// The same as a handle of that class, or null.
template<typename T = AbstractHandle>
T *handleNamed(GroupDecoration *group, const QString &name)
{
    return qobject_cast<T *>(childNamed(group, name));
}

// A scene with a decoration at its top level, at `decorationPos`.
struct GroupScene
{
    explicit GroupScene(const QPointF &decorationPos = QPointF());

    // A top-level SizedObject at `pos`.
    SizedObject *addObject(const QPointF &pos, const QSizeF &size = QSizeF(100, 50));

    QGraphicsScene scene;
    GroupDecoration *decoration;
};

#endif
