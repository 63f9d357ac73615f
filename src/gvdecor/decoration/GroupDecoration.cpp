// SPDX-License-Identifier: MIT
#include <gvdecor/decoration/GroupDecoration.h>

#include "ChildGeometry_p.h"
#include "ChildKinds_p.h"
#include "StackingPlaces_p.h"

#include <gvdecor/handles/AbstractHandle.h>
#include <gvdecor/styling/DrawUtils.h>
#include <gvdecor/styling/StylingObject.h>
#include <gvdecor/tools/AbstractTool.h>
#include <gvdecor/transform/TransformHelpers.h>

#include "../items/ItemTransforms_p.h"
#include "../transform/FiniteGeometry_p.h"
#include "KeyboardEditing_p.h"
#include "ToolNotice_p.h"

#include <QCursor>
#include <QGraphicsScene>
#include <QGraphicsSceneMouseEvent>
#include <QHash>
#include <QKeyEvent>
#include <QMetaMethod>
#include <QMetaObject>
#include <QPainter>
#include <QPainterPath>
#include <QSet>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

using namespace gvdecor::detail;

namespace {

// Equal to the last bit, sign of zero included.
bool sameBits(const QRectF &a, const QRectF &b)
{
    const qreal ea[] = {a.x(), a.y(), a.width(), a.height()};
    const qreal eb[] = {b.x(), b.y(), b.width(), b.height()};
    return std::memcmp(ea, eb, sizeof ea) == 0;
}

// Whether a slot listens to the signal of the object. QObject keeps the question protected; a
// pointer to the member, named through a class that makes it public, asks it of any object.
bool isConnected(const QObject *object, const QMetaMethod &signal)
{
    struct Peek : QObject
    {
        using QObject::isSignalConnected;
    };
    const auto isSignalConnected = &Peek::isSignalConnected;
    return (object->*isSignalConnected)(signal);
}

// Whether adopting an item can reach a host slot: through its own announcements of the move
// and the new parent, or the childrenChanged() of its old parent or of the adopter. Looking
// up a class's signals costs more than asking about them; a list's items mostly share a few
// classes.
class HostReach
{
public:
    bool mayReachHost(QGraphicsItem *item, const GroupDecoration *adopter)
    {
        const QGraphicsObject *object = item->toGraphicsObject();
        if (object) {
            for (const QMetaMethod &signal : signalsOf(object->metaObject())) {
                if (isConnected(object, signal))
                    return true;
            }
        }
        const QGraphicsItem *oldParent = item->parentItem();
        const QGraphicsObject *oldParentObject =
            oldParent ? oldParent->toGraphicsObject() : nullptr;
        if (oldParentObject && isConnected(oldParentObject, childrenChanged()))
            return true;
        return isConnected(adopter, childrenChanged());
    }

private:
    static const QMetaMethod &childrenChanged()
    {
        static const QMetaMethod signal =
            QMetaMethod::fromSignal(&QGraphicsObject::childrenChanged);
        return signal;
    }

    const QVector<QMetaMethod> &signalsOf(const QMetaObject *meta)
    {
        if (meta != m_class) {
            m_class = meta;
            m_signals.clear();
            for (int i = 0; i < meta->methodCount(); ++i) {
                const QMetaMethod method = meta->method(i);
                if (method.methodType() == QMetaMethod::Signal)
                    m_signals.append(method);
            }
        }
        return m_signals;
    }

    const QMetaObject *m_class = nullptr;
    QVector<QMetaMethod> m_signals;
};

// An entry of setItems(), kept so that one a host slot deleted is never touched.
struct Entry
{
    QGraphicsItem *item;
    QPointer<QGraphicsObject> object;
    bool isObject;
    // Guarded for a plain item only, whose scene is where it is looked up.
    QPointer<QGraphicsScene> scene;
    bool sceneless;
    bool adoptable;
};

} // namespace

GroupDecoration::UpdateBatch::UpdateBatch(GroupDecoration *decoration)
    : m_decoration(decoration)
{
    if (!decoration) {
        qWarning("GroupDecoration::UpdateBatch: no decoration given; nothing is deferred");
        return;
    }
    ++decoration->m_batchDepth;
}

