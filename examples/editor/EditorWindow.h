// SPDX-License-Identifier: MIT
#ifndef GVDECOR_EDITOR_EDITORWINDOW_H
#define GVDECOR_EDITOR_EDITORWINDOW_H

#include <QMainWindow>

class EditorStyling;
class EditorView;
class QAction;
class QDoubleSpinBox;
class QGraphicsScene;
class QLabel;
class QToolBar;
class QUndoStack;
class SceneContent;
class SelectionController;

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
    SceneContent *content() const { return m_content; }
    SelectionController *controller() const { return m_controller; }
    QUndoStack *undoStack() const { return m_undoStack; }
    QToolBar *toolBar() const { return m_toolBar; }
    QAction *undoAction() const { return m_undo; }
    QAction *keepAspectAction() const { return m_keepAspect; }
    QAction *cornersOnlyAction() const { return m_cornersOnly; }
    QAction *frameAction() const { return m_frame; }
    QDoubleSpinBox *angleBox() const { return m_angle; }
    QString statusText() const;

private:
    void buildToolBar();
    void showGeometry();

    QGraphicsScene *m_scene;
    SceneContent *m_content;
    EditorStyling *m_styling;
    QUndoStack *m_undoStack;
    EditorView *m_view;
    SelectionController *m_controller;
    QToolBar *m_toolBar = nullptr;
    QAction *m_undo = nullptr;
    QAction *m_keepAspect = nullptr;
    QAction *m_cornersOnly = nullptr;
    QAction *m_frame = nullptr;
    QDoubleSpinBox *m_angle = nullptr;
    QLabel *m_status;
};

#endif
