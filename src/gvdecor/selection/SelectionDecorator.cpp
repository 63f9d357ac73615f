// SPDX-License-Identifier: MIT
#include <gvdecor/selection/SelectionDecorator.h>

#include <gvdecor/handles/AbstractHandle.h>
#include <gvdecor/selection/GroupEditCommand.h>
#include <gvdecor/selection/GroupState_p.h>
#include <gvdecor/selection/SelectionGroup_p.h>
#include <gvdecor/styling/PaletteStyling.h>
#include <gvdecor/tools/RotationTool.h>
#include <gvdecor/tools/ScaleTool.h>

#include <QCoreApplication>
#include <QGraphicsScene>
#include <QGraphicsSceneMouseEvent>
#include <QGraphicsView>
#include <QSet>
#include <QSignalBlocker>
#include <QUndoStack>

#include <cmath>
#include <memory>
#include <utility>

namespace {

bool isDecorationPart(const QGraphicsItem *item)
{
    const QGraphicsObject *object = item->toGraphicsObject();
    return object
        && (qobject_cast<const GroupDecoration *>(object)
            || dynamic_cast<const AbstractHandle *>(object));
}

// Whether the scene's index knows the item. It knows none while the scene deletes all its
// items, in its destructor or clear(), when nothing may be built in it. Only the list of all
// items is read: a query by area would ask items that are being destroyed for their shape.
bool isIndexed(QGraphicsScene *scene, QGraphicsItem *item)
{
    return scene->items().contains(item);
}

bool sameItems(const QList<QGraphicsItem *> &a, const QList<QGraphicsItem *> &b)
{
    return a.size() == b.size()
        && QSet<QGraphicsItem *>(a.cbegin(), a.cend())
        == QSet<QGraphicsItem *>(b.cbegin(), b.cend());
}

qreal topZ(const QList<QGraphicsItem *> &items)
{
    qreal z = items.first()->zValue();
    for (const QGraphicsItem *item : items)
        z = std::max(z, item->zValue());
    return z;
}

} // namespace

SelectionDecorator::RebuildBatch::RebuildBatch(SelectionDecorator *decorator)
    : m_decorator(decorator)
{
    if (!decorator) {
        qWarning("SelectionDecorator::RebuildBatch: no decorator given; nothing is deferred");
        return;
    }
    ++decorator->m_holdRebuilds;
}

SelectionDecorator::RebuildBatch::~RebuildBatch()
{
    SelectionDecorator *decorator = m_decorator;
    if (!decorator || --decorator->m_holdRebuilds > 0)
        return;
    decorator->flushPending();
}

SelectionDecorator::SelectionDecorator(QGraphicsScene *scene, QObject *parent)
    : SelectionDecorator(scene, nullptr, parent)
{
}

SelectionDecorator::SelectionDecorator(QGraphicsScene *scene, QGraphicsView *view, QObject *parent)
    : QObject(parent)
    , m_scene(scene)
    , m_factory(&SelectionDecorator::defaultTools)
    , m_ownStyling(new PaletteStyling(this))
{
    // For queued connections and signal spies on decorationChanged().
    qRegisterMetaType<GroupDecoration *>();
    if (!scene) {
        qWarning("SelectionDecorator: no scene to follow");
        return;
    }
    scene->installEventFilter(this);
    connect(scene, &QGraphicsScene::selectionChanged, this,
            &SelectionDecorator::onSelectionChanged);
    if (view)
        setView(view);
    rebuildNow(false);
}

SelectionDecorator::~SelectionDecorator()
{
    if (m_scene) {
        m_scene->removeEventFilter(this);
        disconnect(m_scene, nullptr, this, nullptr);
    }
    if (m_viewport)
        m_viewport->removeEventFilter(this);
    release();
}

QGraphicsScene *SelectionDecorator::scene() const
{
    return m_scene;
}