GroupDecoration::UpdateBatch::~UpdateBatch()
{
    GroupDecoration *decoration = m_decoration;
    if (!decoration || --decoration->m_batchDepth > 0 || !decoration->m_batchChanged)
        return;
    decoration->m_batchChanged = false;
    decoration->updateDecoration();
}

GroupDecoration::GroupDecoration(QGraphicsItem *parent)
    : QGraphicsObject(parent)
    , m_places(std::make_unique<StackingPlaces>())
{
    setFlag(QGraphicsItem::ItemIsSelectable, false);
    setFlag(QGraphicsItem::ItemIsMovable, true);
    setFlag(QGraphicsItem::ItemSendsGeometryChanges, true);
}

GroupDecoration::~GroupDecoration()
{
    // Left to QGraphicsItem's destructor, the children would die after this object's own part:
    // a host slot reached from their end (the scene's selectionChanged, say) that still holds
    // us in a QPointer would then read freed members. Their change signals must not start a
    // cycle meanwhile.
    disconnectItems();
    for (QList<QGraphicsItem *> children = childItems(); !children.isEmpty();
         children = childItems())
        delete children.first();
}

void GroupDecoration::disconnectItems()
{
    for (const QPointer<QGraphicsObject> &object : std::as_const(m_connected)) {
        if (object)
            QObject::disconnect(object, nullptr, this, nullptr);
    }
    m_connected.clear();
}

bool GroupDecoration::canAdopt(const QGraphicsItem *item) const
{
    return item && item != this && !item->isAncestorOf(this) && !isOfOtherScene(item)
        && !isOwnHandle(item);
}

bool GroupDecoration::isOwnHandle(const QGraphicsItem *item) const
{
    // Asked for every item adopted: most are told apart by their address alone.
    if (!ChildKinds::isAmong(m_handleAddresses, item))
        return false;
    for (const QPointer<AbstractHandle> &handle : m_handles) {
        if (handle && handle.data() == item)
            return true;
    }
    return false;
}

bool GroupDecoration::isOfOtherScene(const QGraphicsItem *item) const
{
    return item->scene() && item->scene() != scene();
}

QList<QGraphicsItem *> GroupDecoration::stillChildren(const QList<QGraphicsItem *> &items,
                                                      quint64 removalsSince) const
{
    if (removalsSince == m_childRemovals)
        return items;
    const QList<QGraphicsItem *> children = childItems();
    const QSet<QGraphicsItem *> live(children.cbegin(), children.cend());
    QList<QGraphicsItem *> result;
    for (QGraphicsItem *item : items) {
        if (live.contains(item))
            result.append(item);
    }
    return result;
}

QList<QGraphicsItem *> GroupDecoration::stillDescendants(const QList<QGraphicsItem *> &items) const
{
    QSet<const QGraphicsItem *> live;
    QList<QGraphicsItem *> pending = childItems();
    while (!pending.isEmpty()) {
        QGraphicsItem *item = pending.takeLast();
        live.insert(item);
        pending.append(item->childItems());
    }
    QList<QGraphicsItem *> result;
    for (QGraphicsItem *item : items) {
        if (live.contains(item))
            result.append(item);
    }
    return result;
}

bool GroupDecoration::isAdoptable(const QGraphicsItem *item) const
{
    if (!canAdopt(item) || !ItemTransforms::hasInvertibleProperties(item))
        return false;
    bool ok = false;
    item->itemTransform(this, &ok);
    return ok;
}

void GroupDecoration::addItem(QGraphicsItem *item)
{
    if (isAdoptable(item))
        m_places->remember({item}, this);
    adopt(item);
}

void GroupDecoration::adopt(QGraphicsItem *item)
{
    // Both moves announce themselves, and the host's slots may delete the item or us.
    const QPointer<GroupDecoration> self(this);
    const QPointer<QGraphicsObject> object(item ? item->toGraphicsObject() : nullptr);
    adopt(item, self, object);
}

