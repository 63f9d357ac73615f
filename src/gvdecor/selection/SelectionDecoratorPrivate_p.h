// SPDX-License-Identifier: MIT
#ifndef GVDECOR_SELECTIONDECORATORPRIVATE_P_H
#define GVDECOR_SELECTIONDECORATORPRIVATE_P_H

#include <gvdecor/selection/DecoratorNews_p.h>
#include <gvdecor/selection/EditRecorder_p.h>
#include <gvdecor/selection/SceneGestures_p.h>
#include <gvdecor/selection/SelectionDecorator.h>
#include <gvdecor/selection/ZoomFollower_p.h>
#include <gvdecor/transform/SnapSettings.h>

#include <QList>
#include <QMetaObject>
#include <QPointer>
#include <QRectF>

#include <functional>

class PaletteStyling;
class QGraphicsItem;
class QGraphicsScene;

namespace gvdecor::detail {

class SelectionGroup;

// Follows the scene's selection: reads it when it changes and the mouse is up, and builds one
// SelectionGroup around the candidates. It owns the gestures, the edit recorder and the zoom
// follower, and tells them when a decoration comes or goes.
class SelectionDecoratorPrivate
{
public:
    SelectionDecoratorPrivate(SelectionDecorator *q, QGraphicsScene *scene);
    ~SelectionDecoratorPrivate();
    Q_DISABLE_COPY(SelectionDecoratorPrivate)

    SelectionGroup *decoration() const { return m_decoration.data(); }

    void onSelectionChanged();
    // Whether a release of the decoration is safe here: not inside its signals, a Qt walk over
    // it (a removal, a hide) or a destructor under it.
    bool isSettled() const;
    // What waits (a rebuild, a release, the news of a lost decoration) runs at the next
    // event-loop turn, once.
    void postSettle();
    // Now where settled, else at the next turn.
    void settleNow();
    void settle();
    // Before a read, a press or a paint: the pending rebuild, where settled.
    void ensureCurrent();
    // rebuild() and setToolFactory(): at once where settled, else at the next turn.
    void requestRebuild();
    void setEnabled(bool enabled);
    void flushPending();
    void rebuildNow(bool force);
    // Gives the items back and deletes the decoration, quietly.
    void dropDecoration();
    // Before the decoration goes under a held button: the drag or turn so far becomes an undo
    // step, since its release will not reach the decoration. Whether one was pushed; the push
    // reaches the stack's host slots.
    bool keepUnfinishedEdit();
    // From the decoration's destructor when someone else deletes it.
    void decorationDestroyed(SelectionGroup *group);
    void applyStyling();
    void followZ();
    // A member that announces nothing (a plain item) changed its extent since the last cycle.
    void followFrame();
    // The zoom, z and frame as the view shows them.
    void followView();

    SelectionDecorator *const q;
    QPointer<QGraphicsScene> m_scene;
    SelectionDecorator::ToolFactory m_factory;
    QPointer<StylingObject> m_styling;
    QMetaObject::Connection m_stylingGone;
    PaletteStyling *m_ownStyling;
    bool m_enabled = true;
    bool m_boundsVisible = true;
    SnapSettings m_snapSettings;
    bool m_axisLock = false;
    bool m_rebuildPending = false;
    // The pending rebuild builds anew even for the same items.
    bool m_forcePending = false;
    // setEnabled(false) came where a release was not safe.
    bool m_releasePending = false;
    // Someone else deleted the decoration; its decorationChanged() is still to come.
    bool m_lostDecoration = false;
    bool m_settlePosted = false;
    // Open RebuildBatch guards, and the decorator's own while it changes the selection; one
    // rebuild follows the last.
    int m_holdRebuilds = 0;
    SelectionDecorator::ItemFilter m_itemFilter;
    // The frame as of the decoration's last update cycle.
    QRectF m_cycleFrame;

    ZoomFollower zoom;
    SceneGestures gestures;
    EditRecorder recorder;
    DecoratorNews news;

private:
    void build(const QList<QGraphicsItem *> &items);

    QPointer<SelectionGroup> m_decoration;
    // A decoration that someone else is destroying, until its QObject part goes.
    QObject *m_dying = nullptr;
    bool m_rebuilding = false;
};

} // namespace gvdecor::detail

#endif