void SelectionDecorator::setView(QGraphicsView *view)
{
    if (view && view->scene() && view->scene() != m_scene) {
        qWarning("SelectionDecorator::setView: the view shows another scene; ignoring it");
        return;
    }
    if (m_viewport)
        m_viewport->removeEventFilter(this);
    m_view = view;
    m_viewport = nullptr;
    m_appliedZoom = 0;
    followZoom();
}

QGraphicsView *SelectionDecorator::view() const
{
    return m_view;
}

void SelectionDecorator::setToolFactory(const ToolFactory &factory)
{
    m_factory = factory ? factory : ToolFactory(&SelectionDecorator::defaultTools);
    rebuildNow(true);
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
    if (m_styling)
        disconnect(m_styling, &QObject::destroyed, this, &SelectionDecorator::applyStyling);
    m_styling = styling;
    // When the host's styling goes, the decoration falls back to ours rather than paint nothing.
    if (styling)
        connect(styling, &QObject::destroyed, this, &SelectionDecorator::applyStyling);
    applyStyling();
}

StylingObject *SelectionDecorator::stylingObject() const
{
    return m_styling ? m_styling.data() : m_ownStyling;
}

void SelectionDecorator::applyStyling()
{
    if (m_decoration)
        m_decoration->setStylingObject(stylingObject());
}

void SelectionDecorator::setBoundsVisible(bool visible)
{
    m_boundsVisible = visible;
    if (m_decoration)
        m_decoration->setBoundsVisible(visible);
}

bool SelectionDecorator::isBoundsVisible() const
{
    return m_boundsVisible;
}

void SelectionDecorator::setUndoStack(QUndoStack *stack)
{
    m_undoStack = stack;
}

QUndoStack *SelectionDecorator::undoStack() const
{
    return m_undoStack;
}

void SelectionDecorator::setEnabled(bool enabled)
{
    if (enabled == m_enabled)
        return;
    m_enabled = enabled;
    if (enabled) {
        rebuildNow(false);
        return;
    }
    m_rebuildPending = false;
    const bool had = m_decoration;
    release();
    if (had)
        Q_EMIT decorationChanged(nullptr);
}

bool SelectionDecorator::isEnabled() const
{
    return m_enabled;
}

GroupDecoration *SelectionDecorator::decoration() const
{
    return m_decoration.data();
}

QList<QGraphicsItem *> SelectionDecorator::decoratedItems() const
{
    return m_decoration ? m_decoration->items() : QList<QGraphicsItem *>();
}

QList<AbstractTool *> SelectionDecorator::tools() const
{
    return m_decoration ? m_decoration->tools() : QList<AbstractTool *>();
}

void SelectionDecorator::rebuild()
{
    rebuildNow(true);
}

void SelectionDecorator::onSelectionChanged()
{
    // The selection that a dying decoration's members leave behind is not built upon.
    if (!m_scene || !m_enabled || m_dying)
        return;
    m_rebuildPending = true;
    flushPending();
}

void SelectionDecorator::flushPending()
{
    // Wrapping the item under a held button would take the mouse grab from its gesture.
    if (!m_rebuildPending || m_buttonsDown || m_holdRebuilds > 0)
        return;
    m_rebuildPending = false;
    rebuildNow(false);
}

void SelectionDecorator::rebuildNow(bool force)
{
    if (!m_scene || !m_enabled)
        return;
    if (m_rebuilding) {
        // A host's slot changed the selection again: one more round below.
        m_rebuildPending = true;
        return;
    }
    const QPointer<SelectionDecorator> self(this);
    m_rebuilding = true;
    // Bounded: hosts' slots that keep changing the selection need not settle.
    const int maxRounds = 3;
    for (int round = 0; round < maxRounds; ++round) {
        m_rebuildPending = false;
        const QList<QGraphicsItem *> selected = m_scene->selectedItems();
        const QList<QGraphicsItem *> all =
            selected.isEmpty() ? QList<QGraphicsItem *>() : m_scene->items(Qt::AscendingOrder);
        const QList<QGraphicsItem *> next = candidates(all, selected);
        if (!next.isEmpty() && !all.contains(next.first()))
            break;
        const bool same = m_decoration && !next.isEmpty() && sameItems(next, m_decoration->items());
        if (!force && (same || (!m_decoration && next.isEmpty())))
            break;
        force = false;
        const bool had = m_decoration;
        release();
        // Read again: the old decoration and its handles are gone from the list, the released
        // items stand in their own places again, and host slots on the release may have
        // deleted or restacked items.
        if (!next.isEmpty())
            build(next, m_scene->items(Qt::AscendingOrder));
        if (!self)
            return;
        if (had || m_decoration)
            Q_EMIT decorationChanged(m_decoration.data());
        if (!self)
            return;
        // A batch that a host's slot opened takes the next round at its end.
        if (!m_rebuildPending || !m_scene || m_holdRebuilds > 0)
            break;
    }
    m_rebuilding = false;
}

