// SPDX-License-Identifier: MIT
#ifndef GVDECOR_DIAGRAM_DIAGRAMWINDOW_H
#define GVDECOR_DIAGRAM_DIAGRAMWINDOW_H

#include "ShapeItem.h"

#include <QMainWindow>

class ConnectorItem;
class LabelItem;
class QAction;
class QGraphicsScene;
class QGraphicsView;
class QUndoStack;
class SelectionDecorator;

// A small flowchart editor in the usual Graphics View shape: shapes, connectors and a label
// that the user selects, moves, deletes and restacks, with undo. gvdecor adds the handles.
class DiagramWindow : public QMainWindow
{
    Q_OBJECT
public:
    explicit DiagramWindow(QWidget *parent = nullptr);

    QGraphicsScene *scene() const { return m_scene; }
    QGraphicsView *view() const { return m_view; }
    QUndoStack *undoStack() const { return m_undoStack; }
    QAction *deleteAction() const { return m_delete; }
    QAction *bringToFrontAction() const { return m_bringToFront; }
    QAction *sendToBackAction() const { return m_sendToBack; }

    ShapeItem *addShape(ShapeItem::Kind kind, const QString &title, const QPointF &pos);
    ConnectorItem *connectShapes(ShapeItem *from, ShapeItem *to);
    LabelItem *addLabel(const QString &text, const QPointF &pos);

private Q_SLOTS:
    void deleteSelection();
    void bringToFront();
    void sendToBack();

private:
    void buildActions();
    void buildDiagram();
    // Shapes and labels: what the user can select, the connectors excluded.
    QList<QGraphicsItem *> diagramItems() const;
    void restack(const QString &text, bool toFront);

    QGraphicsScene *m_scene;
    QUndoStack *m_undoStack;
    QGraphicsView *m_view;
    SelectionDecorator *m_decorator = nullptr;
    QAction *m_delete = nullptr;
    QAction *m_bringToFront = nullptr;
    QAction *m_sendToBack = nullptr;
};

#endif
