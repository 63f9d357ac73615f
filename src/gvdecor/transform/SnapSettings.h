// SPDX-License-Identifier: MIT
#ifndef GVDECOR_SNAPSETTINGS_H
#define GVDECOR_SNAPSETTINGS_H

#include <gvdecor/gvdecor_export.h>

#include <QPointF>
#include <QSizeF>

class QGraphicsItem;

/// Where drags of a decoration's frame and handles snap to: a grid, the edges and centres of
/// other items near the frame and of the scene rectangle. A value the host sets on a
/// GroupDecoration or a SelectionDecorator; every target is off by default, so a default value
/// snaps nothing. Distances are screen pixels of the view the drag comes through.
class GVDECOR_EXPORT SnapSettings
{
public:
    /// Snaps nothing: every target off, a grid of 10 x 10 at the origin, 8 pixels' tolerance,
    /// other items looked for within 100 pixels, Ctrl suspends, guides shown.
    SnapSettings();

    /// Whether frame edges and handles snap to the grid's lines.
    bool isGridEnabled() const;
    /// Off by default.
    void setGridEnabled(bool enabled);
    /// The distance between grid lines on each axis, in scene units.
    QSizeF gridSpacing() const;
    /// Both extents finite and positive, or the call is refused with a warning.
    void setGridSpacing(const QSizeF &spacing);
    /// A point on which grid lines cross, in scene units.
    QPointF gridOrigin() const;
    /// A non-finite origin is refused with a warning.
    void setGridOrigin(const QPointF &origin);

    /// Whether the frame's edges and centre snap to those of other items near it. Items inside
    /// the decoration never count.
    bool isItemSnappingEnabled() const;
    /// Off by default.
    void setItemSnappingEnabled(bool enabled);
    /// Whether the frame snaps to the edges and centre of the scene rectangle.
    bool isSceneRectSnappingEnabled() const;
    /// Off by default.
    void setSceneRectSnappingEnabled(bool enabled);

    /// How close, in screen pixels, an edge must come to a target to snap.
    qreal tolerance() const;
    /// From 0 to 1000 pixels; anything else is refused with a warning.
    void setTolerance(qreal pixels);
    /// How far around the frame, in screen pixels, other items are looked for in the scene's
    /// index. Items farther away are not candidates, which keeps a drag step's cost independent
    /// of the scene's size.
    qreal reach() const;
    /// From 0 to 100000 pixels; anything else is refused with a warning.
    void setReach(qreal pixels);

    /// Held during a drag, these modifiers suspend snapping for that move; Ctrl by default.
    Qt::KeyboardModifiers suspendModifiers() const;
    /// No modifiers leaves snapping on whatever is held.
    void setSuspendModifiers(Qt::KeyboardModifiers modifiers);

    /// Whether guide lines show along the edges and centres that a snap aligned.
    bool areGuidesVisible() const;
    /// On by default; the lines are painted with StylingObject::GuideRole.
    void setGuidesVisible(bool visible);

    /// Marks an item, kept in QGraphicsItem::data() under IgnoredKey, that no drag snaps to,
    /// nor shows a guide to: a connector that follows the shapes it joins, say. A key reserved
    /// by the library, as are the others from 0x67760001 on.
    static constexpr int IgnoredKey = 0x67760003;
    /// Stores whether snapping passes over `item`; a null item is refused with a warning.
    static void setItemIgnored(QGraphicsItem *item, bool ignored);
    /// Whether snapping passes over `item`.
    static bool isItemIgnored(const QGraphicsItem *item);

    /// Whether any target is on.
    bool isActive() const;

    /// Every setting equal.
    bool operator==(const SnapSettings &other) const;
    /// Some setting differs.
    bool operator!=(const SnapSettings &other) const { return !(*this == other); }

private:
    QSizeF m_gridSpacing{10, 10};
    QPointF m_gridOrigin;
    qreal m_tolerance = 8;
    qreal m_reach = 100;
    Qt::KeyboardModifiers m_suspend = Qt::ControlModifier;
    bool m_grid = false;
    bool m_items = false;
    bool m_sceneRect = false;
    bool m_guides = true;
};

#endif
