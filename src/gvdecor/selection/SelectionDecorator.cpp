// SPDX-License-Identifier: MIT
#include <gvdecor/selection/SelectionDecorator.h>

#include <gvdecor/transform/SnapSettings.h>

#include <gvdecor/selection/SelectionDecoratorPrivate_p.h>
#include <gvdecor/selection/SelectionGroup_p.h>
#include <gvdecor/styling/PaletteStyling.h>
#include <gvdecor/tools/RotationTool.h>
#include <gvdecor/tools/ScaleTool.h>

#include <QGraphicsScene>
#include <QGraphicsSceneMouseEvent>
#include <QGraphicsView>
#include <QKeyEvent>
#include <QPointer>
#include <QSet>

#include <algorithm>

using gvdecor::detail::SelectionDecoratorPrivate;

// Turns host calls, scene events and viewport paints into work for the private object d, which
// holds the pending flags, the decoration and the helpers for zoom, gestures, undo recording and
// news. Setters store their value in d, then hand it to the present decoration or ask for a
// rebuild; decoration(), decoratedItems() and tools() first run a rebuild that waits. A rebuild or
// gesture can reach host slots that delete the decorator, so code that touches d afterwards checks
// a QPointer first.
SelectionDecorator::RebuildBatch::RebuildBatch(SelectionDecorator *decorator)
    : m_decorator(decorator)
{
    if (!decorator) {
        qWarning("SelectionDecorator::RebuildBatch: no decorator given; nothing is deferred");
        return;
    }
    // A count rather than a flag, so that batches nest. Above zero, flushPending() leaves the
    // rebuild pending and onSelectionChanged() keeps deselected members wrapped.
    ++decorator->d->m_holdRebuilds;
}

SelectionDecorator::RebuildBatch::~RebuildBatch()
{
    SelectionDecorator *decorator = m_decorator;
    // With two nested batches the inner end takes the count from 2 to 1 and returns; the outer one
    // reaches 0 and goes on. A decorator destroyed meanwhile reads as null here.
    if (!decorator || --decorator->d->m_holdRebuilds > 0)
        return;
    // Rebuilds at once only from a settled state, else at the next event-loop turn; with nothing
    // pending it does nothing.
    decorator->d->settleNow();
}

SelectionDecorator::SelectionDecorator(QGraphicsScene *scene, QObject *parent)
    : SelectionDecorator(scene, nullptr, parent)
{
}

SelectionDecorator::SelectionDecorator(QGraphicsScene *scene, QGraphicsView *view, QObject *parent)
    : QObject(parent)
    , d(new SelectionDecoratorPrivate(this, scene))
{
    // For queued connections and signal spies on decorationChanged().
    qRegisterMetaType<GroupDecoration *>();
    // Without a scene the object stays usable but builds nothing, as requestRebuild() and
    // rebuildNow() return on a null m_scene. A view passed along is not followed.
    if (!scene) {
        qWarning("SelectionDecorator: no scene to follow");
        return;
    }
    scene->installEventFilter(this);
    connect(scene, &QGraphicsScene::selectionChanged, this, [this] { d->onSelectionChanged(); });
    if (view)
        setView(view);
    // Items selected before construction raise no signal, so they are read here, after the view is
    // set. Unforced: an empty selection builds and announces nothing.
    d->rebuildNow(false);
}

SelectionDecorator::~SelectionDecorator()
{
    // Cut off from the scene first, so that giving the members back below does not come round
    // again as selection changes or filtered events.
    if (d->m_scene) {
        d->m_scene->removeEventFilter(this);
        disconnect(d->m_scene, nullptr, this, nullptr);
    }
    d->zoom.detach();
    // Done while d and the QObject base are still whole, since dropping uses the recorder, the
    // gestures and q.
    d->dropDecoration();
}

QGraphicsScene *SelectionDecorator::scene() const
{
    return d->m_scene;
}

