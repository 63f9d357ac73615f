// SPDX-License-Identifier: MIT
#include <gvdecor/decoration/GroupDecoration.h>

#include <gvdecor/handles/AbstractHandle.h>
#include <gvdecor/styling/DrawUtils.h>
#include <gvdecor/styling/StylingObject.h>
#include <gvdecor/tools/AbstractTool.h>
#include <gvdecor/transform/TransformHelpers.h>

#include <QGraphicsSceneMouseEvent>
#include <QGraphicsTransform>
#include <QMatrix4x4>
#include <QMetaObject>
#include <QPainterPath>
#include <QSet>

#include <cmath>
#include <utility>

namespace {

// The product of the item's graphics transformations, in list order.
QTransform transformationsProduct(const QGraphicsItem *item)
{
    const QList<QGraphicsTransform *> transformations = item->transformations();
    if (transformations.isEmpty())
        return QTransform();
    QMatrix4x4 m;
    for (QGraphicsTransform *transformation : transformations)
        transformation->applyTo(&m);
    return m.toTransform();
}

// Cancels the item's rotation, scale and graphics transformations out of `t`, so that after
// setTransform(t) they are not applied twice on top of the absorbed parent change. A part that
// cannot be inverted stays in: an item collapsed by a zero scale keeps a finite transform.
QTransform withoutOwnProperties(QTransform t, const QGraphicsItem *item)
{
    const QTransform m = transformationsProduct(item);
    if (!m.isIdentity() && m.isInvertible())
        t *= m.inverted();
    const QPointF o = item->transformOriginPoint();
    const qreal scale = item->scale();
    t.translate(o.x(), o.y());
    t.rotate(-item->rotation());
    if (scale != 0)
        t.scale(1 / scale, 1 / scale);
    t.translate(-o.x(), -o.y());
    return t;
}

// Steps shared by adopting and releasing, once the item has its new parent and position:
// `t` (item to new parent) becomes its transform, less the translation by its position.
void absorbTransform(QGraphicsItem *item, QTransform t)
{
    const QPointF pos = item->pos();
    if (pos.x() != 0 || pos.y() != 0)
        t *= QTransform::fromTranslate(-pos.x(), -pos.y());
    item->setTransform(withoutOwnProperties(t, item));
}

// Whether the item's own properties can be cancelled at all when it is adopted.
bool hasInvertibleProperties(const QGraphicsItem *item)
{
    return item->scale() != 0 && transformationsProduct(item).isInvertible();
}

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
{
    setFlag(QGraphicsItem::ItemIsSelectable, false);
    setFlag(QGraphicsItem::ItemIsMovable, true);
    setFlag(QGraphicsItem::ItemSendsGeometryChanges, true);
    setFlag(QGraphicsItem::ItemSendsScenePositionChanges, true);
}

GroupDecoration::~GroupDecoration()
{
    // The children die in QGraphicsItem's destructor, after this object's own part is gone:
    // a change signal of theirs must not reach updateDecoration() then.
    disconnectItems();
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
    return item && item != this && !item->isAncestorOf(this);
}

void GroupDecoration::addItem(QGraphicsItem *item)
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
    bool ok = hasInvertibleProperties(item);
    const QTransform t = ok ? item->itemTransform(this, &ok) : QTransform();
    if (!ok) {
        qWarning("QGraphicsItemGroup::addToGroup: could not find a valid transformation from "
                 "item to group coordinates");
        return;
    }
    item->setPos(mapFromItem(item, 0, 0));
    item->setParentItem(this);
    absorbTransform(item, t);
    update();
}

void GroupDecoration::removeItem(QGraphicsItem *item)
{
    if (!item) {
        qWarning("QGraphicsItemGroup::removeFromGroup: cannot remove null item");
        return;
    }
    QGraphicsItem *p = parentItem();
    const QTransform t = p ? item->itemTransform(p) : item->sceneTransform();
    const QPointF oldPos = p ? item->mapToItem(p, 0, 0) : item->mapToScene(0, 0);
    item->setParentItem(p);
    item->setPos(oldPos);
    absorbTransform(item, t);
}

void GroupDecoration::clear()
{
    // A host's item may react to its release by changing others we still wrap.
    const UpdateBatch batch(this);
    const QList<QGraphicsItem *> wrapped = items();
    for (QGraphicsItem *item : wrapped) {
        if (QGraphicsObject *object = item->toGraphicsObject())
            QObject::disconnect(object, nullptr, this, nullptr);
        removeItem(item);
    }
    // Also entries that were connected but never adopted, or that left us some other way.
    disconnectItems();
    setTransform(QTransform(), false);
    updateDecoration();
}

void GroupDecoration::connectItem(QGraphicsObject *object)
{
    m_connected.append(object);
    connect(object, &QGraphicsObject::enabledChanged, this, &GroupDecoration::updateDecoration);
    connect(object, &QGraphicsObject::opacityChanged, this, &GroupDecoration::updateDecoration);
    connect(object, &QGraphicsObject::rotationChanged, this, &GroupDecoration::updateDecoration);
    connect(object, &QGraphicsObject::scaleChanged, this, &GroupDecoration::updateDecoration);
    connect(object, &QGraphicsObject::visibleChanged, this, &GroupDecoration::updateDecoration);
    connect(object, &QGraphicsObject::xChanged, this, &GroupDecoration::updateDecoration);
    connect(object, &QGraphicsObject::yChanged, this, &GroupDecoration::updateDecoration);
    connect(object, &QGraphicsObject::zChanged, this, &GroupDecoration::updateDecoration);
    if (object->metaObject()->indexOfSignal("geometryChanged()") != -1)
        connect(object, SIGNAL(geometryChanged()), this, SLOT(updateDecoration()));
}

