// SPDX-License-Identifier: MIT
#include "DiagramWindow.h"

#include "ConnectorItem.h"
#include "DeleteCommand.h"
#include "LabelItem.h"
#include "ZValueCommand.h"

#include <gvdecor/selection/SelectionDecorator.h>

#include <QAction>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QMenuBar>
#include <QToolBar>
#include <QUndoStack>

#include <algorithm>

// Assembles the editor: a scene, a view on it, an undo stack, a sample flowchart and the actions
// that edit it. The delete and restack slots read the scene's selection, build a command and push
// it; QUndoStack::push() runs the command's redo() at once, so the slots change no item
// themselves. The scene's selectionChanged signal drives the enabled state of those actions. The
// decorator is created last and reaches the commands through m_decorator, which is read when an
// action is triggered.
DiagramWindow::DiagramWindow(QWidget *parent)
    : QMainWindow(parent)
    , m_scene(new QGraphicsScene(-420, -260, 840, 520, this))
    , m_undoStack(new QUndoStack(this))
    , m_view(new QGraphicsView(m_scene, this))
{
    setWindowTitle(tr("gvdecor diagram"));
    m_view->setRenderHint(QPainter::Antialiasing);
    // A drag that starts on empty ground draws a selection band, while a press on a movable item
    // is left to that item.
    m_view->setDragMode(QGraphicsView::RubberBandDrag);
    setCentralWidget(m_view);
    buildActions();
    buildDiagram();

    // [gvdecor integration]
    m_decorator = new SelectionDecorator(m_scene, m_view, this);
    // The decorator shares the stack behind the Undo and Redo actions, so whatever it pushes is
    // undone in one sequence with deletions and restacking.
    m_decorator->setUndoStack(m_undoStack);
    // [gvdecor integration end]

    resize(900, 620);
}

void DiagramWindow::buildActions()
{
    QMenu *edit = menuBar()->addMenu(tr("&Edit"));
    QToolBar *bar = addToolBar(tr("Edit"));
    bar->setMovable(false);
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // Puts one QAction in both the menu and the toolbar, so a later setEnabled() changes both, and
    // returns it so that it can be stored in the same statement.
    const auto add = [&](QAction *action, const QList<QKeySequence> &keys) {
        action->setShortcuts(keys);
        edit->addAction(action);
        bar->addAction(action);
        return action;
    };

    // The stack keeps the state and text of these two actions up to date, which is why
    // updateActions below leaves them out.
    add(m_undoStack->createUndoAction(this), QKeySequence::keyBindings(QKeySequence::Undo));
    add(m_undoStack->createRedoAction(this), QKeySequence::keyBindings(QKeySequence::Redo));
    edit->addSeparator();
    bar->addSeparator();
    m_delete =
        add(new QAction(tr("Delete"), this), QKeySequence::keyBindings(QKeySequence::Delete));
    m_bringToFront = add(new QAction(tr("Bring to Front"), this),
                         {QKeySequence(Qt::CTRL | Qt::Key_BracketRight)});
    m_sendToBack =
        add(new QAction(tr("Send to Back"), this), {QKeySequence(Qt::CTRL | Qt::Key_BracketLeft)});
    connect(m_delete, &QAction::triggered, this, &DiagramWindow::deleteSelection);
    connect(m_bringToFront, &QAction::triggered, this, &DiagramWindow::bringToFront);
    connect(m_sendToBack, &QAction::triggered, this, &DiagramWindow::sendToBack);

    // Reads nothing of this window: the scene still signals while the window's children die.
    const auto updateActions =
        [scene = m_scene, actions = QVector<QAction *>{m_delete, m_bringToFront, m_sendToBack}] {
            const bool any = !scene->selectedItems().isEmpty();
            for (QAction *action : actions)
                action->setEnabled(any);
        };
    // With m_delete as the context object, the connection ends when that action is destroyed.
    connect(m_scene, &QGraphicsScene::selectionChanged, m_delete, updateActions);
    // No selection signal has been sent yet, so this first call disables the three actions for the
    // empty scene.
    updateActions();
}

