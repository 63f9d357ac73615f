// SPDX-License-Identifier: MIT
#include "SelectionController.h"

#include "PolylineItem.h"
#include "TargetFrameItem.h"
#include "UndoCommands.h"

#include <gvdecor/decoration/GroupDecoration.h>
#include <gvdecor/handles/AbstractHandle.h>
#include <gvdecor/tools/PointTool.h>
#include <gvdecor/tools/RotationTool.h>
#include <gvdecor/tools/ScaleTool.h>
#include <gvdecor/tools/SizeTool.h>

#include <QGraphicsScene>
#include <QGraphicsSceneMouseEvent>
#include <QUndoStack>

#include <utility>

namespace {

const QSet<Qt::WindowFrameSection> CornerSections = {Qt::TopLeftSection, Qt::TopRightSection,
                                                     Qt::BottomLeftSection, Qt::BottomRightSection};
// Built from CornerSections, which must stay above it: constants in one source file are
// initialised from top to bottom.
const QSet<Qt::WindowFrameSection> AllSections = CornerSections
    | QSet<Qt::WindowFrameSection>{Qt::LeftSection, Qt::TopSection, Qt::RightSection,
                                   Qt::BottomSection};

// How far a polyline vertex may travel from where its handle appeared, in the line's units.
const QSizeF VertexReach(90, 70);

// Looks the slot up by its normalized signature, in which a `const QSizeF &` parameter also reads
// as QSizeF. A setSize() that is not declared as a slot is not found, and an item that is no
// QGraphicsObject never qualifies.
bool takesSize(QGraphicsItem *item)
{
    const QGraphicsObject *object = item->toGraphicsObject();
    return object && object->metaObject()->indexOfSlot("setSize(QSizeF)") != -1;
}

bool isHandle(QGraphicsItem *item)
{
    return dynamic_cast<AbstractHandle *>(item->toGraphicsObject()) != nullptr;
}

} // namespace

// The scene takes ownership of both frames, which stay hidden until showFrame(). As an event
// filter on the scene, the controller sees each mouse event before the scene hands it to an item.
SelectionController::SelectionController(QGraphicsScene *scene, StylingObject *styling,
                                         QUndoStack *undoStack, QObject *parent)
    : QObject(parent)
    , m_scene(scene)
    , m_styling(styling)
    , m_undoStack(undoStack)
    , m_hoverFrame(new TargetFrameItem(styling))
    , m_vertexFrame(new TargetFrameItem(styling))
{
    m_scene->addItem(m_hoverFrame);
    m_scene->addItem(m_vertexFrame);
    m_scene->installEventFilter(this);
}

SelectionController::~SelectionController()
{
    // The scene may outlive the controller; the items must not die inside a decoration.
    release();
}

void SelectionController::addEditableItem(QGraphicsItem *item)
{
    // Clicks are this controller's business: a wrapped item that took presses would keep
    // them from the decoration, which could then not be dragged.
    item->setAcceptedMouseButtons(Qt::NoButton);
    // Qt's own selecting and moving would otherwise compete with the decoration. The list below
    // keeps plain pointers, so an item must stay alive as long as it is registered, and its order
    // decides how a rubber band orders the items.
    item->setFlag(QGraphicsItem::ItemIsSelectable, false);
    item->setFlag(QGraphicsItem::ItemIsMovable, false);
    m_editable.append(item);
}