QList<QGraphicsItem *> SelectionDecorator::candidates(const QList<QGraphicsItem *> &all,
                                                      const QList<QGraphicsItem *> &selected) const
{
    QList<QGraphicsItem *> result;
    if (!m_scene)
        return result;
    const auto parentOf = [this](const QGraphicsItem *item) {
        QGraphicsItem *parent = item->parentItem();
        return parent && parent == m_decoration.data() ? parent->parentItem() : parent;
    };
    QList<QGraphicsItem *> eligible;
    for (QGraphicsItem *item : selected) {
        if (!(item->flags() & QGraphicsItem::ItemIsSelectable) || isDecorationPart(item))
            continue;
        bool eligibleItem = true;
        for (QGraphicsItem *a = parentOf(item); a && eligibleItem; a = a->parentItem()) {
            // Items of a host's own decoration stay there; so do those whose ancestor dies.
            eligibleItem =
                !a->isSelected() && !isDecorationPart(a) && !SelectionGroup::isBeingDestroyed(a);
        }
        if (eligibleItem)
            eligible.append(item);
    }
    if (eligible.isEmpty())
        return result;

    QGraphicsItem *parent = parentOf(eligible.first());
    bool oneParent = true;
    for (const QGraphicsItem *item : std::as_const(eligible))
        oneParent = oneParent && parentOf(item) == parent;
    if (!oneParent) {
        // The first of them in stacking order decides.
        const QSet<QGraphicsItem *> set(eligible.cbegin(), eligible.cend());
        for (QGraphicsItem *item : all) {
            if (set.contains(item)) {
                parent = parentOf(item);
                break;
            }
        }
    }
    for (QGraphicsItem *item : std::as_const(eligible)) {
        if (parentOf(item) == parent)
            result.append(item);
    }
    return result;
}

QGraphicsItem *SelectionDecorator::siblingAbove(const QList<QGraphicsItem *> &members,
                                                const QList<QGraphicsItem *> &all)
{
    // Among siblings of equal z the newest stacks on top; the decoration must not lift its
    // members above those that covered them.
    QGraphicsItem *parent = members.first()->parentItem();
    const qreal z = topZ(members);
    const QSet<QGraphicsItem *> set(members.cbegin(), members.cend());
    int top = -1;
    for (int i = 0; i < all.size(); ++i) {
        if (set.contains(all.at(i)))
            top = i;
    }
    for (int i = top + 1; top >= 0 && i < all.size(); ++i) {
        QGraphicsItem *item = all.at(i);
        if (item->parentItem() == parent && item->zValue() == z && !set.contains(item))
            return item;
    }
    return nullptr;
}

