// SPDX-License-Identifier: MIT
#include "DiagramWindow.h"

#include "CanvasView.h"
#include "ConnectorItem.h"
#include "DiagramStyling.h"
#include "LabelItem.h"
#include "ShapeItem.h"
#include "ZoomBox.h"

#include <gvdecor/decoration/GroupDecoration.h>
#include <gvdecor/selection/SelectionDecorator.h>
#include <gvdecor/tools/RotationTool.h>
#include <gvdecor/tools/ScaleTool.h>
#include <gvdecor/transform/SnapSettings.h>

#include <QAction>
#include <QGraphicsScene>
#include <QLabel>
#include <QMenuBar>
#include <QTextCursor>
#include <QToolBar>
#include <QToolButton>
#include <QUndoStack>

// Builds the window in a fixed order: the scene and its sample flowchart first, then the selection
// decorator on that scene, then the controller that ties document, view, decorator and undo stack
// together, and last the menus and toolbars, which need the controller's actions. The document
// starts with a null decorator, because it is constructed before the decorator exists, and gets
// the real one just before the controller is made. From then on toolbar inserts go through the
// controller, while the sample items go straight into the scene. Changes of the selection
// decoration come back by signal, to set up its keys and cursors and to keep connectors on resized
// shapes.
DiagramWindow::DiagramWindow(QWidget *parent)
    : QMainWindow(parent)
    , m_scene(new QGraphicsScene(-420, -260, 840, 520, this))
    , m_undoStack(new QUndoStack(this))
    , m_view(new CanvasView(m_scene, this))
    , m_styling(new DiagramStyling(this))
    , m_document(m_scene, nullptr)
{
    setWindowTitle(tr("gvdecor diagram"));
    m_view->setRenderHint(QPainter::Antialiasing);
    m_view->setDragMode(QGraphicsView::RubberBandDrag);
    setCentralWidget(m_view);
    buildDiagram();

    // [gvdecor integration]
    m_decorator = new SelectionDecorator(m_scene, m_view, this);
    m_decorator->setUndoStack(m_undoStack);
    m_decorator->setStylingObject(m_styling);
    // Starts from the library's default tools and only adjusts their settings, so a selection
    // keeps its usual set of tools. Either cast gives null for a tool of another class, which then
    // passes through unchanged.
    m_decorator->setToolFactory([](const QList<QGraphicsItem *> &items, QObject *owner) {
        const QList<AbstractTool *> tools = SelectionDecorator::defaultTools(items, owner);
        for (AbstractTool *tool : tools) {
            if (auto *scale = qobject_cast<ScaleTool *>(tool)) {
                scale->setModifiersEnabled(true); // Shift keeps the aspect, Alt: about the centre
                scale->setResizeMode(ScaleTool::ResizeMembers); // shapes resized, not stretched
            }
            if (auto *rotation = qobject_cast<RotationTool *>(tool))
                rotation->setShiftStepEnabled(true); // Shift turns in 15 degree steps
        }
        return tools;
    });
    // The settings belong to the decoration and not to the decorator, so they are made again for
    // each decoration announced here. The argument is null when there is no decoration.
    connect(m_decorator, &SelectionDecorator::decorationChanged, this, [](GroupDecoration *d) {
        if (!d)
            return;
        d->setEditCursorsEnabled(true);
        d->setKeyboardEditingEnabled(true); // arrows move, [ and ] turn
        if (!d->focusItem()) // a label being edited keeps the keys
            d->setFocus();
    });
    // [gvdecor integration end]

    // [gvdecor aids]
    // Guides to the other shapes' edges and centres (connectors pass unseen); Ctrl held
    // suspends it, and Shift holds a drag to one axis.
    SnapSettings snapping;
    snapping.setItemSnappingEnabled(true);
    m_decorator->setSnapSettings(snapping);
    m_decorator->setAxisLockEnabled(true);
    // A shape resized in place moves no position, which is all its connectors follow.
    connect(m_decorator, &SelectionDecorator::editProgressed, this, [this] {
        // Labels and connectors in the selection fail the cast and are skipped. A connector whose
        // two ends are both selected is updated once for each end.
        for (QGraphicsItem *item : m_decorator->decoratedItems()) {
            if (auto *shape = dynamic_cast<ShapeItem *>(item)) {
                for (ConnectorItem *connector : shape->connectors())
                    connector->updatePosition();
            }
        }
    });
    // [gvdecor aids end]

    m_document.setDecorator(m_decorator);
    m_controller = new EditController(&m_document, m_view, m_decorator, m_undoStack,
                                      DiagramDocument::mimeType(), this);
    // The sample items were added before the controller existed, so they get here the preparation
    // they could not get on the way in. Stacking is numbered after that, with the whole drawing in
    // the scene.
    for (QGraphicsItem *item : m_controller->documentItems())
        m_controller->prepare(item);
    m_controller->numberStacking();
    buildActions();
    resize(1000, 680);
}