// Replaces the selection: drops the old decoration, then builds tools and a new decoration around
// the items. Do not pass the reference returned by selection(), because release() empties that
// object before it is read here; pass a copy. When something was selected before, listeners get
// selectionChanged twice, first for the empty state.
void SelectionController::select(const Selection &selection)
{
    release();
    if (selection.isEmpty()) {
        Q_EMIT selectionChanged();
        return;
    }
    m_selection = selection;
    // Captured before the decoration takes the items, so the first undo leads back to their
    // untouched state.
    m_states = ItemState::capture(selection.items);

    m_toolOwner = new QObject(this);
    m_rotationTool = new RotationTool(m_toolOwner);
    const ScaleTool::AspectMode aspect =
        m_keepAspect ? ScaleTool::KeepAspect : ScaleTool::IgnoreAspect;
    const QSet<Qt::WindowFrameSection> sections = m_cornersOnly ? CornerSections : AllSections;
    // A single item that can take a size gets the SizeTool; groups and other items get the plain
    // ScaleTool. Both are held as ScaleTool, so applySettings() need not tell them apart.
    if (selection.items.size() == 1 && takesSize(selection.items.first()))
        m_scaleTool = new SizeTool(sections, aspect, m_toolOwner);
    else
        m_scaleTool = new ScaleTool(sections, aspect, m_toolOwner);
    QList<AbstractTool *> tools = {m_rotationTool, m_scaleTool};
    if (selection.polyline && selection.vertex >= 0) {
        const QPointF vertex = selection.polyline->vertices().value(selection.vertex);
        // The vertex sits in the middle of its box: (200, 10) gives a box from (110, -60) to (290,
        // 80). It is set once per selection and does not travel along with the vertex.
        m_vertexBox =
            QRectF(vertex - QPointF(VertexReach.width(), VertexReach.height()), VertexReach * 2);
        m_pointTool = new PointTool(selection.polyline, m_vertexBox, vertex, m_toolOwner);
        PolylineItem *polyline = selection.polyline;
        const int index = selection.vertex;
        // The polyline and index are captured by value, so the slot does not depend on
        // m_selection. With the polyline as context object, the connection ends when either it or
        // the tool is destroyed.
        connect(m_pointTool, &PointTool::positionChanged, polyline,
                [polyline, index](const QPointF &point) { polyline->setVertex(index, point); });
        tools.append(m_pointTool);
    }

    auto *decoration = new GroupDecoration;
    m_decoration = decoration;
    m_scene->addItem(decoration);
    decoration->setTools(tools);
    decoration->setStylingObject(m_styling);
    decoration->setBoundsVisible(m_frameVisible);
    decoration->setViewScale(m_viewScale);
    connect(decoration, &GroupDecoration::geometryChanged, this,
            &SelectionController::onDecorationGeometryChanged);
    connect(decoration, &GroupDecoration::contentEdited, this,
            &SelectionController::onContentEdited);
    // The items come last, when tools, styling, scale and connections are in place, so that the
    // first layout already uses them and its signals are heard.
    decoration->setItems(selection.items);

    Q_EMIT selectionChanged();
    Q_EMIT geometryChanged();
}

// Can be called at any time; without a selection it emits nothing. The members are reset before
// the signals go out, so listeners already see the empty selection.
void SelectionController::release()
{
    m_vertexFrame->hide();
    if (m_decoration) {
        GroupDecoration *decoration = m_decoration;
        // Disconnecting first keeps clear() from calling back into a half released controller.
        // clear() then has to run before the delete, so that the items are out of the decoration
        // when it dies.
        decoration->disconnect(this);
        decoration->clear();
        delete decoration;
    }
    // The tools go after the decoration that uses them. The QPointers to them turn null by
    // themselves.
    delete m_toolOwner;
    m_toolOwner = nullptr;
    const bool wasSelected = !m_selection.isEmpty();
    m_selection = Selection();
    m_states.clear();
    if (wasSelected) {
        Q_EMIT selectionChanged();
        Q_EMIT geometryChanged();
    }
}

// The order is essential: the states are applied while no decoration holds the items, and select()
// then captures them as the starting point for the next edit.
void SelectionController::restore(const Selection &selection, const QVector<ItemState> &states)
{
    release();
    for (const ItemState &state : states)
        state.apply();
    select(selection);
}

void SelectionController::setKeepAspect(bool keep)
{
    m_keepAspect = keep;
    applySettings();
}

void SelectionController::setCornersOnly(bool cornersOnly)
{
    m_cornersOnly = cornersOnly;
    applySettings();
}

void SelectionController::setFrameVisible(bool visible)
{
    m_frameVisible = visible;
    applySettings();
}

// Brings the current tools and decoration in line with the stored settings. With nothing selected
// the pointers are null and the settings simply wait for the next select().
void SelectionController::applySettings()
{
    if (m_scaleTool) {
        m_scaleTool->setAspectMode(m_keepAspect ? ScaleTool::KeepAspect : ScaleTool::IgnoreAspect);
        m_scaleTool->setAvailableHandles(m_cornersOnly ? CornerSections : AllSections);
    }
    if (m_decoration)
        m_decoration->setBoundsVisible(m_frameVisible);
}

void SelectionController::setViewScale(qreal scale)
{
    m_viewScale = scale;
    if (m_decoration)
        m_decoration->setViewScale(scale);
}

// Unlike the other settings, an angle is not remembered: without a selection the call has no
// effect.
void SelectionController::setAngle(double angle)
{
    if (m_rotationTool)
        m_rotationTool->setAngle(angle);
}

// Each edit starts where the last one ended: going from A to B to C pushes (A, B) and then (B, C).
// push() calls redo() at once, which the command skips the first time; a real restore here would
// delete the decoration while it is still emitting its signal.
void SelectionController::onContentEdited()
{
    const QVector<ItemState> after = ItemState::capture(m_selection.items);
    m_undoStack->push(new EditCommand(this, m_selection, m_states, after, tr("Edit")));
    m_states = after;
}

void SelectionController::onDecorationGeometryChanged()
{
    // The box is in the polyline's own coordinates, so the frame is placed again with its current
    // transform whenever the geometry changes.
    if (m_pointTool && m_selection.polyline)
        m_vertexFrame->showFrame(m_vertexBox, m_selection.polyline->sceneTransform());
    Q_EMIT geometryChanged();
}