void SelectionDecorator::build(const QList<QGraphicsItem *> &items,
                               const QList<QGraphicsItem *> &all)
{
    QGraphicsItem *parent = items.first()->parentItem();
    QGraphicsItem *above = siblingAbove(items, all);

    auto *group = new SelectionGroup(this, parent);
    if (!parent)
        m_scene->addItem(group);
    m_decoration = group;
    m_appliedZoom = 0;
    const QPointer<SelectionGroup> guard(group);
    const QList<AbstractTool *> tools = m_factory(items, group->toolOwner());
    if (!guard)
        return;
    group->setTools(tools);
    group->setStylingObject(stylingObject());
    group->setBoundsVisible(m_boundsVisible);
    connect(group, &GroupDecoration::sceneGeometryChanged, this,
            &SelectionDecorator::geometryChanged);
    connect(group, &GroupDecoration::contentEdited, this, &SelectionDecorator::onContentEdited);
    group->wrap(items);
    if (!guard)
        return;
    const QList<QGraphicsItem *> members = group->items();
    for (QGraphicsItem *item : members) {
        if (QGraphicsObject *object = item->toGraphicsObject())
            connect(object, &QGraphicsObject::zChanged, group, [this] { followZ(); });
    }
    followZ();
    if (above)
        group->stackBefore(above);
    followZoom();
    takeBaseline();
}

void SelectionDecorator::release()
{
    SelectionGroup *group = m_decoration;
    m_decoration = nullptr;
    m_baseline.reset();
    m_pressMember = nullptr;
    if (!group)
        return;
    group->detach();
    disconnect(group, nullptr, this, nullptr);
    group->release();
    delete group;
}

void SelectionDecorator::decorationDestroyed(SelectionGroup *group)
{
    if (m_decoration.data() != group)
        return;
    m_decoration = nullptr;
    m_baseline.reset();
    m_pressMember = nullptr;
    disconnect(group, nullptr, this, nullptr);
    // Selection changes while its members die are not built upon; its last QObject signal
    // comes after them.
    m_dying = group;
    connect(group, &QObject::destroyed, this, [this] { m_dying = nullptr; });
    // A host that deletes the decoration keeps its items; a scene or parent that deletes all
    // its items takes them along.
    QGraphicsScene *scene = group->scene();
    QGraphicsItem *parent = group->parentItem();
    if (!(parent && SelectionGroup::isBeingDestroyed(parent))
        && !(scene && !isIndexed(scene, group)))
        group->release();
    Q_EMIT decorationChanged(nullptr);
}

bool SelectionDecorator::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_viewport.data() && event->type() == QEvent::Paint) {
        followZoom();
        // Plain members announce no change of z; a host's restacking shows from this paint on.
        if (m_decoration)
            followZ();
        return false;
    }
    if (watched == m_scene.data() && m_enabled) {
        switch (event->type()) {
        case QEvent::GraphicsSceneMousePress:
        case QEvent::GraphicsSceneMouseDoubleClick:
        case QEvent::GraphicsSceneMouseRelease:
            return sceneFilter(static_cast<QGraphicsSceneMouseEvent *>(event));
        default:
            break;
        }
    }
    return QObject::eventFilter(watched, event);
}

