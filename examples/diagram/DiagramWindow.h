// SPDX-License-Identifier: MIT
#ifndef GVDECOR_DIAGRAM_DIAGRAMWINDOW_H
#define GVDECOR_DIAGRAM_DIAGRAMWINDOW_H

#include "DiagramDocument.h"
#include "EditController.h"
#include "ShapeItem.h"

#include <QMainWindow>

class CanvasView;
class ConnectorItem;
class DiagramStyling;
class LabelItem;
class QAction;
class QGraphicsScene;
class QToolBar;
class QUndoStack;
class SelectionDecorator;

// A small flowchart editor in the usual Graphics View shape: shapes, connectors and a label
// that the user inserts, selects, moves, copies, deletes and restacks, with undo. gvdecor adds
// the handles; the shared EditController the editing commands.
class DiagramWindow : public QMainWindow
{
    Q_OBJECT
public:
    explicit DiagramWindow(QWidget *parent = nullptr);

    QGraphicsScene *scene() const { return m_scene; }
    CanvasView *view() const { return m_view; }
    QUndoStack *undoStack() const { return m_undoStack; }
    EditController *controller() const { return m_controller; }
    QAction *command(EditController::Command command) const
    {
        return m_controller->action(command);
    }
    QAction *deleteAction() const { return command(EditController::Delete); }
    QAction *bringToFrontAction() const { return command(EditController::BringToFront); }
    QAction *sendToBackAction() const { return command(EditController::SendToBack); }
    QToolBar *editBar() const { return m_editBar; }
    QToolBar *insertBar() const { return m_insertBar; }
    // The Insert toolbar's actions: Step, Decision, Data, Label.
    QList<QAction *> insertActions() const { return m_insertActions; }

    ShapeItem *addShape(ShapeItem::Kind kind, const QString &title, const QPointF &pos);
    ConnectorItem *connectShapes(ShapeItem *from, ShapeItem *to);
    LabelItem *addLabel(const QString &text, const QPointF &pos);

private:
    void buildActions();
    void buildDiagram();

    QGraphicsScene *m_scene;
    QUndoStack *m_undoStack;
    CanvasView *m_view;
    DiagramStyling *m_styling;
    SelectionDecorator *m_decorator = nullptr;
    DiagramDocument m_document;
    EditController *m_controller = nullptr;
    QToolBar *m_editBar = nullptr;
    QToolBar *m_insertBar = nullptr;
    QList<QAction *> m_insertActions;
};

#endif