void GroupDecoration::adopt(QGraphicsItem *item, const QPointer<GroupDecoration> &self,
                            const QPointer<QGraphicsObject> &object)
{
    if (!item) {
        qWarning("QGraphicsItemGroup::addToGroup: cannot add null item");
        return;
    }
    if (item == this) {
        qWarning("QGraphicsItemGroup::addToGroup: cannot add a group to itself");
        return;
    }
    if (item->isAncestorOf(this)) {
        qWarning("QGraphicsItemGroup::addToGroup: cannot add an ancestor of the group");
        return;
    }
    if (isOwnHandle(item)) {
        // Connected, each placement of it would run the cycle once more.
        qWarning("QGraphicsItemGroup::addToGroup: cannot add one of the group's own handles");
        return;
    }
    if (isOfOtherScene(item)) {
        // Qt itself crashes reparenting an item across scenes.
        qWarning("QGraphicsItemGroup::addToGroup: cannot add an item of another scene");
        return;
    }
    bool ok = ItemTransforms::hasInvertibleProperties(item);
    const QTransform t = ok ? item->itemTransform(this, &ok) : QTransform();
    if (!ok) {
        qWarning("QGraphicsItemGroup::addToGroup: could not find a valid transformation from "
                 "item to group coordinates");
        return;
    }
    const bool isObject = object;
    const auto gone = [&]() {
        return !self || (isObject && !object);
    };
    item->setPos(mapFromItem(item, 0, 0));
    if (gone())
        return;
    item->setParentItem(this);
    if (gone() || item->parentItem() != this)
        return;
    ItemTransforms::absorb(item, t);
    update();
}

void GroupDecoration::removeItem(QGraphicsItem *item)
{
    if (QGraphicsItem *released = release(item))
        m_places->restore({released}, parentItem(), scene());
}

QGraphicsItem *GroupDecoration::release(QGraphicsItem *item)
{
    if (!item) {
        qWarning("QGraphicsItemGroup::removeFromGroup: cannot remove null item");
        return nullptr;
    }
    QGraphicsItem *p = parentItem();
    const QTransform t = p ? item->itemTransform(p) : item->sceneTransform();
    const QPointF oldPos = p ? item->mapToItem(p, 0, 0) : item->mapToScene(0, 0);
    // The host's slots on these moves may delete the item.
    const QPointer<QGraphicsObject> object(item->toGraphicsObject());
    const bool isObject = object;
    item->setParentItem(p);
    if (isObject && !object)
        return nullptr;
    item->setPos(oldPos);
    if (isObject && !object)
        return nullptr;
    ItemTransforms::absorb(item, t);
    return item;
}

void GroupDecoration::clear()
{
    // A host's item may react to its release by changing others we still wrap.
    const UpdateBatch batch(this);
    const QPointer<GroupDecoration> self(this);
    QList<QGraphicsItem *> wrapped = items();
    QList<QGraphicsItem *> released;
    released.reserve(wrapped.size());
    // A host slot on one release may delete wrapped items still to come.
    while (!wrapped.isEmpty()) {
        QGraphicsItem *item = wrapped.takeFirst();
        if (QGraphicsObject *object = item->toGraphicsObject())
            QObject::disconnect(object, nullptr, this, nullptr);
        const quint64 removals = m_childRemovals;
        if (QGraphicsItem *done = release(item))
            released.append(done);
        if (!self)
            return;
        // Our own release counts once.
        wrapped = stillChildren(wrapped, removals + 1);
    }
    // Items deleted since their release are no longer siblings, and are passed over unread.
    m_places->restore(released, parentItem(), scene());
    m_places->clear();
    // Also entries that were connected but never adopted, or that left us some other way.
    disconnectItems();
    setTransform(QTransform(), false);
    updateDecoration();
}