bool SelectionDecorator::sceneFilter(QGraphicsSceneMouseEvent *event)
{
    switch (event->type()) {
    case QEvent::GraphicsSceneMousePress:
        if (!m_buttonsDown) {
            // First in line for the rest of the gesture, so that handing the release to the
            // scene below reaches every other filter exactly once. Moving to the front keeps
            // the place of the filters after us in this dispatch.
            m_scene->installEventFilter(this);
            m_pressScenePos = event->scenePos();
            m_pressMember =
                event->button() == Qt::LeftButton ? memberAt(event->scenePos()) : nullptr;
            // Host changes since the last edit belong to no undo step of ours.
            takeBaseline();
            m_pressPositions.clear();
            if (event->button() == Qt::LeftButton) {
                // Qt moves the item pressed and the selected ones itself, outside any
                // decoration; their move becomes an undo step all the same.
                QList<QGraphicsItem *> movable = m_scene->items(event->scenePos());
                movable += m_scene->selectedItems();
                for (QGraphicsItem *item : std::as_const(movable)) {
                    if (item->flags() & QGraphicsItem::ItemIsMovable)
                        m_pressPositions.insert(item, item->pos());
                }
            }
        }
        m_buttonsDown = true;
        return false;
    case QEvent::GraphicsSceneMouseDoubleClick:
        m_buttonsDown = true;
        m_pressMember = nullptr;
        passDoubleClick(event);
        return false;
    default:
        break;
    }
    if (event->buttons() != Qt::NoButton || m_dispatchingRelease)
        return false;

    // The last button comes up: the scene and every filter handle the release first, so that
    // its grabber finishes its gesture, and then the selection is read.
    QGraphicsItem *clicked = nullptr;
    if (event->button() == Qt::LeftButton && m_decoration && m_pressMember
        && m_scene->mouseGrabberItem() == m_decoration.data()
        && m_decoration->isMember(m_pressMember) && event->scenePos() == m_pressScenePos)
        clicked = m_pressMember;
    const bool toggle = event->modifiers() & Qt::ControlModifier;
    m_pressMember = nullptr;

    const QPointer<SelectionDecorator> self(this);
    m_dispatchingRelease = true;
    QCoreApplication::sendEvent(m_scene, event);
    if (!self)
        return true;
    m_dispatchingRelease = false;
    m_buttonsDown = false;
    if (!m_scene)
        return true;
    if (m_doubleClickGrab && m_scene->mouseGrabberItem() == m_doubleClickGrab)
        m_doubleClickGrab->ungrabMouse();
    m_doubleClickGrab = nullptr;
    if (clicked && m_decoration && m_decoration->isMember(clicked))
        finishClick(clicked, toggle);
    if (!self)
        return true;
    const std::unique_ptr<GroupState> moved = takeQtMove();
    if (!self)
        return true;
    flushPending();
    if (self && moved && m_decoration && recordEdit(*moved, GroupState::capture(m_decoration))
        && self)
        Q_EMIT contentEdited();
    return true;
}

std::unique_ptr<GroupState> SelectionDecorator::takeQtMove()
{
    const QHash<QGraphicsItem *, QPointF> pressed = std::exchange(m_pressPositions, {});
    if (pressed.isEmpty() || !m_scene)
        return nullptr;
    // As a fresh decoration around them would hold them: an upright frame at the origin.
    auto before = std::make_unique<GroupState>();
    before->scene = m_scene;
    bool moved = false;
    const QList<QGraphicsItem *> selected = m_scene->selectedItems();
    for (QGraphicsItem *item : selected) {
        if (m_decoration && item->parentItem() == m_decoration.data())
            return nullptr;
        GroupState::Member member = GroupState::Member::capture(item);
        const auto press = pressed.constFind(item);
        if (press != pressed.constEnd() && press.value() != member.pos) {
            member.pos = press.value();
            moved = true;
        }
        before->members.append(member);
    }
    return moved ? std::move(before) : nullptr;
}

void SelectionDecorator::finishClick(QGraphicsItem *member, bool toggle)
{
    // As Qt's own items do on a click that did not move: the multi-select modifier toggles the
    // item, a plain click keeps only it.
    if (toggle) {
        member->setSelected(false);
        return;
    }
    if (m_decoration->items().size() < 2)
        return;
    // A host slot on the first change may delete us, the scene or the member.
    const QPointer<SelectionDecorator> self(this);
    ++m_holdRebuilds;
    m_scene->clearSelection();
    if (!self)
        return;
    if (m_scene && m_decoration && m_decoration->isMember(member))
        member->setSelected(true);
    if (self)
        --m_holdRebuilds;
}

void SelectionDecorator::passDoubleClick(QGraphicsSceneMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !m_decoration || m_scene->mouseGrabberItem())
        return;
    QGraphicsItem *member = memberAt(event->scenePos());
    if (!member || !m_decoration->passButtons(member)
        || !(member->acceptedMouseButtons() & Qt::LeftButton))
        return;
    if ((member->flags() & QGraphicsItem::ItemIsFocusable) && !member->hasFocus())
        member->setFocus(Qt::MouseFocusReason);
    // Grabbed, the member gets the double-click itself; the scene would turn it into a press
    // for an item that did not take the first click.
    member->grabMouse();
    m_doubleClickGrab = member;
}