void SelectionDecorator::setView(QGraphicsView *view)
{
    // A view that has no scene yet is accepted. A refused one leaves the view followed so far in
    // place.
    if (view && view->scene() && view->scene() != d->m_scene) {
        qWarning("SelectionDecorator::setView: the view shows another scene; ignoring it");
        return;
    }
    d->zoom.setView(view);
    if (d->decoration())
        d->decoration()->setHandlesOnTop(true, view);
    d->zoom.follow(d->decoration());
}

QGraphicsView *SelectionDecorator::view() const
{
    return d->zoom.view();
}

void SelectionDecorator::setItemFilter(const ItemFilter &filter)
{
    d->m_itemFilter = filter;
    // The rebuild is forced: even if the filter lets in the same items, the decoration is a new
    // one. While paused nothing is built, and the stored filter is used once enabled again.
    d->requestRebuild();
}

SelectionDecorator::ItemFilter SelectionDecorator::itemFilter() const
{
    return d->m_itemFilter;
}

void SelectionDecorator::setToolFactory(const ToolFactory &factory)
{
    // Never left empty, because build() calls m_factory without checking it.
    d->m_factory = factory ? factory : ToolFactory(&SelectionDecorator::defaultTools);
    d->requestRebuild();
}

QList<AbstractTool *> SelectionDecorator::defaultTools(const QList<QGraphicsItem *> &items,
                                                       QObject *owner)
{
    Q_UNUSED(items)
    const QSet<Qt::WindowFrameSection> sections = {
        Qt::LeftSection,  Qt::TopLeftSection,     Qt::TopSection,    Qt::TopRightSection,
        Qt::RightSection, Qt::BottomRightSection, Qt::BottomSection, Qt::BottomLeftSection};
    return {new RotationTool(owner), new ScaleTool(sections, ScaleTool::IgnoreAspect, owner)};
}

void SelectionDecorator::setStylingObject(StylingObject *styling)
{
    // Otherwise the end of a styling no longer in use would still restyle the decoration.
    disconnect(d->m_stylingGone);
    d->m_styling = styling;
    // When the host's styling goes, the decoration falls back to ours rather than paint nothing.
    if (styling)
        d->m_stylingGone =
            connect(styling, &QObject::destroyed, this, [this] { d->applyStyling(); });
    d->applyStyling();
}

StylingObject *SelectionDecorator::stylingObject() const
{
    // Once the host's styling is destroyed m_styling reads as null, which is how the
    // applyStyling() connected to destroyed() arrives at our own.
    return d->m_styling ? d->m_styling.data() : d->m_ownStyling;
}

void SelectionDecorator::setSnapSettings(const SnapSettings &settings)
{
    d->m_snapSettings = settings;
    if (d->decoration())
        d->decoration()->setSnapSettings(settings);
}

SnapSettings SelectionDecorator::snapSettings() const
{
    return d->m_snapSettings;
}

void SelectionDecorator::setAxisLockEnabled(bool enabled)
{
    d->m_axisLock = enabled;
    if (d->decoration())
        d->decoration()->setAxisLockEnabled(enabled);
}

bool SelectionDecorator::isAxisLockEnabled() const
{
    return d->m_axisLock;
}

void SelectionDecorator::setBoundsVisible(bool visible)
{
    d->m_boundsVisible = visible;
    if (d->decoration())
        d->decoration()->setBoundsVisible(visible);
}

bool SelectionDecorator::isBoundsVisible() const
{
    return d->m_boundsVisible;
}

void SelectionDecorator::setUndoStack(QUndoStack *stack)
{
    // Kept by the recorder, not the decoration, so a change of stack needs no rebuild.
    d->recorder.setUndoStack(stack);
}

QUndoStack *SelectionDecorator::undoStack() const
{
    return d->recorder.undoStack();
}

void SelectionDecorator::setEnabled(bool enabled)
{
    d->setEnabled(enabled);
}

bool SelectionDecorator::isEnabled() const
{
    return d->m_enabled;
}

GroupDecoration *SelectionDecorator::decoration() const
{
    // The rebuild a read runs reaches host slots, which may delete us.
    const QPointer<const SelectionDecorator> self(this);
    d->ensureCurrent();
    if (!self)
        return nullptr;
    return d->decoration();
}

