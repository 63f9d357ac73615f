// SPDX-License-Identifier: MIT
#ifndef GVDECOR_EDITOR_EDITORWINDOW_H
#define GVDECOR_EDITOR_EDITORWINDOW_H

#include "EditController.h"
#include "EditorDocument.h"

#include <gvdecor/decoration/EditReadout.h>

#include <QMainWindow>

#include <memory>

// Declares the main window, which owns the scene, view, decorator, tools, undo stack and
// controller and hands out plain pointers to them. Most of them are children of the window in Qt's
// object tree, while the starting content and the document are held as members. The undo, redo and
// delete accessors all go through command() to the controller, so menus and toolbar share the same
// actions. The private show methods carry state from the decorator to the widgets.
class EditorStyling;
class EditorTools;
class EditorView;
class HoverMarker;
class QAction;
class QDoubleSpinBox;
class QGraphicsScene;
class QLabel;
class QToolBar;
class QUndoStack;
class SceneContent;
class SelectionDecorator;
class ZoomBox;

// The editor: the canvas, menus and a toolbar for editing and the selection's settings and
// angle, a toolbar that inserts shapes, a context menu, and a status bar with the selection's
// geometry.
class EditorWindow : public QMainWindow
{
    Q_OBJECT
public:
    explicit EditorWindow(QWidget *parent = nullptr);
    // Defined in the source file, because the unique_ptr member needs the complete SceneContent
    // type to delete it.
    ~EditorWindow() override;

    QGraphicsScene *scene() const { return m_scene; }
    EditorView *view() const { return m_view; }
    SceneContent *content() const { return m_content.get(); }
    SelectionDecorator *decorator() const { return m_decorator; }
    EditorTools *tools() const { return m_tools; }
    EditorStyling *styling() const { return m_styling; }
    HoverMarker *hoverMarker() const { return m_hover; }
    QUndoStack *undoStack() const { return m_undoStack; }
    EditController *controller() const { return m_controller; }
    QAction *command(EditController::Command command) const
    {
        return m_controller->action(command);
    }
    QToolBar *toolBar() const { return m_toolBar; }
    QToolBar *insertBar() const { return m_insertBar; }
    QAction *undoAction() const { return command(EditController::Undo); }
    QAction *redoAction() const { return command(EditController::Redo); }
    QAction *deleteAction() const { return command(EditController::Delete); }
    QAction *keepAspectAction() const { return m_keepAspect; }
    QAction *cornersOnlyAction() const { return m_cornersOnly; }
    QAction *frameAction() const { return m_frame; }
    QAction *insertAction(EditorDocument::Shape shape) const;
    QDoubleSpinBox *angleBox() const { return m_angle; }
    ZoomBox *zoomBox() const { return m_zoomBox; }
    QString statusText() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildMenus();
    void buildToolBar();
    void buildInsertBar();
    void showGeometry();
    void showReadout(const EditReadout &readout);
    void fitSceneToItems();
    void showStem();

    // Members are initialised in the order declared here, and later ones take earlier ones as
    // arguments: the view needs the scene, the decorator needs both, and the controller needs the
    // document. Reordering them would pass on uninitialised pointers.
    QGraphicsScene *m_scene;
    std::unique_ptr<SceneContent> m_content;
    EditorStyling *m_styling;
    QUndoStack *m_undoStack;
    EditorView *m_view;
    SelectionDecorator *m_decorator;
    EditorTools *m_tools;
    HoverMarker *m_hover;
    EditorDocument m_document;
    EditController *m_controller;
    QToolBar *m_toolBar = nullptr;
    QToolBar *m_insertBar = nullptr;
    QAction *m_keepAspect = nullptr;
    QAction *m_cornersOnly = nullptr;
    QAction *m_frame = nullptr;
    // Indexed by the value of EditorDocument::Shape.
    QList<QAction *> m_insertActions;
    QDoubleSpinBox *m_angle = nullptr;
    ZoomBox *m_zoomBox = nullptr;
    QLabel *m_status;
};

#endif