void GroupDecoration::setItems(const QList<QGraphicsItem *> &items)
{
    // One cycle for the release and the adoption together.
    const UpdateBatch batch(this);
    clear();

    // An entry that can never be adopted is skipped as if it were not listed: the warning,
    // and no rotation, connection or z-value from it.
    QGraphicsItem *last = nullptr;
    int count = 0;
    for (QGraphicsItem *item : items) {
        if (canAdopt(item)) {
            last = item;
            ++count;
        }
    }
    if (count == 1) {
        const double angle = Tessel::ExtractRotation(last->itemTransform(this));
        setTransform(QTransform().rotate(angle, Qt::ZAxis), true);
    }
    for (QGraphicsItem *item : items) {
        addItem(item);
        if (!canAdopt(item))
            continue;
        if (QGraphicsObject *object = item->toGraphicsObject())
            connectItem(object);
    }
    if (last)
        setZValue(last->zValue());
    updateDecoration();
}

QList<QGraphicsItem *> GroupDecoration::items() const
{
    QSet<const QGraphicsItem *> handles;
    handles.reserve(m_handles.size());
    for (const QPointer<AbstractHandle> &handle : m_handles) {
        if (handle)
            handles.insert(handle.data());
    }
    QList<QGraphicsItem *> result;
    const QList<QGraphicsItem *> children = childItems();
    result.reserve(children.size());
    for (QGraphicsItem *child : children) {
        if (!handles.contains(child))
            result.append(child);
    }
    return result;
}

QRectF GroupDecoration::itemsRect() const
{
    QRectF rect;
    for (const QGraphicsItem *item : items())
        rect = rect.united(item->mapRectToParent(item->boundingRect()));
    return rect;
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
    const QPointer<GroupDecoration> self(this);
    m_updating = true;
    for (int run = 0; run < maxRuns; ++run) {
        m_updatePending = false;
        const QTransform handleTransform = this->handleTransform();
        for (const QPointer<AbstractHandle> &handle : std::as_const(m_handles)) {
            if (!handle)
                continue;
            handle->setTransform(handleTransform, false);
            handle->setZValue(1000);
        }
        const QRectF rect = itemsRect();
        // A tool may be destroyed by the host while the decoration lives on.
        for (const QPointer<AbstractTool> &tool : std::as_const(m_tools)) {
            if (tool)
                tool->update(rect);
        }
        prepareGeometryChange();
        m_boundingRect = childrenBoundingRect();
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
        tool->setupGroup(this);
        const QSet<AbstractHandle *> handles = tool->handles();
        for (AbstractHandle *handle : handles) {
            if (handle && !known.contains(handle)) {
                known.insert(handle);
                m_handles.append(handle);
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
    // A zero, negative or non-finite scale collapses or mirrors every handle, and a NaN one
    // would poison the handles' geometry for good.
    if (!std::isfinite(s) || s <= 0) {
        qWarning("GroupDecoration::setViewScale: ignoring %g, the view scale must be a positive "
                 "finite number",
                 s);
        return;
    }
    // Far beyond any zoom, and where a later shrink of the group would carry the handles'
    // geometry, and the decoration's bounding rectangle, past the largest double.
    const qreal maxViewScale = 1e12;
    if (s > maxViewScale) {
        qWarning("GroupDecoration::setViewScale: ignoring %g, the view scale must not exceed %g", s,
                 maxViewScale);
        return;
    }
    m_viewScale = s;
    // Each item that takes the scale may announce a change of its own geometry.
    const UpdateBatch batch(this);
    for (QGraphicsItem *item : items()) {
        QGraphicsObject *object = item->toGraphicsObject();
        if (object && object->metaObject()->indexOfSlot("setViewScale(qreal)") != -1)
            QMetaObject::invokeMethod(object, "setViewScale", Qt::AutoConnection, Q_ARG(qreal, s));
    }
    updateDecoration();
}

void GroupDecoration::setStylingObject(StylingObject *stylingObject)
{
    m_stylingObject = stylingObject;
    for (const QPointer<AbstractTool> &tool : std::as_const(m_tools)) {
        if (tool)
            tool->setStylingObject(stylingObject);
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
    DrawUtils::paintPath(painter, shape(), m_stylingObject, false);
}

QVariant GroupDecoration::itemChange(GraphicsItemChange change, const QVariant &value)
{
    // Qt sends the first for our own position and transform, and for an ancestor's position,
    // but none for the transform properties.
    switch (change) {
    case ItemScenePositionHasChanged:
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

void GroupDecoration::mouseMoveEvent(QGraphicsSceneMouseEvent *event)
{
    // Wrapped items must move only as our children, never a second time on their own.
    QList<QGraphicsItem *> movable;
    for (QGraphicsItem *item : items()) {
        if (item->flags() & QGraphicsItem::ItemIsMovable) {
            item->setFlag(QGraphicsItem::ItemIsMovable, false);
            movable.append(item);
        }
    }
    QGraphicsObject::mouseMoveEvent(event);
    for (QGraphicsItem *item : std::as_const(movable))
        item->setFlag(QGraphicsItem::ItemIsMovable, true);
}

void GroupDecoration::mouseReleaseEvent(QGraphicsSceneMouseEvent *event)
{
    QGraphicsObject::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton
        && event->buttonDownScenePos(Qt::LeftButton) != event->scenePos())
        Q_EMIT contentEdited();
}

void GroupDecoration::mouseDoubleClickEvent(QGraphicsSceneMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        event->ignore();
}