QList<QGraphicsItem *> SelectionDecorator::decoratedItems() const
{
    const QPointer<const SelectionDecorator> self(this);
    d->ensureCurrent();
    if (!self)
        return {};
    QList<QGraphicsItem *> items =
        d->decoration() ? d->decoration()->items() : QList<QGraphicsItem *>();
    // A rebuild that waits for the next turn (the members' page hidden or taken out meanwhile)
    // still holds members Qt deselected: they are not listed.
    if (d->m_rebuildPending) {
        const QGraphicsScene *scene = d->m_scene;
        items.erase(std::remove_if(items.begin(), items.end(),
                                   [scene](const QGraphicsItem *item) {
                                       return !item->isSelected() || item->scene() != scene;
                                   }),
                    items.end());
    }
    return items;
}

QList<AbstractTool *> SelectionDecorator::tools() const
{
    const QPointer<const SelectionDecorator> self(this);
    d->ensureCurrent();
    if (!self)
        return {};
    return d->decoration() ? d->decoration()->tools() : QList<AbstractTool *>();
}

void SelectionDecorator::rebuild()
{
    // Unlike a selection change, this is not held back by a RebuildBatch. It still waits in an
    // unsettled state or during Qt's own drag, and does nothing while paused.
    d->requestRebuild();
}

bool SelectionDecorator::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == d->zoom.viewport() && event->type() == QEvent::Paint) {
        // Not inside the paint: a slot on the news of a rebuild may delete the view.
        if (d->m_rebuildPending || d->m_releasePending || d->m_lostDecoration)
            d->postSettle();
        // Plain members announce no change of z, position or size; a host's restacking or
        // edit shows from this paint on. Its news waits for the next turn.
        d->news.enterPaint();
        const QPointer<SelectionDecorator> self(this);
        // Follows zoom, then z, then the frame; each step may run host slots.
        d->followView();
        if (self)
            d->news.leavePaint();
        // The viewport still has to paint.
        return false;
    }
    if (watched == d->m_scene.data()
        && (event->type() == QEvent::GraphicsSceneMousePress
            || event->type() == QEvent::GraphicsSceneMouseDoubleClick
            || event->type() == QEvent::GraphicsSceneMouseRelease)) {
        // Qt goes on with the view and the scene after these: the news of what they rebuild
        // waits for the next turn.
        const QPointer<SelectionDecorator> self(this);
        auto *mouse = static_cast<QGraphicsSceneMouseEvent *>(event);
        d->news.enterMouseEvent();
        // Buttons are followed while paused too, only through follow() instead of filter().
        const bool handled = d->m_enabled ? d->gestures.filter(mouse) : d->gestures.follow(mouse);
        if (self)
            d->news.leaveMouseEvent();
        // A local, so it can be returned even if the decorator is gone; true keeps the event from
        // the scene.
        return handled;
    }
    if (watched == d->m_scene.data() && d->m_enabled) {
        switch (event->type()) {
        case QEvent::GraphicsSceneMouseMove:
            // After a cancelled gesture the button may still be down; swallowed moves cannot drag
            // the items on.
            if (d->gestures.isCancelled())
                return true;
            // Runs before the scene handles the move, which then reaches it as usual.
            if (d->m_axisLock)
                d->gestures.lockQtDrag(static_cast<QGraphicsSceneMouseEvent *>(event));
            return false;
        case QEvent::ShortcutOverride:
            // During a drag Escape is the gesture's, before any shortcut of the host's.
            if (static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape
                && d->gestures.canCancel()) {
                // An accepted override makes Qt send Escape as a plain KeyPress, which the case
                // below turns into the cancel.
                event->accept();
                return true;
            }
            break;
        case QEvent::KeyPress:
            // Escape is swallowed only if cancel() returns true; otherwise the scene gets it.
            if (static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape)
                return d->gestures.cancel();
            break;
        default:
            break;
        }
    }
    return QObject::eventFilter(watched, event);
}
