// SPDX-License-Identifier: MIT
#ifndef GVDECOR_SNAPENGINE_P_H
#define GVDECOR_SNAPENGINE_P_H

// Private to the library; not installed.

#include <gvdecor/transform/SnapSettings.h>

#include <QLineF>
#include <QPointF>
#include <QRectF>
#include <QVector>

class QGraphicsItem;
class QGraphicsScene;
class QWidget;

namespace gvdecor::detail {

// Where a moving frame snaps to under the host's settings, and the guides that show the snap.
// Works in scene coordinates on axis-aligned frames; other items come from the scene's index
// around the frame, so a step costs the same on a scene of any size.
class SnapEngine
{
public:
    // Which of a frame's lines along one axis move and may snap: its low edge (left, top), its
    // centre, its high edge (right, bottom).
    enum Feature { Low = 1, Centre = 2, High = 4, AllFeatures = Low | Centre | High };

    struct Query
    {
        // Where the drag would put the frame, in scene coordinates.
        QRectF frame;
        int xFeatures = AllFeatures;
        int yFeatures = AllFeatures;
        // Scene units per screen pixel of the view the drag comes through.
        qreal unitsPerPixel = 1;
        // These items (the moving decoration, the layer that lifts its handles) and their
        // descendants are no targets.
        const QGraphicsItem *excluded[2] = {nullptr, nullptr};
    };

    struct Result
    {
        // To add to the frame's position.
        QPointF offset;
        bool snappedX = false;
        bool snappedY = false;
        // In scene coordinates, along the lines that the snapped frame shares with other items
        // or the scene rectangle, each spanning the frame and the target.
        QVector<QLineF> guides;
    };

    // The lines of the items around a gesture's frame, read from the index once and kept
    // while the frame stays well inside the area read: a drag step then costs a search in two
    // sorted lists, whatever the scene holds. A gesture keeps one and resets it at its start.
    class Cache
    {
    public:
        void reset() { m_scene = nullptr; }

    private:
        friend class SnapEngine;

        struct Line
        {
            qreal value;
            // The item's bounding rectangle in the scene, for the guide and the reach.
            QRectF item;
            bool operator<(const Line &other) const { return value < other.value; }
        };

        const QGraphicsScene *m_scene = nullptr;
        QRectF m_area;
        qreal m_unitsPerPixel = 0;
        const QGraphicsItem *m_excluded[2] = {nullptr, nullptr};
        QVector<Line> m_xs;
        QVector<Line> m_ys;
    };

    explicit SnapEngine(const SnapSettings &settings);

    // With a cache, other items' lines come from it, read anew only when needed.
    Result snap(const QGraphicsScene *scene, const Query &query, Cache *cache = nullptr) const;

    // Scene units per screen pixel of the view whose viewport delivered an event; without one,
    // those of a view scale given in `parent`'s coordinates (the scene's when null).
    static qreal unitsPerPixel(const QWidget *viewport, const QGraphicsItem *parent,
                               qreal viewScale);

    // The grid line nearest to `value` on one axis.
    static qreal nearestGridLine(qreal value, qreal origin, qreal spacing);

private:
    // The lines of the items within reach of the query's frame, from the cache or read now.
    const Cache &linesAround(const QGraphicsScene *scene, const Query &query, const QRectF &area,
                             Cache *cache, Cache *local) const;
    void fill(Cache *cache, const QGraphicsScene *scene, const Query &query,
              const QRectF &area) const;
    static bool isExcluded(const QGraphicsItem *item, const QGraphicsItem *const roots[2]);

    SnapSettings m_settings;
};

} // namespace gvdecor::detail

#endif