void GroupDecoration::connectItem(const QPointer<QGraphicsObject> &object, bool hasGeometrySignal)
{
    QGraphicsObject *sender = object.data();
    if (!sender)
        return;
    m_connected.append(object);
    connect(sender, &QGraphicsObject::enabledChanged, this, &GroupDecoration::updateDecoration);
    connect(sender, &QGraphicsObject::opacityChanged, this, &GroupDecoration::updateDecoration);
    connect(sender, &QGraphicsObject::rotationChanged, this, &GroupDecoration::updateDecoration);
    connect(sender, &QGraphicsObject::scaleChanged, this, &GroupDecoration::updateDecoration);
    connect(sender, &QGraphicsObject::visibleChanged, this, &GroupDecoration::updateDecoration);
    connect(sender, &QGraphicsObject::xChanged, this, &GroupDecoration::updateDecoration);
    connect(sender, &QGraphicsObject::yChanged, this, &GroupDecoration::updateDecoration);
    connect(sender, &QGraphicsObject::zChanged, this, &GroupDecoration::updateDecoration);
    if (hasGeometrySignal)
        connect(sender, SIGNAL(geometryChanged()), this, SLOT(updateDecoration()));
}

void GroupDecoration::setItems(const QList<QGraphicsItem *> &items)
{
    // An entry that can never be adopted is skipped as if it were not listed: the warning,
    // and no rotation, connection or z-value from it.
    QVector<Entry> entries;
    entries.reserve(items.size());
    int count = 0;
    qreal lastZ = 0;
    // Copied, a guard costs less than a new one, and the items mostly share a scene.
    QPointer<QGraphicsScene> lastScene;
    for (QGraphicsItem *item : items) {
        const bool adoptable = canAdopt(item);
        QGraphicsObject *object = item ? item->toGraphicsObject() : nullptr;
        QGraphicsScene *itemScene = item ? item->scene() : nullptr;
        if (!object && itemScene != lastScene)
            lastScene = itemScene;
        entries.append(
            {item, object, object != nullptr, object ? nullptr : lastScene, !itemScene, adoptable});
        if (adoptable) {
            ++count;
            lastZ = item->zValue();
        }
    }

    // From here on every step may reach a host slot that deletes an entry or us.
    const QPointer<GroupDecoration> self(this);
    // One cycle for the release and the adoption together.
    const UpdateBatch batch(this);
    clear();
    if (!self)
        return;
    QSet<QGraphicsItem *> sceneItems;
    QGraphicsScene *sceneItemsOf = nullptr;
    bool sceneItemsStale = true;
    // Objects are guarded; a plain item is looked up among its scene's items again whenever a
    // host slot may have run since. One without a scene cannot be checked.
    const auto alive = [&](const Entry &entry) {
        if (entry.isObject)
            return !entry.object.isNull();
        if (!entry.scene)
            return entry.sceneless;
        if (sceneItemsStale || sceneItemsOf != entry.scene) {
            const QList<QGraphicsItem *> all = entry.scene->items();
            sceneItems = QSet<QGraphicsItem *>(all.cbegin(), all.cend());
            sceneItemsOf = entry.scene;
            sceneItemsStale = false;
        }
        return sceneItems.contains(entry.item);
    };
    // A lone entry turns us to its rotation. The turn moves us in the scene, and a host slot on
    // that may delete the entry or us.
    for (const Entry &entry : std::as_const(entries)) {
        if (count == 1 && entry.adoptable && alive(entry)) {
            const double angle = Tessel::ExtractRotation(entry.item->itemTransform(this));
            setTransform(QTransform().rotate(angle, Qt::ZAxis), true);
            if (!self)
                return;
            sceneItemsStale = true;
            break;
        }
    }
    // Adopted in their stacking order, so that they keep it among themselves while wrapped and
    // once released; the others only warn.
    QList<QGraphicsItem *> adoptable;
    QVector<int> entryOf;
    for (int i = 0; i < entries.size(); ++i) {
        const Entry &entry = entries.at(i);
        if (entry.item && !alive(entry))
            continue;
        if (!isAdoptable(entry.item)) {
            adopt(entry.item);
            continue;
        }
        adoptable.append(entry.item);
        entryOf.append(i);
    }
    QVector<int> order = m_places->remember(adoptable, this);
    for (int &index : order)
        index = entryOf.at(index);
    // Plain entries in a scene, still to be looked up among its items.
    const auto isLookedUp = [](const Entry &entry) {
        return !entry.isObject && !entry.sceneless;
    };
    int lookupsLeft = 0;
    for (int index : std::as_const(order)) {
        if (isLookedUp(entries.at(index)))
            ++lookupsLeft;
    }
    HostReach reach;
    for (int index : std::as_const(order)) {
        const Entry &entry = entries.at(index);
        if (isLookedUp(entry))
            --lookupsLeft;
        if (!alive(entry))
            continue;
        // Only a host slot can delete a plain entry meanwhile; re-reading the scene's items
        // after every object would make a mixed list quadratic. With no plain entry to come,
        // there is nothing to re-read for.
        const bool mayReachHost = lookupsLeft > 0 && reach.mayReachHost(entry.item, this);
        adopt(entry.item, self, entry.object);
        if (!self)
            return;
        if (mayReachHost)
            sceneItemsStale = true;
    }
    // Looking a signal up by name costs more than connecting it; a selection's items mostly
    // share a few classes.
    const QMetaObject *lastClass = nullptr;
    bool lastHasGeometrySignal = false;
    for (const Entry &entry : std::as_const(entries)) {
        if (!entry.adoptable || !entry.object)
            continue;
        if (entry.object->metaObject() != lastClass) {
            lastClass = entry.object->metaObject();
            lastHasGeometrySignal = lastClass->indexOfSignal("geometryChanged()") != -1;
        }
        connectItem(entry.object, lastHasGeometrySignal);
    }
    if (count > 0)
        setZValue(lastZ);
    if (self)
        updateDecoration();
}