// Returning true keeps an event from the scene. That only happens for a press that takes an item
// out of the selection; moves are watched and always passed on.
bool SelectionController::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_scene)
        return false;
    switch (event->type()) {
    case QEvent::GraphicsSceneMousePress:
        return onPress(static_cast<QGraphicsSceneMouseEvent *>(event));
    case QEvent::GraphicsSceneMouseMove: {
        auto *mouse = static_cast<QGraphicsSceneMouseEvent *>(event);
        if (mouse->buttons() == Qt::NoButton)
            onHover(mouse->scenePos());
        return false;
    }
    default:
        return false;
    }
}

bool SelectionController::onPress(QGraphicsSceneMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return false;
    m_hoverFrame->hide();
    const bool extend = event->modifiers() & Qt::ShiftModifier;
    QGraphicsItem *hit = hitItem(event->scenePos());

    if (!hit) {
        // The view starts a rubber band for a press that nothing takes.
        m_bandExtends = extend;
        if (!extend)
            release();
        return false;
    }
    // Left to the scene, so that the handle or decoration under the mouse can start its own drag.
    if (isHandle(hit) || hit == m_decoration)
        return false;
    if (isSelected(hit)) {
        if (!extend)
            return false; // the decoration takes it and drags the group
        // A copy, because select() empties m_selection before reading its argument. If this was
        // the last item, the copy is empty and select() only releases.
        Selection rest = m_selection;
        rest.items.removeAll(hit);
        // The vertex handle goes with its polyline; removing another item leaves it in place.
        if (hit == rest.polyline) {
            rest.polyline = nullptr;
            rest.vertex = -1;
        }
        select(rest);
        return true;
    }

    // Adding a polyline moves the vertex handle to it, while adding another kind of item keeps the
    // handle of a polyline selected earlier.
    Selection next = extend ? m_selection : Selection();
    next.items.append(hit);
    if (auto *polyline = qobject_cast<PolylineItem *>(hit->toGraphicsObject())) {
        next.polyline = polyline;
        next.vertex = polyline->nearestVertex(polyline->mapFromScene(event->scenePos()));
    }
    select(next);
    // Passed on, so that the new decoration takes the press and a drag can follow the click.
    return false;
}

void SelectionController::onHover(const QPointF &scenePos)
{
    QGraphicsItem *hit = hitItem(scenePos);
    // Over a handle or the decoration, hitItem() returns that instead of the item below, so the
    // hover frame is hidden there too.
    if (hit && isEditable(hit) && !isSelected(hit))
        m_hoverFrame->showFrame(hit->boundingRect(), hit->sceneTransform());
    else
        m_hoverFrame->hide();
}

void SelectionController::onRubberBandChanged(const QRect &viewportRect, const QPointF &fromScene,
                                              const QPointF &toScene)
{
    // The rectangle is remembered on each change because the closing call only brings a null one.
    // A band drawn up and to the left has negative sizes: from (100, 80) to (20, 30) it is
    // normalized to start at (20, 30) with size 80 x 50.
    if (!viewportRect.isNull()) {
        m_band = QRectF(fromScene, toScene).normalized();
        return;
    }
    if (m_band.isNull())
        return;
    const QList<QGraphicsItem *> touched = m_scene->items(m_band, Qt::IntersectsItemShape);
    m_band = QRectF();
    Selection next = m_bandExtends ? m_selection : Selection();
    // Walking the registered items instead of the touched ones leaves out frames and handles and
    // gives a stable order. Items already selected are not added twice.
    for (QGraphicsItem *item : std::as_const(m_editable)) {
        if (touched.contains(item) && !next.items.contains(item))
            next.items.append(item);
    }
    // An unchanged selection keeps its decoration and tools instead of having them rebuilt.
    if (next.items != m_selection.items)
        select(next);
}

// Returns the topmost item that matters to a click. The target frames are passed over, so they
// never hide what lies below them.
QGraphicsItem *SelectionController::hitItem(const QPointF &scenePos) const
{
    const QList<QGraphicsItem *> under =
        m_scene->items(scenePos, Qt::IntersectsItemShape, Qt::DescendingOrder);
    for (QGraphicsItem *item : under) {
        if (!item->isVisible())
            continue;
        if (item == m_decoration || isHandle(item) || isEditable(item))
            return item;
    }
    return nullptr;
}

bool SelectionController::isEditable(const QGraphicsItem *item) const
{
    // The cast only matches the element type of the list; the item is not modified.
    return m_editable.contains(const_cast<QGraphicsItem *>(item));
}

bool SelectionController::isSelected(const QGraphicsItem *item) const
{
    return m_selection.items.contains(const_cast<QGraphicsItem *>(item));
}