// Needs m_controller, since the menus and both toolbars are filled from it. The edit bar shows the
// controller's own QAction objects, so a command's enabled state and trigger are the same wherever
// that action appears.
void DiagramWindow::buildActions()
{
    m_controller->fillEditMenu(menuBar()->addMenu(tr("&Edit")));
    m_controller->fillArrangeMenu(menuBar()->addMenu(tr("&Arrange")));
    m_controller->fillViewMenu(menuBar()->addMenu(tr("&View")));

    m_editBar = addToolBar(tr("Edit"));
    m_editBar->setMovable(false);
    m_editBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    using C = EditController;
    for (const QList<C::Command> &group :
         {QList<C::Command>{C::Undo, C::Redo},
          QList<C::Command>{C::Cut, C::Copy, C::Paste, C::Duplicate, C::Delete},
          QList<C::Command>{C::BringToFront, C::Raise, C::Lower, C::SendToBack}}) {
        for (C::Command c : group)
            m_editBar->addAction(command(c));
        // The last group gets a separator too, which divides it from the zoom controls that
        // follow.
        m_editBar->addSeparator();
    }
    // A text-only tool button shows the icon text, so the bar gets a short sign while the action's
    // full text stays as it is for menus.
    command(C::ZoomOut)->setIconText(QStringLiteral("\u2212"));
    command(C::ZoomIn)->setIconText(QStringLiteral("+"));
    m_editBar->addAction(command(C::ZoomOut));
    m_editBar->addWidget(new ZoomBox(m_view, m_editBar));
    m_editBar->addAction(command(C::ZoomIn));
    m_editBar->addAction(command(C::FitContent));

    // Puts the Insert bar on a row of its own below the edit bar.
    addToolBarBreak();
    m_insertBar = addToolBar(tr("Insert"));
    m_insertBar->setMovable(false);
    m_insertBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    m_insertBar->addWidget(new QLabel(tr(" Insert "), m_insertBar));
    const struct
    {
        ShapeItem::Kind kind;
        QString text;
    } shapes[] = {{ShapeItem::Step, tr("Step")},
                  {ShapeItem::Decision, tr("Decision")},
                  {ShapeItem::Data, tr("Data")}};
    for (const auto &entry : shapes) {
        QAction *action = m_insertBar->addAction(entry.text);
        const ShapeItem::Kind kind = entry.kind;
        // The kind and text are captured by value, because the shapes array is gone once this
        // method returns. Each trigger makes a new item.
        connect(action, &QAction::triggered, this, [this, kind, text = entry.text] {
            m_controller->insert(tr("Insert %1").arg(text), new ShapeItem(kind, text));
        });
        m_insertActions.append(action);
    }
    QAction *label = m_insertBar->addAction(tr("Label"));
    connect(label, &QAction::triggered, this, [this] {
        auto *item = new LabelItem(tr("Label"));
        // Inserted before editing starts, since an item receives key events only while it is in a
        // scene.
        m_controller->insert(tr("Insert Label"), item);
        // New text is there to be typed over.
        item->startEditing();
        // A QTextCursor made here is separate from the item's own, so the selection takes effect
        // only when the cursor is set back on the item.
        QTextCursor all(item->document());
        all.select(QTextCursor::Document);
        item->setTextCursor(all);
    });
    m_insertActions.append(label);
    // The same width for every button, whatever its text, so that none moves.
    for (QToolBar *bar : {m_editBar, m_insertBar}) {
        for (QAction *action : bar->actions()) {
            // Separators are left out, and so is the "Insert" caption, a QLabel that fails the
            // cast.
            if (QWidget *button = bar->widgetForAction(action);
                button && !action->isSeparator() && qobject_cast<QToolButton *>(button))
                button->setFixedWidth(qMax(button->sizeHint().width(), 44));
        }
    }
}

// Runs while m_controller is still null, so it uses the helpers below, which record nothing on the
// undo stack. Shapes come before the connectors that take them as ends.
void DiagramWindow::buildDiagram()
{
    addLabel(tr("Order flow"), QPointF(-390, -245));
    ShapeItem *order = addShape(ShapeItem::Data, tr("Order in"), QPointF(-290, -130));
    ShapeItem *check = addShape(ShapeItem::Step, tr("Check stock"), QPointF(-70, -130));
    ShapeItem *decision = addShape(ShapeItem::Decision, tr("In stock?"), QPointF(160, -130));
    ShapeItem *ship = addShape(ShapeItem::Step, tr("Ship"), QPointF(160, 90));
    ShapeItem *reorder = addShape(ShapeItem::Step, tr("Reorder"), QPointF(-70, 90));
    // Stays unconnected and overlaps Reorder: its top edge is at y 140 - 35 = 105, above Reorder's
    // bottom edge at 90 + 35 = 125, and their x ranges meet as well.
    addShape(ShapeItem::Data, tr("Supplier"), QPointF(-150, 140));
    connectShapes(order, check);
    connectShapes(check, decision);
    connectShapes(decision, ship);
    connectShapes(decision, reorder);
    connectShapes(reorder, check);
}

// The position is the shape's centre, because the outlines are built around the origin. The scene
// owns the new item, so the returned pointer is not for the caller to delete.
ShapeItem *DiagramWindow::addShape(ShapeItem::Kind kind, const QString &title, const QPointF &pos)
{
    auto *shape = new ShapeItem(kind, title);
    shape->setPos(pos);
    m_scene->addItem(shape);
    return shape;
}

// Both shapes must already exist. The scene takes ownership of the connector; neither shape does.
ConnectorItem *DiagramWindow::connectShapes(ShapeItem *from, ShapeItem *to)
{
    auto *connector = new ConnectorItem(from, to);
    m_scene->addItem(connector);
    return connector;
}

LabelItem *DiagramWindow::addLabel(const QString &text, const QPointF &pos)
{
    auto *label = new LabelItem(text);
    label->setPos(pos);
    m_scene->addItem(label);
    return label;
}
