// SPDX-License-Identifier: MIT
#include "EditorTools.h"

#include "PolylineItem.h"
#include "TargetFrameItem.h"
#include "VertexCommand.h"

#include <gvdecor/decoration/GroupDecoration.h>
#include <gvdecor/tools/PointTool.h>
#include <gvdecor/tools/RotationTool.h>
#include <gvdecor/tools/SizeTool.h>

#include <QGraphicsScene>
#include <QGraphicsSceneMouseEvent>
#include <QUndoStack>

namespace {

// Builds the handles for each selection and keeps them in step with the toolbar settings. The
// factory leads to makeTools(), which reads the current flags and the last press recorded by the
// event filter, so the press must be seen before the tools are built. For a lone polyline under
// that press it also stores the polyline, vertex and box that showVertexFrame() and
// recordVertexEdit() use later. Handle moves change the polyline live, and the decoration's
// contentEdited signal turns the finished drag into one undo command.
const QSet<Qt::WindowFrameSection> CornerSections = {Qt::TopLeftSection, Qt::TopRightSection,
                                                     Qt::BottomLeftSection, Qt::BottomRightSection};
const QSet<Qt::WindowFrameSection> AllSections = CornerSections
    | QSet<Qt::WindowFrameSection>{Qt::LeftSection, Qt::TopSection, Qt::RightSection,
                                   Qt::BottomSection};

// How far a polyline vertex may travel from where its handle appeared, in the line's units.
const QSizeF VertexReach(90, 70);

// Looks the slot up by name in the meta-object, so an item qualifies without sharing a base class.
// Plain graphics items have no meta-object and give false.
bool takesSize(QGraphicsItem *item)
{
    const QGraphicsObject *object = item->toGraphicsObject();
    return object && object->metaObject()->indexOfSlot("setSize(QSizeF)") != -1;
}

} // namespace

EditorTools::EditorTools(SelectionDecorator *decorator, StylingObject *styling,
                         QUndoStack *undoStack, QObject *parent)
    : QObject(parent)
    , m_decorator(decorator)
    , m_undoStack(undoStack)
    , m_vertexFrame(new TargetFrameItem(styling))
{
    QGraphicsScene *scene = decorator->scene();
    scene->addItem(m_vertexFrame);
    // The filter sees a press before the scene handles it, so m_lastPress is current by the time
    // that press changes the selection.
    scene->installEventFilter(this);
    connect(decorator, &SelectionDecorator::sceneGeometryChanged, this,
            &EditorTools::showVertexFrame);
    connect(decorator, &SelectionDecorator::decorationChanged, this, &EditorTools::showVertexFrame);
    // The decoration's own signal: a vertex drag leaves the group's geometry as it was, so the
    // decorator has nothing to record for it.
    connect(decorator, &SelectionDecorator::decorationChanged, this,
            [this](GroupDecoration *decoration) {
                if (decoration)
                    connect(decoration, &GroupDecoration::contentEdited, this,
                            &EditorTools::recordVertexEdit);
            });
}

SelectionDecorator::ToolFactory EditorTools::factory()
{
    // The factory can outlive this object. The guarded pointer then reads as null and the default
    // tools are built instead.
    QPointer<EditorTools> self(this);
    return [self](const QList<QGraphicsItem *> &items, QObject *owner) {
        return self ? self->makeTools(items, owner)
                    : SelectionDecorator::defaultTools(items, owner);
    };
}

