// SPDX-License-Identifier: MIT
#ifndef GVDECOR_GROUPDECORATION_H
#define GVDECOR_GROUPDECORATION_H

#include <gvdecor/decoration/EditReadout.h>
#include <gvdecor/gvdecor_export.h>
#include <gvdecor/transform/SnapSettings.h>

#include <memory>

#include <QGraphicsObject>
#include <QList>
#include <QPointer>
#include <QVector>

class AbstractHandle;
class AbstractTool;
class QGraphicsView;
class StylingObject;

namespace gvdecor::detail {
class FrameInput;
class HandleLayer;
class SceneSignalHold;
class Membership;
class ToolSet;
} // namespace gvdecor::detail

/// Adopts scene items as its children without moving them on screen, frames them, can be dragged
/// as a whole and carries the handles of its tools. Wrapped items and handles die with it, while
/// it can still be queried; call clear() first to give the items back. Tools and the styling object
/// stay the host's. Tools are installed once, so a host typically makes one decoration per
/// selection. Children take presses before the decoration: clear ItemIsMovable on wrapped items, or
/// they move alone.
class GVDECOR_EXPORT GroupDecoration : public QGraphicsObject
{
    Q_OBJECT
public:
    /// Defers update cycles while it lives, as QSignalBlocker defers signals: the change signals
    /// of wrapped items and updateDecoration() only mark the decoration as changed, and the end
    /// of the outermost batch runs one cycle if anything was marked. Use one around many edits
    /// of wrapped items. Nestable; harmless when the decoration is destroyed first.
    class GVDECOR_EXPORT UpdateBatch
    {
    public:
        /// Opens a batch on `decoration`; a null one is refused with a warning.
        explicit UpdateBatch(GroupDecoration *decoration);
        /// Closes it; the outermost batch runs the one deferred cycle.
        ~UpdateBatch();

    private:
        Q_DISABLE_COPY(UpdateBatch)

        QPointer<GroupDecoration> m_decoration;
    };

    /// An empty decoration; add it to the scene, then call setTools(), setStylingObject() and
    /// setItems().
    explicit GroupDecoration(QGraphicsItem *parent = nullptr);
    /// Destroys the wrapped items and the handles with it.
    ~GroupDecoration() override;

    /// Releases the present items, then adopts these, in their stacking order, and runs the
    /// update cycle. A null entry, the decoration itself, one of its ancestors or its own
    /// handles, and an item of another scene are skipped with a warning. A host slot may delete
    /// entries, or the decoration, while this runs.
    void setItems(const QList<QGraphicsItem *> &items);
    /// Gives every wrapped item back to the decoration's parent, where it shows now and, among
    /// its siblings of equal z, where it stood when adopted. The handles
    /// stay, at the empty frame; hide or delete a decoration that has nothing to show.
    void clear();
    /// Every child item that is not a handle, in stacking order.
    QList<QGraphicsItem *> items() const;
    /// The frame: the wrapped items' bounding rectangles, in the decoration's coordinates.
    QRectF itemsRect() const;
    /// Sets the decoration's transform, replacing the old one, and runs the update cycle, as a
    /// tool's drag step does: sceneGeometryChanged() follows once, after the cycle, with the
    /// handles in their new places.
    void setGroupTransform(const QTransform &transform);
    /// The former name of setGroupTransform(), which replaces the transform, never combines.
    Q_DECL_DEPRECATED void applyTransform(const QTransform &transform)
    {
        setGroupTransform(transform);
    }

    /// Installs the tools once; a later call is ignored. Pass the styling object afterwards.
    void setTools(const QList<AbstractTool *> &tools);
    /// The installed tools that are still alive.
    QList<AbstractTool *> tools() const;