QList<QGraphicsItem *> GroupDecoration::items() const
{
    ChildKinds kinds(liveHandles());
    QList<QGraphicsItem *> result;
    const QList<QGraphicsItem *> children = childItems();
    result.reserve(children.size());
    for (QGraphicsItem *child : children) {
        // A child in its destructor is on its way out, and a change it announces from there
        // must not measure it.
        if (kinds.of(child) == ChildKinds::Wrapped)
            result.append(child);
    }
    return result;
}

QVector<const QGraphicsItem *> GroupDecoration::liveHandles() const
{
    QVector<const QGraphicsItem *> handles;
    handles.reserve(m_handles.size());
    for (const QPointer<AbstractHandle> &handle : m_handles) {
        if (handle)
            handles.append(handle.data());
    }
    return handles;
}

QRectF GroupDecoration::itemsRect() const
{
    return ChildGeometry(this, liveHandles(), ChildGeometry::FrameOnly).frame();
}

void GroupDecoration::setGroupTransform(const QTransform &transform)
{
    if ((flags() & ItemSendsScenePositionChanges)
        && !isSignalConnected(QMetaMethod::fromSignal(&GroupDecoration::sceneGeometryChanged)))
        setFlag(ItemSendsScenePositionChanges, false);
    // The cycle announces it, with the handles in place.
    m_applyingTransform = true;
    setTransform(transform, false);
    m_applyingTransform = false;
    updateDecoration();
}

QTransform GroupDecoration::handleTransform() const
{
    const QTransform t = transform();
    const QPointF d = Tessel::ExtractTranslate(t);
    return QTransform::fromScale(m_viewScale, m_viewScale)
        * QTransform().rotate(Tessel::ExtractRotation(t), Qt::ZAxis)
        * QTransform::fromTranslate(d.x(), d.y()) * t.inverted();
}

