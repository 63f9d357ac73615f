// SPDX-License-Identifier: MIT
#include <gvdecor/selection/SelectionGroup_p.h>

#include <gvdecor/handles/AbstractHandle.h>
#include <gvdecor/selection/GroupState_p.h>
#include <gvdecor/selection/SelectionDecoratorPrivate_p.h>

#include "../decoration/HandleLayer_p.h"
#include "../decoration/Membership_p.h"
#include "../items/ItemLife_p.h"
#include "../items/ItemTransforms_p.h"

#include <QGraphicsScene>
#include <QGraphicsSceneMouseEvent>
#include <QGraphicsView>
#include <QPointer>
#include <QSet>

#include <algorithm>

namespace gvdecor::detail {

SelectionGroup::SelectionGroup(SelectionDecoratorPrivate *decorator, QGraphicsItem *parent)
    : GroupDecoration(parent)
    , m_decorator(decorator)
{
}

SelectionGroup::~SelectionGroup()
{
    if (SelectionDecoratorPrivate *decorator = m_decorator) {
        m_decorator = nullptr;
        decorator->decorationDestroyed(this);
    }
}

QObject *SelectionGroup::toolOwner()
{
    return &m_toolOwner;
}

void SelectionGroup::wrap(const QList<QGraphicsItem *> &items)
{
    // A host slot reached while the items are adopted may delete us, or change their flags:
    // what they take back at release is what they have once adopted. Refused ones are not
    // ours to change.
    const QPointer<SelectionGroup> self(this);
    // Made for these items, after them, we stand above them.
    Membership::of(this).expectAboveItems();
    setItems(items);
    if (!self)
        return;
    const QList<QGraphicsItem *> adopted = this->items();
    for (QGraphicsItem *item : adopted) {
        if (m_saved.contains(item))
            continue;
        m_saved.insert(item, {bool(item->flags() & ItemIsMovable), item->acceptedMouseButtons()});
        item->setFlag(ItemIsMovable, false);
        item->setAcceptedMouseButtons(Qt::NoButton);
    }
}

SelectionDecoratorPrivate *SelectionGroup::decorator() const
{
    return m_decorator;
}

void SelectionGroup::giveBackMembers()
{
    m_releasing = true;
    const QList<QGraphicsItem *> members = items();
    for (QGraphicsItem *item : members) {
        const auto saved = m_saved.constFind(item);
        if (saved != m_saved.constEnd())
            restoreInput(item, saved.value());
    }
    m_saved.clear();
    clear();
    m_releasing = false;
}

bool SelectionGroup::passButtons(QGraphicsItem *member)
{
    const auto saved = m_saved.constFind(member);
    // The record stays in m_saved, so leaving later still restores both values.
    if (saved == m_saved.constEnd() || !isMember(member) || saved->buttons == Qt::NoButton)
        return false;
    member->setAcceptedMouseButtons(saved->buttons);
    return true;
}

bool SelectionGroup::isMember(const QGraphicsItem *item) const
{
    return item && items().contains(const_cast<QGraphicsItem *>(item));
}

bool SelectionGroup::isMovable(const QGraphicsItem *item) const
{
    const auto saved = m_saved.constFind(const_cast<QGraphicsItem *>(item));
    if (saved != m_saved.constEnd())
        return saved->movable;
    return item->flags() & ItemIsMovable;
}

void SelectionGroup::detach()
{
    m_decorator = nullptr;
}

QVariant SelectionGroup::itemChange(GraphicsItemChange change, const QVariant &value)
{
    if (change == ItemChildRemovedChange && !m_releasing) {
        QGraphicsItem *child = value.value<QGraphicsItem *>();
        const auto saved = m_saved.find(child);
        if (saved != m_saved.end()) {
            const Input input = saved.value();
            m_saved.erase(saved);
            if (!ItemLife::isBeingDestroyed(child)) {
                restoreInput(child, input);
                memberLeft(child);
            } else if (m_decorator) {
                m_decorator->recorder.memberDied();
            }
            followLeave();
        }
    }
    return GroupDecoration::itemChange(change, value);
}

void SelectionGroup::followLeave()
{
    // The handles still frame the member that left; not from inside its destructor or Qt's
    // walk that took it out.
    QMetaObject::invokeMethod(
        this, [this] { updateDecoration(); }, Qt::QueuedConnection);
}

QGraphicsItem *SelectionGroup::unselectedItemAt(const QGraphicsSceneMouseEvent *event) const
{
    QGraphicsScene *scene = this->scene();
    if (!scene)
        return nullptr;
    QWidget *viewport = event->widget();
    const auto *view = viewport ? qobject_cast<QGraphicsView *>(viewport->parentWidget()) : nullptr;
    const QList<QGraphicsItem *> under =
        scene->items(event->scenePos(), Qt::IntersectsItemShape, Qt::DescendingOrder,
                     view ? view->viewportTransform() : QTransform());
    const QRectF frame = mapRectToScene(itemsRect());
    for (QGraphicsItem *item : under) {
        if (item == this)
            continue;
        if (isAncestorOf(item))
            return nullptr;
        const QGraphicsObject *object = item->toGraphicsObject();
        if (object
            && (dynamic_cast<const AbstractHandle *>(object)
                || dynamic_cast<const GroupDecoration *>(object)
                || dynamic_cast<const HandleLayer *>(object)))
            continue;
        // Items that neither select nor move ignore the press, as Qt lets them: the group
        // keeps it.
        if (!(item->acceptedMouseButtons() & event->button())
            || !(item->flags() & (ItemIsSelectable | ItemIsMovable)))
            continue;
        // A page or a large shape behind the group is no item the user points at inside it.
        const qreal slack = 1e-6 * std::max(frame.width(), frame.height());
        if (!frame.adjusted(-slack, -slack, slack, slack).contains(item->sceneBoundingRect()))
            return nullptr;
        return item;
    }
    return nullptr;
}

void SelectionGroup::mousePressEvent(QGraphicsSceneMouseEvent *event)
{
    if (unselectedItemAt(event)) {
        event->ignore();
        return;
    }
    GroupDecoration::mousePressEvent(event);
}

void SelectionGroup::restoreInput(QGraphicsItem *item, const Input &input)
{
    item->setFlag(ItemIsMovable, input.movable);
    item->setAcceptedMouseButtons(input.buttons);
}

void SelectionGroup::memberLeft(QGraphicsItem *item)
{
    // The host took it out (a removeItem() for Delete, say): it gets the geometry it would
    // have if it had never been wrapped, so that adding it back shows it where it was.
    if (QGraphicsObject *object = item->toGraphicsObject())
        QObject::disconnect(object, nullptr, this, nullptr);
    QGraphicsItem *parent = parentItem();
    const QTransform frameToParent = parent ? itemTransform(parent) : sceneTransform();
    gvdecor::detail::ItemTransforms::placeInParent(item, item->pos(), item->transform(),
                                                   frameToParent);
}

} // namespace gvdecor::detail