void DiagramWindow::buildDiagram()
{
    // A shape's position is its centre, because its outline is laid out around the origin; a
    // label's position is its top left corner. Supplier partly covers Reorder (x -135 to -67, y
    // 105 to 125 in bounding boxes), so a change in their stacking order can be seen.
    addLabel(tr("Order flow"), QPointF(-390, -245));
    ShapeItem *order = addShape(ShapeItem::Data, tr("Order in"), QPointF(-290, -130));
    ShapeItem *check = addShape(ShapeItem::Step, tr("Check stock"), QPointF(-70, -130));
    ShapeItem *decision = addShape(ShapeItem::Decision, tr("In stock?"), QPointF(160, -130));
    ShapeItem *ship = addShape(ShapeItem::Step, tr("Ship"), QPointF(160, 90));
    ShapeItem *reorder = addShape(ShapeItem::Step, tr("Reorder"), QPointF(-70, 90));
    addShape(ShapeItem::Data, tr("Supplier"), QPointF(-150, 140));
    connectShapes(order, check);
    connectShapes(check, decision);
    connectShapes(decision, ship);
    connectShapes(decision, reorder);
    connectShapes(reorder, check);
}

// The scene takes ownership of the shape. Nothing is pushed on the undo stack, so adding a shape
// this way can't be undone.
ShapeItem *DiagramWindow::addShape(ShapeItem::Kind kind, const QString &title, const QPointF &pos)
{
    auto *shape = new ShapeItem(kind, title);
    shape->setPos(pos);
    m_scene->addItem(shape);
    return shape;
}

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

// Filters by C++ type, since scene()->items() returns the connectors as well.
QList<QGraphicsItem *> DiagramWindow::diagramItems() const
{
    QList<QGraphicsItem *> items;
    for (QGraphicsItem *item : m_scene->items()) {
        if (dynamic_cast<ShapeItem *>(item) || dynamic_cast<LabelItem *>(item))
            items.append(item);
    }
    return items;
}

void DiagramWindow::deleteSelection()
{
    // An empty selection pushes nothing, so the undo history gets no step without effect.
    const QList<QGraphicsItem *> selected = m_scene->selectedItems();
    if (!selected.isEmpty())
        m_undoStack->push(new DeleteCommand(m_scene, m_decorator, selected));
}

void DiagramWindow::bringToFront()
{
    restack(tr("Bring to Front"), true);
}

void DiagramWindow::sendToBack()
{
    restack(tr("Send to Back"), false);
}

// Gives the selected items consecutive z values just beyond those of the unselected shapes and
// labels, then leaves the change itself to the command.
void DiagramWindow::restack(const QString &text, bool toFront)
{
    QList<QGraphicsItem *> selected = m_scene->selectedItems();
    if (selected.isEmpty())
        return;
    // Past every other item, keeping the selected items' order among themselves.
    std::sort(selected.begin(), selected.end(),
              [](QGraphicsItem *a, QGraphicsItem *b) { return a->zValue() < b->zValue(); });
    // Starting from 0 means that items sent to the front end at 1 or above and items sent to the
    // back at -1 or below, even when nothing else is in the diagram.
    qreal edge = 0;
    for (QGraphicsItem *item : diagramItems()) {
        if (!item->isSelected())
            edge = toFront ? qMax(edge, item->zValue()) : qMin(edge, item->zValue());
    }
    QVector<qreal> zValues;
    // With two items selected and the others between 0 and 3, the front values are 4 and 5 (3 + 1
    // + i) and the back values -2 and -1 (0 - 2 + i).
    for (int i = 0; i < selected.size(); ++i)
        zValues.append(toFront ? edge + 1 + i : edge - selected.size() + i);
    m_undoStack->push(new ZValueCommand(text, m_decorator, selected, zValues));
}