QList<AbstractTool *> EditorTools::makeTools(const QList<QGraphicsItem *> &items, QObject *owner)
{
    const ScaleTool::AspectMode aspect =
        m_keepAspect ? ScaleTool::KeepAspect : ScaleTool::IgnoreAspect;
    const QSet<Qt::WindowFrameSection> sections = m_cornersOnly ? CornerSections : AllSections;
    auto *rotation = new RotationTool(owner);
    // Shift on the knob turns in steps of 15 degrees.
    rotation->setShiftStepEnabled(true);
    ScaleTool *scale = items.size() == 1 && takesSize(items.first())
        ? new SizeTool(sections, aspect, owner)
        : new ScaleTool(sections, aspect, owner);
    // Shift toggles keep-aspect for the drag, Alt resizes about the centre.
    scale->setModifiersEnabled(true);
    QList<AbstractTool *> tools = {rotation, scale};

    // Cleared first, so that a selection without a clicked polyline drops the previous one and
    // vertex() goes back to -1.
    m_polyline = nullptr;
    auto *polyline = items.size() == 1
        ? qobject_cast<PolylineItem *>(items.first()->toGraphicsObject())
        : nullptr;
    const QPointF press = polyline ? polyline->mapFromScene(m_lastPress) : QPointF();
    // The last press may belong to something else, such as the start of a rubber band, so it
    // counts only when it lies on this polyline.
    if (polyline && polyline->contains(press)) {
        m_polyline = polyline;
        m_vertex = polyline->nearestVertex(press);
        m_dragging = false;
        const QPointF vertex = polyline->vertices().at(m_vertex);
        // The vertex sits in the middle of the box: for (60, 20) it runs from (-30, -50) to (150,
        // 90). The box is not moved during a drag.
        m_vertexBox =
            QRectF(vertex - QPointF(VertexReach.width(), VertexReach.height()), VertexReach * 2);
        auto *point = new PointTool(polyline, m_vertexBox, vertex, owner);
        // The lambda keeps its own index, because m_vertex changes when tools are built for
        // another selection.
        const int index = m_vertex;
        connect(point, &PointTool::positionChanged, this,
                [this, polyline, index](const QPointF &p) {
                    // The first move saves the vertices before setVertex() touches them. A click
                    // without a move leaves m_dragging false and so records nothing.
                    if (!m_dragging) {
                        m_verticesBefore = polyline->vertices();
                        m_dragging = true;
                    }
                    polyline->setVertex(index, p);
                });
        tools.append(point);
    }
    return tools;
}

void EditorTools::setKeepAspect(bool keep)
{
    m_keepAspect = keep;
    applySettings();
}

void EditorTools::setCornersOnly(bool cornersOnly)
{
    m_cornersOnly = cornersOnly;
    applySettings();
}

void EditorTools::applySettings()
{
    // Without live tools the new flags are just kept, and makeTools() reads them for the next
    // selection.
    ScaleTool *scale = m_decorator ? m_decorator->tool<ScaleTool>() : nullptr;
    if (!scale)
        return;
    scale->setAspectMode(m_keepAspect ? ScaleTool::KeepAspect : ScaleTool::IgnoreAspect);
    scale->setAvailableHandles(m_cornersOnly ? CornerSections : AllSections);
}

void EditorTools::showVertexFrame()
{
    if (!m_vertexFrame)
        return;
    // m_polyline is reset only in makeTools(), so it can outlast its selection; asking for a live
    // point tool catches that.
    if (m_polyline && m_decorator && m_decorator->tool<PointTool>())
        m_vertexFrame->showFrame(m_vertexBox, m_polyline->sceneTransform());
    else
        m_vertexFrame->hide();
}

void EditorTools::recordVertexEdit()
{
    if (!m_dragging || !m_polyline)
        return;
    // push() calls the command's redo() at once, so the drag is marked as finished before that.
    m_dragging = false;
    m_undoStack->push(new VertexCommand(m_polyline, m_verticesBefore, m_polyline->vertices()));
}

bool EditorTools::eventFilter(QObject *watched, QEvent *event)
{
    // The point handle goes on the vertex nearest to where the polyline was clicked.
    if (event->type() == QEvent::GraphicsSceneMousePress)
        m_lastPress = static_cast<QGraphicsSceneMouseEvent *>(event)->scenePos();
    return QObject::eventFilter(watched, event);
}
