// SPDX-License-Identifier: MIT
#include <gvdecor/decoration/GroupDecoration.h>

#include "../items/ItemLife_p.h"
#include "ChildGeometry_p.h"
#include "ChildKinds_p.h"
#include "FrameInput_p.h"
#include "HandleLayer_p.h"
#include "Membership_p.h"
#include "ToolSet_p.h"

#include <gvdecor/handles/AbstractHandle.h>
#include <gvdecor/styling/StylingObject.h>
#include <gvdecor/tools/AbstractTool.h>
#include <gvdecor/transform/TransformHelpers.h>

#include <QGraphicsSceneMouseEvent>
#include <QKeyEvent>
#include <QMetaMethod>
#include <QPainter>
#include <QPainterPath>

#include <cstring>
#include <optional>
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

} // namespace

GroupDecoration::GroupDecoration(QGraphicsItem *parent)
    : QGraphicsObject(parent)
    , m_membership(std::make_unique<Membership>(this))
    , m_input(std::make_unique<FrameInput>(this))
    , m_toolSet(std::make_unique<ToolSet>())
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
    m_membership->disconnectItems();
    // The handles on top die with their layer.
    delete m_layer.data();
    for (QList<QGraphicsItem *> children = childItems(); !children.isEmpty();
         children = childItems())
        delete children.first();
}

bool GroupDecoration::isOwnHandle(const QGraphicsItem *item) const
{
    return m_toolSet->isOwnHandle(item);
}

void GroupDecoration::setItems(const QList<QGraphicsItem *> &items)
{
    m_membership->setItems(items);
}

void GroupDecoration::clear()
{
    m_membership->clear();
}

void GroupDecoration::addItem(QGraphicsItem *item)
{
    m_membership->addItem(item);
}

void GroupDecoration::removeItem(QGraphicsItem *item)
{
    m_membership->removeItem(item);
}

QGraphicsItem *GroupDecoration::siblingAboveItems() const
{
    return m_membership->siblingAboveItems();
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
    return m_toolSet->liveHandles();
}

QRectF GroupDecoration::itemsRect() const
{
    return ChildGeometry(this, liveHandles(), ChildGeometry::FrameOnly).frame();
}