    /// As set with setViewScale(); 1 at construction.
    qreal viewScale() const;
    /// Hands the styling object to every installed tool and through them to their handles; not
    /// owned. Call it after setTools().
    void setStylingObject(StylingObject *stylingObject);
    /// The styling object, or null once it is destroyed.
    StylingObject *stylingObject() const;
    /// Paints the frame with the FrameUnderRole and FrameOverRole pens; off at construction.
    void setBoundsVisible(bool visible);
    /// Whether the frame is painted.
    bool isBoundsVisible() const;

    /// Off by default. On, the frame and the handles show above every item of the scene and win
    /// the press wherever they show, while the decoration and its items keep their place in the
    /// stacking order; a press on the frame's line drags the group. The handles then are
    /// children of a layer item of the library, ignore the views' transformations and cover
    /// viewScale() times the zoom of `reference` (null: the scene's first view) pixels per
    /// handle unit in every view; on a frame too small on screen for them, side handles hide and
    /// corner handles stand outside. Runs the update cycle.
    void setHandlesOnTop(bool onTop, QGraphicsView *reference = nullptr);
    /// Whether the frame and handles show above every item; see setHandlesOnTop().
    bool areHandlesOnTop() const;

    /// Off by default. On, the frame shows the move cursor and the tools' handles say what they
    /// do: resize handles the resize cursor of their direction on screen, the rotation knob a
    /// turning arrow; otherwise handles show the open and the closed hand. Runs the update cycle.
    void setEditCursorsEnabled(bool enabled);
    /// Whether handles show what they do; see setEditCursorsEnabled().
    bool areEditCursorsEnabled() const;

    /// Off by default. On, the decoration can take keyboard focus (a click on the frame or
    /// setFocus() gives it): the arrow keys move the group by one screen pixel, the view
    /// scale's worth, or ten with Shift, and [ and ] turn it by one step of its RotationTool.
    /// Each key ends in one contentEdited() at its release, however long auto-repeat held it.
    void setKeyboardEditingEnabled(bool enabled);
    /// Whether the arrow and bracket keys edit the group.
    bool isKeyboardEditingEnabled() const;

    /// Where frame drags, the tools' handles and (with the grid on) the arrow keys snap to; a
    /// default SnapSettings, snapping nothing, at construction. The settings' suspend modifiers
    /// (Ctrl) held during a move suspend snapping for it.
    void setSnapSettings(const SnapSettings &settings);
    /// The settings in use.
    SnapSettings snapSettings() const;
    /// Off by default. On, Shift held during a move of a frame drag holds the move to the axis
    /// (of the scene) along which the pointer travelled farther.
    void setAxisLockEnabled(bool enabled);
    /// Whether Shift holds a frame drag to one axis.
    bool isAxisLockEnabled() const;

    /// As of the last update cycle: the children, handles included.
    QRectF boundingRect() const override;
    /// The frame only, so presses on the handles' outskirts pass through.
    QPainterPath shape() const override;

Q_SIGNALS:
    /// An edit of the group finished that changed it: a drag of the frame or of a handle, or
    /// RotationTool::setAngle().
    void contentEdited();
    /// An update cycle has finished.
    void geometryChanged();
    /// The group's geometry in the scene may have changed: after every update cycle, and when
    /// the decoration itself moves or is transformed (its own drags included), and when an
    /// ancestor moves. In its own drags and turns it comes after Qt's setter returned, so that
    /// a slot may delete the decoration.
    void sceneGeometryChanged();
    /// A drag of the frame or of a handle took a step: where the frame stands now. Emitted only
    /// while such a drag holds the mouse, and only to a connected receiver.
    void editProgressed(const EditReadout &readout);
    /// [ (-1) or ] (+1) was pressed with keyboard editing on, after the tools heard of it as a
    /// ToolEvent (a RotationTool turns the group by that many of its steps).
    void rotationStepRequested(int steps);

public Q_SLOTS:
    /// Units of the parent's coordinates per handle unit; pass 1 / zoom to keep handles' size.
    /// A value outside 1e-6 .. 1e6, or not a number, is refused with a warning.
    void setViewScale(qreal s);
    /// Runs the update cycle now, or once at the end of the open UpdateBatch.
    void updateDecoration();

protected:
    /// Adopts one item where it shows, without an update cycle. An item that cannot be adopted
    /// (null, this decoration, an ancestor, one of another scene or without an invertible
    /// transform) is refused with a warning.
    void addItem(QGraphicsItem *item);
    /// Gives one item back to the decoration's parent where it shows, without an update cycle.
    void removeItem(QGraphicsItem *item);
    /// The sibling of the topmost wrapped item's z that stood right above that item when it was
    /// adopted, if it still is a sibling of the decoration; null otherwise. Stacked before it,
    /// the decoration shows its items where they stood among their siblings.
    QGraphicsItem *siblingAboveItems() const;

