// SPDX-License-Identifier: MIT
#ifndef GVDECOR_SELECTIONDECORATOR_H
#define GVDECOR_SELECTIONDECORATOR_H

#include <gvdecor/decoration/EditReadout.h>
#include <gvdecor/gvdecor_export.h>

#include <QList>
#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>

class AbstractTool;
class GroupDecoration;
class QGraphicsItem;
class QGraphicsScene;
class QGraphicsView;
class QUndoStack;
class SnapSettings;
class StylingObject;

namespace gvdecor::detail {
class SelectionDecoratorPrivate;
}

/// Keeps one GroupDecoration around the scene's selected items, so that a host that already
/// uses QGraphicsScene's selection gets the library's handles with a few lines. The selection
/// stays the scene's: items keep ItemIsSelectable and selectedItems() lists them; while wrapped
/// they take no mouse buttons and are not movable, and get both back on release as they were
/// when wrapped (change them after the release, not meanwhile).
/// Wrapped items' pos() and transform() are relative to the decoration; read scene geometry.
/// The frame and handles show above every item (GroupDecoration::setHandlesOnTop()). Qt's
/// dashed selection box is the items' own painting: NoSelectionBox hides it for any class.
/// Wrapped: the selected, selectable, movable items with no selected ancestor, under the parent of
/// the lowest of them in stacking order (the others stay unwrapped), that can be adopted; when none
/// can, there is no decoration. A host slot that keeps changing the selection inside a rebuild
/// gets three rounds, the rest waits for the next read or turn. A decoration the host deletes,
/// or whose parent it deletes, is built again for the items that stay selected.
/// Changes of the selection coalesce: the rebuild they ask for, with its decorationChanged(),
/// waits for the next read of decoration(), decoratedItems() or tools() or the next press,
/// else for the next event-loop turn, so that a host's setSelected() loop costs one rebuild
/// without a RebuildBatch. A member deselected where that is safe is given back at once (its
/// flags, buttons and parent as they were); newly selected items are wrapped with the rebuild.
/// Where Qt announces a change from inside one of its walks (a removal or hide of an item above
/// the members, a destructor) or a host slot on the decoration's signals makes it, the release
/// too, and rebuild(), setToolFactory() and setEnabled(false) asked for there, wait in the same
/// way, a read or press running them only where the release is safe by then (not while Qt keeps
/// the decoration hidden or out of the scene with its page). The view's paint never runs it.
class GVDECOR_EXPORT SelectionDecorator : public QObject
{
    Q_OBJECT
public:
    /// Defers rebuilds while it lives, as QSignalBlocker defers signals: selection changes only
    /// mark the decorator, and the end of the outermost batch reads the selection once, with one
    /// rebuild if it changed and none otherwise; while a mouse button is down that rebuild waits
    /// for the release, as any does. Use one around a loop that selects, deselects or removes
    /// many items. rebuild() and setToolFactory() still rebuild at once. Nestable; harmless when
    /// the decorator, its scene or its view is destroyed first.
    class GVDECOR_EXPORT RebuildBatch
    {
    public:
        /// Opens a batch on `decorator`; a null one is refused with a warning.
        explicit RebuildBatch(SelectionDecorator *decorator);
        /// Closes it; the outermost batch runs the one deferred rebuild.
        ~RebuildBatch();

    private:
        Q_DISABLE_COPY(RebuildBatch)

        QPointer<SelectionDecorator> m_decorator;
    };

    /// Whether a selected item that moves (ItemIsMovable) joins the decorated group.
    using ItemFilter = std::function<bool(const QGraphicsItem *item)>;

    /// Makes the tools for one decoration; parent them to `owner`, which dies with it.
    using ToolFactory =
        std::function<QList<AbstractTool *>(const QList<QGraphicsItem *> &items, QObject *owner)>;

    /// Follows the selection of `scene`, which stays the host's, and decorates it at once.
    explicit SelectionDecorator(QGraphicsScene *scene, QObject *parent = nullptr);
    /// Follows the view's zoom as well (handles keep their size on screen).
    SelectionDecorator(QGraphicsScene *scene, QGraphicsView *view, QObject *parent = nullptr);
    /// Gives the items back where they are.
    ~SelectionDecorator() override;

    /// The scene followed, or null once it is destroyed.
    QGraphicsScene *scene() const;
    /// Follows this view's zoom from now on; null follows none. A view of another scene is
    /// refused with a warning.
    void setView(QGraphicsView *view);
    /// The view whose zoom is followed, or null.
    QGraphicsView *view() const;