void GroupDecoration::updateDecoration()
{
    if (m_batchDepth > 0) {
        m_batchChanged = true;
        return;
    }
    if (m_updating) {
        m_updatePending = true;
        return;
    }
    // Bounded: such a loop need not settle, and recursing through it would never end.
    const int maxRuns = 3;
    // A handle that another decoration wraps reports each change to it, and a host slot there
    // may delete us: every step checks, and the lists are copies.
    const QPointer<GroupDecoration> self(this);
    const QVector<QPointer<AbstractHandle>> handles = m_handles;
    const QList<QPointer<AbstractTool>> tools = m_tools;
    m_updating = true;
    for (int run = 0; run < maxRuns; ++run) {
        m_updatePending = false;
        const QTransform handleTransform = this->handleTransform();
        for (const QPointer<AbstractHandle> &handle : handles) {
            if (!handle || ChildKinds::isDying(handle))
                continue;
            handle->setTransform(handleTransform, false);
            if (handle)
                handle->setZValue(1000);
            if (!self)
                return;
        }
        // One walk measures the frame and the wrapped items' share of the bounding rectangle;
        // the handles' share follows once the tools have placed them.
        const ChildGeometry geometry(this, liveHandles(), ChildGeometry::FrameAndBounds);
        const QRectF rect = geometry.frame();
        // A tool may be destroyed by the host while the decoration lives on.
        for (const QPointer<AbstractTool> &tool : tools) {
            if (tool)
                tool->update(rect);
            if (!self)
                return;
        }
        QRectF bounds = geometry.childrenRect();
        // Qt measures again where the walk cannot vouch for its last bit, or where a tool
        // changed our items or children meanwhile; never over an item in its destructor,
        // whose boundingRect() is gone.
        if (!geometry.hasDying()
            && (!geometry.isExact() || m_updatePending || childItems() != geometry.children()))
            bounds = childrenBoundingRect();
        storeBounds(bounds, rect);
        Q_EMIT geometryChanged();
        // The host's slots may destroy this decoration.
        if (!self)
            return;
        Q_EMIT sceneGeometryChanged();
        if (!self)
            return;
        if (!m_updatePending)
            break;
    }
    m_updating = false;
    m_updatePending = false;
}

void GroupDecoration::storeBounds(const QRectF &bounds, const QRectF &frame)
{
    // Announcing a change costs a walk over all children in Qt's BSP index; announce only a
    // real one, and repaint a frame that moved inside unchanged bounds.
    if (sameBits(bounds, m_boundingRect)) {
        if (!sameBits(frame, m_frame))
            update();
    } else {
        prepareGeometryChange();
        m_boundingRect = bounds;
    }
    m_frame = frame;
}

QRectF GroupDecoration::boundingRect() const
{
    return m_boundingRect;
}

QPainterPath GroupDecoration::shape() const
{
    QPainterPath path;
    path.addRect(itemsRect());
    return path;
}

void GroupDecoration::setTools(const QList<AbstractTool *> &tools)
{
    if (!m_tools.isEmpty()) {
        qWarning("GroupDecoration::setTools: tools are installed once; ignoring the new list");
        return;
    }
    QSet<AbstractHandle *> known;
    for (AbstractTool *tool : tools) {
        if (!tool) {
            qWarning("GroupDecoration::setTools: skipping a null tool");
            continue;
        }
        m_tools.append(tool);
        // A host's tool may do anything here, even delete us or itself.
        const QPointer<GroupDecoration> self(this);
        const QPointer<AbstractTool> guard(tool);
        tool->setupGroup(this);
        if (!self)
            return;
        if (!guard)
            continue;
        const QSet<AbstractHandle *> handles = tool->handles();
        for (AbstractHandle *handle : handles) {
            if (handle && !known.contains(handle)) {
                known.insert(handle);
                m_handles.append(handle);
                const QGraphicsItem *address = handle;
                m_handleAddresses.insert(
                    std::lower_bound(m_handleAddresses.begin(), m_handleAddresses.end(), address),
                    address);
            }
        }
    }
    updateDecoration();
}

QList<AbstractTool *> GroupDecoration::tools() const
{
    QList<AbstractTool *> live;
    for (const QPointer<AbstractTool> &tool : m_tools) {
        if (tool)
            live.append(tool.data());
    }
    return live;
}

qreal GroupDecoration::viewScale() const
{
    return m_viewScale;
}