QGraphicsItem *SelectionDecorator::memberAt(const QPointF &scenePos) const
{
    if (!m_decoration)
        return nullptr;
    const QList<QGraphicsItem *> under =
        m_scene->items(scenePos, Qt::IntersectsItemShape, Qt::DescendingOrder,
                       m_view ? m_view->viewportTransform() : QTransform());
    for (QGraphicsItem *item : under) {
        QGraphicsItem *member = item;
        while (member && member->parentItem() != m_decoration.data())
            member = member->parentItem();
        if (member)
            return m_decoration->isMember(member) ? member : nullptr;
        if (item == m_decoration.data() || (item->acceptedMouseButtons() & Qt::LeftButton))
            return nullptr;
    }
    return nullptr;
}

void SelectionDecorator::followZoom()
{
    if (m_view && m_view->viewport() != m_viewport.data()) {
        // A host may give the view another viewport at any time.
        if (m_viewport)
            m_viewport->removeEventFilter(this);
        m_viewport = m_view->viewport();
        m_viewport->installEventFilter(this);
    }
    if (!m_view || !m_decoration)
        return;
    QTransform t = m_view->transform();
    if (const QGraphicsItem *parent = m_decoration->parentItem())
        t = parent->sceneTransform() * t;
    const qreal zoom = std::sqrt(std::abs(t.determinant()));
    if (!std::isfinite(zoom) || zoom <= 0 || zoom == m_appliedZoom)
        return;
    m_appliedZoom = zoom;
    m_decoration->setViewScale(1 / zoom);
}

void SelectionDecorator::followZ()
{
    const QList<QGraphicsItem *> members = decoratedItems();
    if (!members.isEmpty())
        m_decoration->setZValue(topZ(members));
}

void SelectionDecorator::takeBaseline()
{
    if (m_decoration)
        m_baseline.reset(new GroupState(GroupState::capture(m_decoration)));
    else
        m_baseline.reset();
}

void SelectionDecorator::onContentEdited()
{
    if (!m_decoration)
        return;
    const QPointer<SelectionDecorator> self(this);
    const GroupState after = GroupState::capture(m_decoration);
    const GroupState before = m_baseline ? *m_baseline : after;
    recordEdit(before, after);
    if (self)
        Q_EMIT contentEdited();
}

bool SelectionDecorator::recordEdit(const GroupState &before, const GroupState &after)
{
    GroupState ordered = before;
    ordered.orderLike(after);
    m_baseline.reset(new GroupState(after));
    // Only a real change of the same items is an undo step, whatever the decoration reported.
    if (!ordered.sameItems(after) || ordered.sameGeometry(after))
        return false;
    if (m_undoStack)
        m_undoStack->push(new GroupEditCommand(this, ordered, after));
    return true;
}

void SelectionDecorator::restoreState(const GroupState &state)
{
    if (!m_scene || !m_enabled || state.scene != m_scene) {
        state.applyReleased();
        return;
    }
    const QList<QGraphicsItem *> live = state.liveItems(m_decoration);
    const QSet<QGraphicsItem *> wanted(live.cbegin(), live.cend());
    // A host slot on the selection may delete us or any of these items: the scene announces
    // the whole change once, after it, as its own clearSelection() does.
    const QPointer<SelectionDecorator> self(this);
    const QPointer<QGraphicsScene> scene(m_scene);
    ++m_holdRebuilds;
    bool changed = false;
    {
        const QSignalBlocker quiet(scene.data());
        const QList<QGraphicsItem *> selected = scene->selectedItems();
        for (QGraphicsItem *item : selected) {
            if (!wanted.contains(item)) {
                item->setSelected(false);
                changed = changed || !item->isSelected();
            }
        }
        for (QGraphicsItem *item : live) {
            const bool was = item->isSelected();
            item->setSelected(true);
            changed = changed || item->isSelected() != was;
        }
    }
    if (changed && scene)
        Q_EMIT scene->selectionChanged();
    if (!self) {
        state.applyReleased();
        return;
    }
    --m_holdRebuilds;
    m_rebuildPending = false;
    rebuildNow(false);
    if (m_decoration)
        state.applyTo(m_decoration);
    else
        state.applyReleased();
    takeBaseline();
}
