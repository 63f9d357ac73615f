// SPDX-License-Identifier: MIT
#ifndef GVDECOR_EDITOR_EDITORWINDOW_H
#define GVDECOR_EDITOR_EDITORWINDOW_H

#include <QMainWindow>

#include <memory>

// Declares the main window, which creates the scene, view, decorator and their helpers and
// connects them by signals. Plain getters hand these parts out, while the private methods build
// the toolbar and keys once and then respond to actions and changes.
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

// The editor: the canvas, a toolbar for the selection's settings and angle, undo and redo,
// and a status bar with the selection's geometry.
class EditorWindow : public QMainWindow
{
    Q_OBJECT
public:
    explicit EditorWindow(QWidget *parent = nullptr);
    ~EditorWindow() override;

    QGraphicsScene *scene() const { return m_scene; }
    EditorView *view() const { return m_view; }
    // The window keeps ownership; the pointer is valid only as long as the window.
    SceneContent *content() const { return m_content.get(); }
    SelectionDecorator *decorator() const { return m_decorator; }
    EditorTools *tools() const { return m_tools; }
    HoverMarker *hoverMarker() const { return m_hover; }
    QUndoStack *undoStack() const { return m_undoStack; }
    QToolBar *toolBar() const { return m_toolBar; }
    QAction *undoAction() const { return m_undo; }
    QAction *redoAction() const { return m_redo; }
    QAction *keepAspectAction() const { return m_keepAspect; }
    QAction *cornersOnlyAction() const { return m_cornersOnly; }
    QAction *frameAction() const { return m_frame; }
    QAction *deleteAction() const { return m_delete; }
    QDoubleSpinBox *angleBox() const { return m_angle; }
    QString statusText() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Sets the toolbar, action and angle box pointers, so it must run before showGeometry or
    // eventFilter uses them.
    void buildToolBar();
    void buildKeys();
    void showGeometry();
    void deleteSelection();
    void selectAll();
    // Grows the scene rectangle for items off the paper and returns it to the paper once they are
    // back.
    void fitSceneToItems();

    // Members are initialised in this order, and later ones are built from earlier ones. Moving
    // m_decorator above m_view, for example, would hand it an uninitialised pointer. The raw
    // pointers are owned through their Qt parent, this window.
    QGraphicsScene *m_scene;
    std::unique_ptr<SceneContent> m_content;
    EditorStyling *m_styling;
    QUndoStack *m_undoStack;
    EditorView *m_view;
    SelectionDecorator *m_decorator;
    EditorTools *m_tools;
    HoverMarker *m_hover;
    // Null until buildToolBar has run.
    QToolBar *m_toolBar = nullptr;
    QAction *m_undo = nullptr;
    QAction *m_redo = nullptr;
    QAction *m_delete = nullptr;
    QAction *m_keepAspect = nullptr;
    QAction *m_cornersOnly = nullptr;
    QAction *m_frame = nullptr;
    QDoubleSpinBox *m_angle = nullptr;
    QLabel *m_status;
};

#endif