void GroupDecoration::setViewScale(qreal s)
{
    // A millionfold zoom either way is far beyond any editor's. Past it, handles of a few
    // millionths of a unit crash Qt's path clipper when they are hit-tested, handles of
    // millions of units overflow once the group shrinks, and a NaN would stay for good.
    const qreal minViewScale = 1e-6;
    const qreal maxViewScale = 1e6;
    if (!(s >= minViewScale && s <= maxViewScale)) {
        qWarning("GroupDecoration::setViewScale: ignoring %g, the view scale must lie between %g "
                 "and %g",
                 s, minViewScale, maxViewScale);
        return;
    }
    m_viewScale = s;
    // Each item that takes the scale may announce a change of its own geometry.
    const UpdateBatch batch(this);
    // An item's slot may delete other items or us.
    QVector<QPointer<QGraphicsObject>> objects;
    for (QGraphicsItem *item : items()) {
        if (QGraphicsObject *object = item->toGraphicsObject())
            objects.append(object);
    }
    const QPointer<GroupDecoration> self(this);
    for (const QPointer<QGraphicsObject> &object : std::as_const(objects)) {
        if (object && object->metaObject()->indexOfSlot("setViewScale(qreal)") != -1)
            QMetaObject::invokeMethod(object, "setViewScale", Qt::AutoConnection, Q_ARG(qreal, s));
        if (!self)
            return;
    }
    updateDecoration();
}

void GroupDecoration::setStylingObject(StylingObject *stylingObject)
{
    m_stylingObject = stylingObject;
    // A host's tool may delete us from here.
    const QPointer<GroupDecoration> self(this);
    const QList<QPointer<AbstractTool>> tools = m_tools;
    for (const QPointer<AbstractTool> &tool : tools) {
        if (tool)
            tool->setStylingObject(stylingObject);
        if (!self)
            return;
    }
}

StylingObject *GroupDecoration::stylingObject() const
{
    return m_stylingObject;
}

void GroupDecoration::setBoundsVisible(bool visible)
{
    m_boundsVisible = visible;
    update();
}

bool GroupDecoration::isBoundsVisible() const
{
    return m_boundsVisible;
}

void GroupDecoration::paint(QPainter *painter, const QStyleOptionGraphicsItem *option,
                            QWidget *widget)
{
    Q_UNUSED(option)
    Q_UNUSED(widget)
    if (!m_boundsVisible)
        return;
    QPainterPath path = shape();
    // Qt's dash stroker walks the whole outline, billions of device pixels of it for a frame
    // zoomed far in: only what can show is drawn, with a margin of a whole view around it.
    const QRectF device(0, 0, painter->device()->width(), painter->device()->height());
    bool invertible = false;
    const QTransform toItem = painter->deviceTransform().inverted(&invertible);
    if (invertible) {
        QRectF visible = toItem.mapRect(device);
        if (painter->hasClipping())
            visible &= painter->clipBoundingRect();
        visible.adjust(-visible.width(), -visible.height(), visible.width(), visible.height());
        if (!visible.contains(path.boundingRect())) {
            QPainterPath clip;
            clip.addRect(visible);
            path = path.intersected(clip);
        }
    }
    DrawUtils::paintPath(painter, path, m_stylingObject, false);
}

void GroupDecoration::connectNotify(const QMetaMethod &signal)
{
    // Qt may hold its own lock here: setting a flag is all that is safe. Dropping it again
    // waits for the next setGroupTransform(), where asking who listens is safe.
    if (signal == QMetaMethod::fromSignal(&GroupDecoration::sceneGeometryChanged))
        setFlag(ItemSendsScenePositionChanges, true);
    QGraphicsObject::connectNotify(signal);
}

QVariant GroupDecoration::itemChange(GraphicsItemChange change, const QVariant &value)
{
    // Qt sends the first for our own position and transform, and for an ancestor's position,
    // but none for the transform properties.
    switch (change) {
    case ItemChildRemovedChange:
        // Also when a child dies: calls that hold raw child pointers check this count.
        ++m_childRemovals;
        break;
    case ItemScenePositionHasChanged:
        if (!m_applyingTransform)
            Q_EMIT sceneGeometryChanged();
        break;
    case ItemRotationHasChanged:
    case ItemScaleHasChanged:
    case ItemTransformOriginPointHasChanged:
        Q_EMIT sceneGeometryChanged();
        break;
    default:
        break;
    }
    return QGraphicsObject::itemChange(change, value);
}

void GroupDecoration::mousePressEvent(QGraphicsSceneMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        m_pressPos = pos();
    QGraphicsObject::mousePressEvent(event);
}