void GroupDecoration::setGroupTransform(const QTransform &transform)
{
    if ((flags() & ItemSendsScenePositionChanges) && !(m_layer && parentItem())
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
    const QVector<QPointer<AbstractHandle>> handles = m_toolSet->handles();
    const QList<QPointer<AbstractTool>> tools = m_toolSet->tools();
    m_updating = true;
    for (int run = 0; run < maxRuns; ++run) {
        m_updatePending = false;
        // On top, the layer gives the handles their transforms below.
        const QTransform handleTransform = this->handleTransform();
        for (const QPointer<AbstractHandle> &handle : handles) {
            if (m_layer || !handle || ItemLife::isBeingDestroyed(handle))
                continue;
            handle->setTransform(handleTransform, false);
            if (handle)
                handle->setZValue(1000);
            if (!self)
                return;
        }
        // One walk measures the frame and the wrapped items' share of the bounding rectangle;
        // the handles' share follows once the tools have placed them.
        const quint64 removals = m_membership->childRemovals();
        std::optional<ChildGeometry> geometry;
        geometry.emplace(this, liveHandles(), ChildGeometry::FrameAndBounds);
        const QRectF rect = geometry->frame();
        // On top, small frames change where handles stand, and the tools measure from there.
        if (m_layer)
            m_layer->arrange(handles, rect);
        if (!self)
            return;
        // A tool may be destroyed by the host while the decoration lives on.
        for (const QPointer<AbstractTool> &tool : tools) {
            if (tool)
                tool->update(rect);
            if (!self)
                return;
        }
        // A host slot on a handle's move may have deleted another child that the walk holds.
        if (m_membership->childRemovals() != removals)
            geometry.emplace(this, liveHandles(), ChildGeometry::FrameAndBounds);
        QRectF bounds = geometry->childrenRect();
        // Qt measures again where the walk cannot vouch for its last bit, or where a tool
        // changed our items or children meanwhile; never over an item in its destructor,
        // whose boundingRect() is gone.
        if (!geometry->hasDying()
            && (!geometry->isExact() || m_updatePending || childItems() != geometry->children()))
            bounds = childrenBoundingRect();
        storeBounds(bounds, rect);
        if (m_layer)
            m_layer->follow();
        Q_EMIT geometryChanged();
        // The host's slots may destroy this decoration.
        if (!self)
            return;
        Q_EMIT sceneGeometryChanged();
        if (!self)
            return;
        if (m_input->aids().isTracking(m_layer.data())
            && isSignalConnected(QMetaMethod::fromSignal(&GroupDecoration::editProgressed))) {
            Q_EMIT editProgressed(m_input->aids().readout(rect));
            if (!self)
                return;
        }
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
    if (!m_toolSet->tools().isEmpty()) {
        qWarning("GroupDecoration::setTools: tools are installed once; ignoring the new list");
        return;
    }
    const bool alive = m_toolSet->install(this, tools, [this](AbstractHandle *handle) {
        // A handle's drag is a gesture whose readout counts from its press.
        connect(handle, &AbstractHandle::grabbed, this,
                [this]() { m_input->aids().begin(m_frame); });
        if (m_layer)
            m_layer->lift(handle);
    });
    if (alive)
        updateDecoration();
}

QList<AbstractTool *> GroupDecoration::tools() const
{
    return m_toolSet->liveTools();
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
    if (m_membership->passViewScale(s))
        updateDecoration();
}

void GroupDecoration::setStylingObject(StylingObject *stylingObject)
{
    m_stylingObject = stylingObject;
    // A host's tool may delete us from here.
    const QPointer<GroupDecoration> self(this);
    const QList<QPointer<AbstractTool>> tools = m_toolSet->tools();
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
    if (m_layer)
        m_layer->update();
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
    // On top, the layer paints the frame.
    if (m_boundsVisible && !m_layer)
        paintFrameOutline(painter, shape(), m_stylingObject);
}

void GroupDecoration::connectNotify(const QMetaMethod &signal)
{
    // Qt may hold its own lock here: setting a flag is all that is safe. Dropping it again
    // waits for the next setGroupTransform(), where asking who listens is safe.
    if (signal == QMetaMethod::fromSignal(&GroupDecoration::sceneGeometryChanged))
        setFlag(ItemSendsScenePositionChanges, true);
    QGraphicsObject::connectNotify(signal);
}

void GroupDecoration::announceSceneGeometry()
{
    // Inside our own call to one of Qt's setters, a slot that deletes us would leave the
    // setter going on with a freed item: the signal waits for its return.
    if (m_sceneSignalHolds > 0)
        m_sceneSignalHeld = true;
    else
        Q_EMIT sceneGeometryChanged();
}

QVariant GroupDecoration::itemChange(GraphicsItemChange change, const QVariant &value)
{
    if (m_layer)
        m_layer->decorationChanged(change);
    // Qt sends the first for our own position and transform, and for an ancestor's position,
    // but none for the transform properties.
    switch (change) {
    case ItemChildRemovedChange:
        // Also when a child dies: calls that hold raw child pointers check this count.
        m_membership->childRemoved();
        break;
    case ItemScenePositionHasChanged:
        if (!m_applyingTransform)
            announceSceneGeometry();
        break;
    case ItemRotationHasChanged:
    case ItemScaleHasChanged:
    case ItemTransformOriginPointHasChanged:
        announceSceneGeometry();
        break;
    default:
        break;
    }
    return QGraphicsObject::itemChange(change, value);
}
void GroupDecoration::setHandlesOnTop(bool onTop, QGraphicsView *reference)
{
    if (onTop && !m_layer)
        m_layer = new HandleLayer(this, m_toolSet->handles());
    else if (!onTop && m_layer)
        std::exchange(m_layer, nullptr)->lowerAll(m_toolSet->handles());
    if (m_layer)
        m_layer->setReferenceView(reference);
    update();
    updateDecoration();
}

bool GroupDecoration::areHandlesOnTop() const
{
    return m_layer;
}

void GroupDecoration::mousePressEvent(QGraphicsSceneMouseEvent *event)
{
    m_input->mousePress(event);
}

void GroupDecoration::mouseMoveEvent(QGraphicsSceneMouseEvent *event)
{
    m_input->mouseMove(event);
}

void GroupDecoration::mouseReleaseEvent(QGraphicsSceneMouseEvent *event)
{
    m_input->mouseRelease(event);
}

void GroupDecoration::mouseDoubleClickEvent(QGraphicsSceneMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        event->ignore();
}
void GroupDecoration::setSnapSettings(const SnapSettings &settings)
{
    m_input->aids().snapSettings = settings;
}

SnapSettings GroupDecoration::snapSettings() const
{
    return m_input->aids().snapSettings;
}

void GroupDecoration::setAxisLockEnabled(bool enabled)
{
    m_input->aids().axisLock = enabled;
}

bool GroupDecoration::isAxisLockEnabled() const
{
    return m_input->aids().axisLock;
}

void GroupDecoration::setEditCursorsEnabled(bool enabled)
{
    m_input->setEditCursorsEnabled(enabled);
}

bool GroupDecoration::areEditCursorsEnabled() const
{
    return m_input->areEditCursorsEnabled();
}

void GroupDecoration::setKeyboardEditingEnabled(bool enabled)
{
    m_input->setKeyboardEditingEnabled(enabled);
}

bool GroupDecoration::isKeyboardEditingEnabled() const
{
    return m_input->isKeyboardEditingEnabled();
}

void GroupDecoration::keyPressEvent(QKeyEvent *event)
{
    if (!m_input->keyPress(event))
        QGraphicsObject::keyPressEvent(event);
}

void GroupDecoration::keyReleaseEvent(QKeyEvent *event)
{
    if (!m_input->keyRelease(event))
        QGraphicsObject::keyReleaseEvent(event);
}

void GroupDecoration::focusOutEvent(QFocusEvent *event)
{
    // The edit's slots may destroy this decoration.
    const QPointer<GroupDecoration> self(this);
    m_input->focusOut();
    if (self)
        QGraphicsObject::focusOutEvent(event);
}
