// SPDX-License-Identifier: MIT
#include <gvdecor/selection/SelectionDecoratorPrivate_p.h>

#include <gvdecor/selection/SelectionGroup_p.h>
#include <gvdecor/styling/PaletteStyling.h>

#include "../items/ItemLife_p.h"
#include "../items/SceneListing_p.h"
#include "SelectionCandidates_p.h"

#include <QGraphicsScene>
#include <QGraphicsTextItem>
#include <QSet>
#include <QTextDocument>

#include <algorithm>
#include <utility>

namespace gvdecor::detail {

namespace {

bool sameItems(const QList<QGraphicsItem *> &a, const QList<QGraphicsItem *> &b)
{
    return a.size() == b.size()
        && QSet<QGraphicsItem *>(a.cbegin(), a.cend())
        == QSet<QGraphicsItem *>(b.cbegin(), b.cend());
}

} // namespace

SelectionDecoratorPrivate::SelectionDecoratorPrivate(SelectionDecorator *q, QGraphicsScene *scene)
    : q(q)
    , m_scene(scene)
    , m_factory(&SelectionDecorator::defaultTools)
    , m_ownStyling(new PaletteStyling(q))
    , zoom(q)
    , gestures(this)
    , recorder(this)
    , news(this)
{
}

SelectionDecoratorPrivate::~SelectionDecoratorPrivate() = default;

void SelectionDecoratorPrivate::applyStyling()
{
    if (m_decoration)
        m_decoration->setStylingObject(q->stylingObject());
}

void SelectionDecoratorPrivate::onSelectionChanged()
{
    if (!m_scene || !m_enabled)
        return;
    m_rebuildPending = true;
    if (gestures.buttonsDown())
        gestures.selectionChangedWhileDown();
    // A host's loop of setSelected() announces every item: the build waits for the next read,
    // press or event-loop turn, so that the loop costs one. Waiting also keeps it out of Qt's
    // walks (a removal, a hide, a destructor) and the decoration's own signals.
    postSettle();
    // A deselected member is given back at once, where that is safe, so that the host finds
    // its item as it left it; the rest of the burst then finds no decoration to release.
    if (m_decoration && !gestures.buttonsDown() && m_holdRebuilds == 0 && isSettled()) {
        const QList<QGraphicsItem *> members = m_decoration->items();
        if (std::any_of(members.cbegin(), members.cend(),
                        [](const QGraphicsItem *item) { return !item->isSelected(); })) {
            dropDecoration();
            // Its decorationChanged() comes with the rebuild.
            m_lostDecoration = true;
        }
    }
}

bool SelectionDecoratorPrivate::isSettled() const
{
    if (m_rebuilding || news.isInGeometrySignal() || m_dying)
        return false;
    const SelectionGroup *group = m_decoration;
    if (!group)
        return true;
    // Qt hides a subtree from the top down, deselecting each item on the way: a decoration
    // already hidden may be in such a walk.
    if (group->scene() != m_scene.data() || !group->isVisible())
        return false;
    for (const QGraphicsItem *a = group->parentItem(); a; a = a->parentItem()) {
        if (ItemLife::isBeingDestroyed(a))
            return false;
    }
    // A member that Qt is taking out of the scene has lost its scene first.
    const QList<QGraphicsItem *> children = group->childItems();
    return std::none_of(children.cbegin(), children.cend(), [this](const QGraphicsItem *child) {
        return ItemLife::isBeingDestroyed(child) || child->scene() != m_scene.data();
    });
}

void SelectionDecoratorPrivate::postSettle()
{
    if (std::exchange(m_settlePosted, true))
        return;
    QMetaObject::invokeMethod(
        q,
        [this] {
            m_settlePosted = false;
            settle();
        },
        Qt::QueuedConnection);
}

void SelectionDecoratorPrivate::settleNow()
{
    if (isSettled())
        settle();
    else
        postSettle();
}

void SelectionDecoratorPrivate::settle()
{
    const QPointer<SelectionDecorator> self(q);
    if (std::exchange(m_releasePending, false) && !m_enabled) {
        const bool edited = keepUnfinishedEdit();
        if (!self)
            return;
        const bool had = m_decoration || std::exchange(m_lostDecoration, false);
        dropDecoration();
        if (had)
            news.decorationChanged();
        if (edited && self)
            Q_EMIT q->contentEdited();
        return;
    }
    if (m_lostDecoration && !m_rebuildPending && !m_decoration) {
        m_lostDecoration = false;
        news.decorationChanged();
        if (!self)
            return;
    }
    flushPending();
}

void SelectionDecoratorPrivate::ensureCurrent()
{
    if (!(m_rebuildPending || m_releasePending || m_lostDecoration) || !isSettled())
        return;
    const QPointer<SelectionDecorator> self(q);
    settle();
    // A host slot on the rebuild paused us: the read answers for that, with no decoration.
    if (self && m_releasePending && !m_enabled && isSettled())
        settle();
}

void SelectionDecoratorPrivate::requestRebuild()
{
    if (!m_scene || !m_enabled)
        return;
    // Qt's own drag becomes an undo step at its release, which then rebuilds.
    if (!isSettled() || gestures.isQtDragging()) {
        m_rebuildPending = true;
        m_forcePending = true;
        postSettle();
        return;
    }
    m_rebuildPending = false;
    m_forcePending = false;
    const QPointer<SelectionDecorator> self(q);
    const bool edited = keepUnfinishedEdit();
    if (!self)
        return;
    rebuildNow(true);
    if (edited && self)
        Q_EMIT q->contentEdited();
}

bool SelectionDecoratorPrivate::keepUnfinishedEdit()
{
    return m_decoration && gestures.buttonsDown() && recorder.recordUnfinished();
}

void SelectionDecoratorPrivate::setEnabled(bool enabled)
{
    if (enabled == m_enabled)
        return;
    m_enabled = enabled;
    // Enabled again, the selection is read; paused, the decoration goes where that is safe.
    m_releasePending = !enabled;
    m_forcePending = false;
    m_rebuildPending = enabled;
    settleNow();
}

void SelectionDecoratorPrivate::flushPending()
{
    // Wrapping the item under a held button would take the mouse grab from its gesture.
    if (!m_rebuildPending || gestures.buttonsDown() || m_holdRebuilds > 0 || !m_enabled)
        return;
    if (m_rebuilding || news.isInGeometrySignal()) {
        postSettle();
        return;
    }
    m_rebuildPending = false;
    rebuildNow(std::exchange(m_forcePending, false));
}

void SelectionDecoratorPrivate::rebuildNow(bool force)
{
    if (!m_scene || !m_enabled)
        return;
    if (m_rebuilding) {
        // A host's slot changed the selection again: one more round below.
        m_rebuildPending = true;
        return;
    }
    const QPointer<SelectionDecorator> self(q);
    m_rebuilding = true;
    // Bounded: hosts' slots that keep changing the selection need not settle.
    const int maxRounds = 3;
    for (int round = 0; round < maxRounds; ++round) {
        m_rebuildPending = false;
        const QList<QGraphicsItem *> selected = m_scene->selectedItems();
        const QList<QGraphicsItem *> next =
            SelectionCandidates::of(selected, m_scene, m_decoration, m_itemFilter);
        const bool same = m_decoration && !next.isEmpty() && sameItems(next, m_decoration->items());
        if (!force && (same || (!m_decoration && !m_lostDecoration && next.isEmpty())))
            break;
        // The index lists nothing while the scene deletes all its items, in its destructor or
        // clear(), when nothing may be built in it.
        if (!next.isEmpty() && !SceneListing::lists(m_scene, next.first()))
            break;
        force = false;
        const bool had = m_decoration || std::exchange(m_lostDecoration, false);
        dropDecoration();
        if (!next.isEmpty())
            build(next);
        if (!self)
            return;
        if (had || m_decoration)
            news.decorationChanged();
        if (!self)
            return;
        // A batch that a host's slot opened takes the next round at its end.
        if (!m_rebuildPending || !m_scene || m_holdRebuilds > 0)
            break;
    }
    m_rebuilding = false;
}

void SelectionDecoratorPrivate::build(const QList<QGraphicsItem *> &items)
{
    QGraphicsItem *parent = items.first()->parentItem();

    auto *group = new SelectionGroup(this, parent);
    if (!parent)
        m_scene->addItem(group);
    m_decoration = group;
    zoom.forget();
    group->setHandlesOnTop(true, zoom.view());
    const QPointer<SelectionGroup> guard(group);
    const QList<AbstractTool *> tools = m_factory(items, group->toolOwner());
    if (!guard)
        return;
    group->setTools(tools);
    if (!guard)
        return;
    group->setStylingObject(q->stylingObject());
    if (!guard)
        return;
    group->setBoundsVisible(m_boundsVisible);
    group->setSnapSettings(m_snapSettings);
    group->setAxisLockEnabled(m_axisLock);
    QObject::connect(group, &GroupDecoration::editProgressed, q,
                     &SelectionDecorator::editProgressed);
    // Emitted from the update cycle and, for a host's own setters, from inside Qt's: what a
    // slot asks of the decorator there waits for a settled state.
    QObject::connect(group, &GroupDecoration::sceneGeometryChanged, q,
                     [this] { news.geometryChanged(); });
    QObject::connect(group, &GroupDecoration::contentEdited, q,
                     [this] { recorder.onContentEdited(); });
    QObject::connect(group, &GroupDecoration::geometryChanged, q, [this] {
        if (m_decoration)
            m_cycleFrame = m_decoration->itemsRect();
    });
    group->wrap(items);
    if (!guard)
        return;
    // A member's new z runs the decoration's update cycle, whose end the decoration follows:
    // one connection instead of one per member.
    QObject::connect(group, &GroupDecoration::geometryChanged, q, [this] { followZ(); });
    const QList<QGraphicsItem *> members = group->items();
    if (members.isEmpty()) {
        // None could be adopted: nothing is decorated.
        dropDecoration();
        return;
    }
    for (QGraphicsItem *item : members) {
        // Typing grows the text without a signal of the item; the cycle runs after the edit.
        if (auto *text = qgraphicsitem_cast<QGraphicsTextItem *>(item))
            QObject::connect(
                text->document(), &QTextDocument::contentsChanged, group,
                [group] { group->updateDecoration(); }, Qt::QueuedConnection);
    }
    followZ();
    // Among siblings of equal z the newest stacks on top; the decoration must not lift its
    // members above those that covered them. Asked after the adoption, whose host slots may
    // have deleted or moved that sibling.
    if (QGraphicsItem *above = group->siblingAboveItems())
        group->stackBefore(above);
    zoom.follow(m_decoration);
    recorder.takeBaseline();
}

void SelectionDecoratorPrivate::dropDecoration()
{
    SelectionGroup *group = m_decoration;
    m_decoration = nullptr;
    recorder.forget();
    gestures.forgetPress();
    if (!group)
        return;
    group->detach();
    QObject::disconnect(group, nullptr, q, nullptr);
    group->giveBackMembers();
    delete group;
}

void SelectionDecoratorPrivate::decorationDestroyed(SelectionGroup *group)
{
    if (m_decoration.data() != group)
        return;
    m_decoration = nullptr;
    recorder.forget();
    gestures.forgetPress();
    QObject::disconnect(group, nullptr, q, nullptr);
    // Selection changes while its members die are not built upon; its last QObject signal
    // comes after them.
    m_dying = group;
    QObject::connect(group, &QObject::destroyed, q, [this] { m_dying = nullptr; });
    // A host that deletes the decoration keeps its items; a scene or parent that deletes all
    // its items takes them along.
    QGraphicsScene *scene = group->scene();
    QGraphicsItem *parent = group->parentItem();
    if (!(parent && ItemLife::isBeingDestroyed(parent))
        && !(scene && !SceneListing::lists(scene, group)))
        group->giveBackMembers();
    // Announced from a settled state, never from inside the destructor, where a slot might
    // delete the scene or the decoration's parent. Items that stay selected get a new one.
    m_lostDecoration = true;
    if (m_enabled && m_scene)
        m_rebuildPending = true;
    postSettle();
}

void SelectionDecoratorPrivate::followFrame()
{
    if (m_decoration->itemsRect() != m_cycleFrame)
        m_decoration->updateDecoration();
}

void SelectionDecoratorPrivate::followView()
{
    // Each step's update cycle reaches host slots, which may delete us or the decoration.
    const QPointer<SelectionDecorator> self(q);
    zoom.follow(m_decoration);
    if (!self || !m_decoration)
        return;
    followZ();
    if (self && m_decoration)
        followFrame();
}

void SelectionDecoratorPrivate::followZ()
{
    if (!m_decoration)
        return;
    // Children stack by z: the last one that is neither a handle nor dying is the topmost
    // member, so that following costs the handles, not the members.
    const QList<QGraphicsItem *> children = m_decoration->childItems();
    for (auto it = children.crbegin(); it != children.crend(); ++it) {
        if (!ItemLife::isBeingDestroyed(*it) && !SelectionCandidates::isDecorationPart(*it)) {
            m_decoration->setZValue((*it)->zValue());
            return;
        }
    }
}

} // namespace gvdecor::detail