    /// Paints the frame when isBoundsVisible(); handles paint themselves.
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option,
               QWidget *widget = nullptr) override;
    /// Emits sceneGeometryChanged() when the decoration or an ancestor moves or turns.
    QVariant itemChange(GraphicsItemChange change, const QVariant &value) override;
    /// Qt reports scene position changes only once sceneGeometryChanged() has a receiver: each
    /// report measures the decoration's scene position, which makes Qt mark every wrapped
    /// item's scene transform stale.
    void connectNotify(const QMetaMethod &signal) override;
    ///@{
    /// Drags the group as Qt moves items, the wrapped items only as its children; a left
    /// release after a drag that moved the group emits contentEdited(). A left double click
    /// passes on to the items below.
    void mousePressEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseDoubleClickEvent(QGraphicsSceneMouseEvent *event) override;
    ///@}
    /// With keyboard editing on: moves or turns the group by one step per key press.
    void keyPressEvent(QKeyEvent *event) override;
    /// Ends a key edit with contentEdited().
    void keyReleaseEvent(QKeyEvent *event) override;
    /// Ends a key edit that loses the focus before its release.
    void focusOutEvent(QFocusEvent *event) override;

private:
    Q_DISABLE_COPY(GroupDecoration)

    friend class gvdecor::detail::Membership;
    friend class gvdecor::detail::FrameInput;
    friend class gvdecor::detail::SceneSignalHold;

    QTransform handleTransform() const;
    QVector<const QGraphicsItem *> liveHandles() const;
    void storeBounds(const QRectF &bounds, const QRectF &frame);
    bool isOwnHandle(const QGraphicsItem *item) const;
    // Emits sceneGeometryChanged(), or keeps it for the end of the outermost SceneSignalHold.
    void announceSceneGeometry();

    qreal m_viewScale = 1.0;
    QPointer<StylingObject> m_stylingObject;
    QRectF m_boundingRect;
    // The frame as of the last update cycle, to tell whether it needs a repaint.
    QRectF m_frame;
    bool m_boundsVisible = false;
    // A change the update cycle makes can call it again, through a host that wraps one of our
    // handles or wraps us in a decoration we wrap: that call is run after, not inside.
    bool m_updating = false;
    bool m_updatePending = false;
    // Open UpdateBatch guards, and whether a cycle was asked for while any was open.
    int m_batchDepth = 0;
    bool m_batchChanged = false;
    // Inside setGroupTransform(), whose cycle announces the new scene geometry.
    bool m_applyingTransform = false;
    // Open SceneSignalHold guards, and whether the signal waits for the last.
    int m_sceneSignalHolds = 0;
    bool m_sceneSignalHeld = false;
    // The wrapped items, and what the user does to the frame itself.
    std::unique_ptr<gvdecor::detail::Membership> m_membership;
    std::unique_ptr<gvdecor::detail::FrameInput> m_input;
    // The tools, installed once, and their handles.
    std::unique_ptr<gvdecor::detail::ToolSet> m_toolSet;
    // Present while the handles are on top; the scene may delete it first.
    QPointer<gvdecor::detail::HandleLayer> m_layer;
};

#endif