void GroupDecoration::mouseMoveEvent(QGraphicsSceneMouseEvent *event)
{
    // Qt's own move would put the group at infinity, or at NaN for good.
    if (event->buttons() & Qt::LeftButton) {
        const QPointF pointer = event->scenePos();
        const QPointF delta = mapToParent(mapFromScene(pointer))
            - mapToParent(mapFromScene(event->buttonDownScenePos(Qt::LeftButton)));
        if (!FiniteGeometry::isUsable(pointer) || !FiniteGeometry::isUsable(delta)
            || !FiniteGeometry::isUsable(pos() + delta)) {
            qWarning("GroupDecoration::mouseMoveEvent: ignoring a pointer at (%g, %g), beyond "
                     "the usable coordinates",
                     pointer.x(), pointer.y());
            return;
        }
    }
    // Qt's move takes every selected movable item along; ours, and their descendants, must move
    // only with us, never a second time on their own. Unselected ones Qt leaves alone.
    QList<QGraphicsItem *> movable;
    bool allChildren = true;
    const QList<QGraphicsItem *> selected =
        scene() ? scene()->selectedItems() : QList<QGraphicsItem *>();
    for (QGraphicsItem *item : selected) {
        if ((item->flags() & QGraphicsItem::ItemIsMovable) && isAncestorOf(item)) {
            item->setFlag(QGraphicsItem::ItemIsMovable, false);
            movable.append(item);
            allChildren = allChildren && item->parentItem() == this;
        }
    }
    // The move reaches host slots, which may delete wrapped items, their children or us.
    const QPointer<GroupDecoration> self(this);
    const quint64 removals = m_childRemovals;
    QGraphicsObject::mouseMoveEvent(event);
    if (!self)
        return;
    // We count only our own children's removals; deeper ones are found by a walk.
    const QList<QGraphicsItem *> live =
        allChildren ? stillChildren(movable, removals) : stillDescendants(movable);
    for (QGraphicsItem *item : live)
        item->setFlag(QGraphicsItem::ItemIsMovable, true);
}

void GroupDecoration::mouseReleaseEvent(QGraphicsSceneMouseEvent *event)
{
    QGraphicsObject::mouseReleaseEvent(event);
    // The pointer's travel is no measure: the moves may have gone to someone else.
    if (event->button() == Qt::LeftButton && pos() != m_pressPos)
        Q_EMIT contentEdited();
}

void GroupDecoration::mouseDoubleClickEvent(QGraphicsSceneMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        event->ignore();
}

void GroupDecoration::setEditCursorsEnabled(bool enabled)
{
    m_editCursors = enabled;
    if (enabled)
        setCursor(Qt::SizeAllCursor);
    else
        unsetCursor();
    if (ToolNotice::send(this, ToolEvent::EditCursorsChanged, enabled))
        updateDecoration();
}

bool GroupDecoration::areEditCursorsEnabled() const
{
    return m_editCursors;
}

void GroupDecoration::setKeyboardEditingEnabled(bool enabled)
{
    if (enabled == bool(m_keyboard))
        return;
    if (enabled) {
        m_keyboard.reset(new KeyboardEditing(this));
        setFlag(QGraphicsItem::ItemIsFocusable, true);
        return;
    }
    if (hasFocus())
        clearFocus();
    setFlag(QGraphicsItem::ItemIsFocusable, false);
    // Taken out first: the edit's slots may switch editing on again.
    const std::unique_ptr<KeyboardEditing> keyboard = std::move(m_keyboard);
    keyboard->finish();
}

bool GroupDecoration::isKeyboardEditingEnabled() const
{
    return bool(m_keyboard);
}

void GroupDecoration::keyPressEvent(QKeyEvent *event)
{
    if (!m_keyboard || !m_keyboard->keyPress(event))
        QGraphicsObject::keyPressEvent(event);
}

void GroupDecoration::keyReleaseEvent(QKeyEvent *event)
{
    if (!m_keyboard || !m_keyboard->keyRelease(event))
        QGraphicsObject::keyReleaseEvent(event);
}

void GroupDecoration::focusOutEvent(QFocusEvent *event)
{
    // The edit's slots may destroy this decoration.
    const QPointer<GroupDecoration> self(this);
    if (m_keyboard)
        m_keyboard->finish();
    if (self)
        QGraphicsObject::focusOutEvent(event);
}
