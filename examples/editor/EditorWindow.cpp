// SPDX-License-Identifier: MIT
#include "EditorWindow.h"

#include "EditorStyling.h"
#include "EditorView.h"
#include "SceneContent.h"
#include "SelectionController.h"

#include <gvdecor/decoration/GroupDecoration.h>
#include <gvdecor/tools/RotationTool.h>

#include <QAction>
#include <QDoubleSpinBox>
#include <QGraphicsScene>
#include <QLabel>
#include <QStatusBar>
#include <QToolBar>
#include <QUndoStack>
#include <QtMath>

namespace {
const QRectF Paper(-390, -235, 780, 470);
} // namespace

EditorWindow::EditorWindow(QWidget *parent)
    : QMainWindow(parent)
    , m_scene(new QGraphicsScene(Paper, this))
    , m_content(new SceneContent(m_scene))
    , m_styling(new EditorStyling(this))
    , m_undoStack(new QUndoStack(this))
    , m_view(new EditorView(m_scene, this))
    , m_controller(new SelectionController(m_scene, m_styling, m_undoStack, this))
    , m_status(new QLabel(this))
{
    setWindowTitle(tr("gvdecor editor"));
    for (QGraphicsItem *item : m_content->items())
        m_controller->addEditableItem(item);
    setCentralWidget(m_view);
    buildToolBar();
    statusBar()->addWidget(m_status, 1);

    connect(m_view, &QGraphicsView::rubberBandChanged, m_controller,
            &SelectionController::onRubberBandChanged);
    connect(m_view, &EditorView::zoomChanged, this, [this](qreal zoom) {
        m_controller->setViewScale(1 / zoom);
        showGeometry();
    });
    connect(m_controller, &SelectionController::geometryChanged, this, &EditorWindow::showGeometry);
    showGeometry();
    resize(800, 560);
}

EditorWindow::~EditorWindow()
{
    // Before the scene goes, so that every item is back at the top level when it dies; its
    // last signals must not reach this half-destroyed window.
    m_controller->disconnect(this);
    delete m_controller;
    delete m_content;
}

void EditorWindow::buildToolBar()
{
    m_toolBar = addToolBar(tr("Selection"));
    m_toolBar->setMovable(false);
    m_toolBar->setToolButtonStyle(Qt::ToolButtonTextOnly);

    // Plain actions, not the stack's own: those rename themselves after each command.
    QAction *undo = m_toolBar->addAction(tr("Undo"), m_undoStack, &QUndoStack::undo);
    m_undo = undo;
    undo->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    undo->setEnabled(false);
    connect(m_undoStack, &QUndoStack::canUndoChanged, undo, &QAction::setEnabled);
    QAction *redo = m_toolBar->addAction(tr("Redo"), m_undoStack, &QUndoStack::redo);
    redo->setEnabled(false);
    connect(m_undoStack, &QUndoStack::canRedoChanged, redo, &QAction::setEnabled);
    redo->setShortcuts({QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence::Redo});
    m_toolBar->addSeparator();

    const auto toggle = [this](const QString &name, const QString &text, bool checked) {
        QAction *action = m_toolBar->addAction(text);
        action->setObjectName(name);
        action->setCheckable(true);
        action->setChecked(checked);
        return action;
    };
    m_keepAspect = toggle(QStringLiteral("keepAspect"), tr("Keep aspect"), false);
    connect(m_keepAspect, &QAction::toggled, m_controller, &SelectionController::setKeepAspect);
    m_cornersOnly = toggle(QStringLiteral("cornersOnly"), tr("Corners only"), false);
    connect(m_cornersOnly, &QAction::toggled, m_controller, &SelectionController::setCornersOnly);
    m_frame = toggle(QStringLiteral("showFrame"), tr("Frame"), true);
    connect(m_frame, &QAction::toggled, m_controller, &SelectionController::setFrameVisible);
    m_toolBar->addSeparator();

    m_toolBar->addWidget(new QLabel(tr(" Angle "), m_toolBar));
    m_angle = new QDoubleSpinBox(m_toolBar);
    m_angle->setObjectName(QStringLiteral("angle"));
    m_angle->setRange(-360, 360);
    m_angle->setDecimals(1);
    m_angle->setSuffix(QStringLiteral("\u00b0"));
    m_angle->setKeyboardTracking(false);
    m_toolBar->addWidget(m_angle);
    connect(m_angle, QOverload<double>::of(&QDoubleSpinBox::valueChanged), m_controller,
            &SelectionController::setAngle);
    m_toolBar->addSeparator();

    QAction *zoomIn = m_toolBar->addAction(QStringLiteral("+"), m_view, &EditorView::zoomIn);
    zoomIn->setShortcuts({QKeySequence::ZoomIn, QKeySequence(Qt::CTRL | Qt::Key_Equal)});
    QAction *zoomOut = m_toolBar->addAction(QStringLiteral("\u2212"), m_view, &EditorView::zoomOut);
    zoomOut->setShortcut(QKeySequence::ZoomOut);
    zoomIn->setToolTip(tr("Zoom in (Ctrl++)"));
    zoomOut->setToolTip(tr("Zoom out (Ctrl+-)"));
    // Application-wide, so that the keys work wherever the focus is in this one window.
    for (QAction *action : {undo, redo, zoomIn, zoomOut})
        action->setShortcutContext(Qt::ApplicationShortcut);
}

QString EditorWindow::statusText() const
{
    return m_status->text();
}

void EditorWindow::showGeometry()
{
    const QString zoom = tr("Zoom %1%").arg(qRound(m_view->zoom() * 100));
    GroupDecoration *decoration = m_controller->decoration();
    RotationTool *rotation = m_controller->rotationTool();
    m_angle->setEnabled(rotation != nullptr);
    if (!decoration || !rotation) {
        m_status->setText(tr("Click an item to select it; Shift-click or drag a band for "
                             "several.   %1")
                              .arg(zoom));
        return;
    }
    const QTransform t = decoration->transform();
    const QRectF frame = decoration->itemsRect();
    const qreal width = frame.width() * qSqrt(t.m11() * t.m11() + t.m12() * t.m12());
    const qreal height = frame.height() * qSqrt(t.m21() * t.m21() + t.m22() * t.m22());
    const QPointF centre = decoration->mapToScene(frame.center());
    const double angle = rotation->angle();
    {
        const QSignalBlocker blocker(m_angle);
        m_angle->setValue(angle);
    }
    m_status->setText(tr("Angle %1\u00b0   Size %2 \u00d7 %3   Centre (%4, %5)   %6")
                          .arg(angle, 0, 'f', 1)
                          .arg(width, 0, 'f', 1)
                          .arg(height, 0, 'f', 1)
                          .arg(centre.x(), 0, 'f', 1)
                          .arg(centre.y(), 0, 'f', 1)
                          .arg(zoom));
}