    /// Rotation plus all eight resize handles (ScaleTool, IgnoreAspect) by default.
    /// Builds the decoration again with the tools of `factory`; an empty one restores
    /// defaultTools().
    void setToolFactory(const ToolFactory &factory);
    /// The default factory: a RotationTool and a ScaleTool with all eight handles, parented to
    /// `owner`.
    static QList<AbstractTool *> defaultTools(const QList<QGraphicsItem *> &items, QObject *owner);

    /// Only selected items that move (ItemIsMovable) and pass the filter are wrapped; the others
    /// stay selected where they are, untouched (a host keeps its connectors out this way). An
    /// empty filter lets every movable item in. Rebuilds the decoration as rebuild() does: a drag
    /// in progress is one undo step as far as it went.
    void setItemFilter(const ItemFilter &filter);
    /// The filter set, or an empty one.
    ItemFilter itemFilter() const;

    /// Null: the decorator's own PaletteStyling. Not owned.
    void setStylingObject(StylingObject *styling);
    /// The styling in use: the host's, or the decorator's own.
    StylingObject *stylingObject() const;
    /// Whether the decoration paints its frame; on at construction.
    void setBoundsVisible(bool visible);
    /// Whether the frame is painted.
    bool isBoundsVisible() const;

    /// Handed to every decoration built from now on, and to the present one; snaps nothing by
    /// default.
    void setSnapSettings(const SnapSettings &settings);
    /// The settings handed to the decorations.
    SnapSettings snapSettings() const;
    /// Off by default. On, Shift held during a drag of the frame, or during Qt's own drag of an
    /// item just pressed, holds the move to the axis of the larger travel.
    void setAxisLockEnabled(bool enabled);
    /// Whether Shift holds drags to one axis.
    bool isAxisLockEnabled() const;

    /// With a stack, every user edit that changed something is pushed as one GroupEditCommand.
    void setUndoStack(QUndoStack *stack);
    /// The stack edits go to, or null.
    QUndoStack *undoStack() const;

    /// Paused: releases everything and follows nothing until enabled again. A drag under way
    /// is an undo step as far as it went (Qt's own drag of an item goes on to its release).
    void setEnabled(bool enabled);
    /// Whether the selection is followed; true at construction.
    bool isEnabled() const;

    /// Null while nothing is decorated. Runs a rebuild that waits, where that is safe.
    GroupDecoration *decoration() const;
    /// The wrapped items, in stacking order; while a rebuild waits, only those still selected.
    QList<QGraphicsItem *> decoratedItems() const;
    /// The present decoration's tools; they die with it.
    QList<AbstractTool *> tools() const;
    /// The first tool that qobject_casts to T, or null.
    template<class T>
    T *tool() const
    {
        const QList<AbstractTool *> all = tools();
        for (AbstractTool *candidate : all) {
            if (T *match = qobject_cast<T *>(candidate))
                return match;
        }
        return nullptr;
    }

public Q_SLOTS:
    /// Reads the scene's selection again now (after the host changed items' flags, say), with a
    /// new decoration and new tools.
    void rebuild();

Q_SIGNALS:
    /// A new decoration was built, or the last one went (null): with the rebuild that follows a
    /// change of the selection, at the next read, press or event-loop turn (see the class), or at
    /// the end of a RebuildBatch; at once for rebuild(), setToolFactory() and setEnabled() where
    /// a rebuild is safe; never from inside a destructor. A rebuild inside the scene's mouse
    /// press or release, or while a button is down, is done at once but announced at the next
    /// event-loop turn, once, with the decoration of then: Qt goes on with the view and the
    /// scene there, which a slot may delete.
    void decorationChanged(GroupDecoration *decoration);
    /// The decorated group's geometry in the scene changed, its own drags included; forwards
    /// GroupDecoration::sceneGeometryChanged(); where the view's paint shows a change a plain
    /// member did not announce, at the next event-loop turn instead of inside the paint.
    void sceneGeometryChanged();
    /// \deprecated Emitted right after sceneGeometryChanged() for one more release; connect to
    /// that instead. Despite the name, not an update cycle's end as
    /// GroupDecoration::geometryChanged() is.
    void geometryChanged();
    /// A user edit of the group finished and changed something (after any push to the stack).
    void contentEdited();
    /// A drag, turn or resize of the decorated group took a step; see
    /// GroupDecoration::editProgressed().
    void editProgressed(const EditReadout &readout);

protected:
    /// Watches the scene's mouse buttons, so that a selection changes only after a gesture,
    /// and the viewport's paints, to follow the zoom.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    std::unique_ptr<gvdecor::detail::SelectionDecoratorPrivate> const d;
};

#endif
