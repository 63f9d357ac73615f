// SPDX-License-Identifier: MIT
#ifndef GVDECOR_TESTS_SCALETESTING_H
#define GVDECOR_TESTS_SCALETESTING_H

#include "FrameSections.h"
#include "Geometry.h"
#include "SceneMouse.h"

#include <gvdecor/decoration/GroupDecoration.h>
#include <gvdecor/handles/ScaleHandle.h>
#include <gvdecor/tools/AbstractTool.h>

#include <QGraphicsScene>
#include <QPointF>
#include <QPolygonF>
#include <QRectF>
#include <QSet>
#include <QSizeF>
#include <QString>
#include <QTransform>

// Helpers shared by the tests of the scale handles and the tools that make them.

// The tool's handle for `section`, or null.
inline ScaleHandle *scaleHandle(AbstractTool *tool, Qt::WindowFrameSection section)
{
    const QSet<AbstractHandle *> handles = tool->handles();
    for (AbstractHandle *handle : handles) {
        auto *scale = qobject_cast<ScaleHandle *>(handle);
        if (scale && scale->section() == section)
            return scale;
    }
    return nullptr;
}

// Where a handle's own origin, its centre, shows in the scene.
inline QPointF sceneCentre(const QGraphicsItem *item)
{
    return item->mapToScene(QPointF(0, 0));
}

// A decoration at the top level of a scene, driven by scene-level mouse events. A test declares
// its tool before this fixture, so that the tool outlives the decoration.
struct DecoratedScene
{
    DecoratedScene() { scene.addItem(group); }

    // Adds the items to the scene where they are and wraps them.
    void wrap(const QList<QGraphicsItem *> &items)
    {
        for (QGraphicsItem *item : items)
            scene.addItem(item);
        group->setItems(items);
    }

    // Grabs the handle at its centre, moves in `steps` equal steps to `to`, releases there.
    void dragHandle(const QGraphicsItem *handle, const QPointF &to, int steps = 10)
    {
        mouse.drag(sceneCentre(handle), to, steps);
    }

    // The frame rectangle's corners in the scene.
    QPolygonF sceneFrame() const { return group->mapToScene(group->itemsRect()); }

    QGraphicsScene scene;
    GroupDecoration *group = new GroupDecoration;
    SceneMouse mouse{&scene};
};

// The scene rectangle that the frame covers.
inline QRectF sceneFrame(const DecoratedScene &scene)
{
    return scene.sceneFrame().boundingRect();
}

// Where the frame's corners go in the scene when the decoration, mapped to the scene by
// `sceneMap`, is scaled by `factor` about `anchor` (both in its own coordinates).
inline QPolygonF scaledFrame(const QTransform &sceneMap, const QRectF &frame, const QPointF &anchor,
                             const QSizeF &factor)
{
    QPolygonF corners(frame);
    for (QPointF &corner : corners) {
        const QPointF offset = corner - anchor;
        corner = sceneMap.map(anchor
                              + QPointF(offset.x() * factor.width(), offset.y() * factor.height()));
    }
    return corners;
}

#endif
