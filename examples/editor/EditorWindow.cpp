// SPDX-License-Identifier: MIT
#include "EditorWindow.h"

#include "DeleteCommand.h"
#include "EditorStyling.h"
#include "EditorTools.h"
#include "EditorView.h"
#include "HoverMarker.h"
#include "SceneContent.h"

#include <gvdecor/decoration/GroupDecoration.h>
#include <gvdecor/selection/SelectionDecorator.h>
#include <gvdecor/tools/RotationTool.h>
#include <gvdecor/tools/ScaleTool.h>

#include <QAction>
#include <QDoubleSpinBox>
#include <QGraphicsScene>
#include <QKeyEvent>
#include <QLabel>
#include <QPainterPath>
#include <QStatusBar>
#include <QToolBar>
#include <QUndoStack>
#include <QtMath>

namespace {

const QRectF Paper(-390, -235, 780, 470);
// Room around items that were moved past the paper, so that they can be scrolled into view.
constexpr qreal SceneMargin = 40;
// The smallest an item may be resized to, in scene units.
const QSizeF MinimumItemSize(12, 12);

// Each key once: a key that two entries of one action share leaves Qt an ambiguous shortcut,
// and the action then never fires.
QList<QKeySequence> uniqueKeys(QList<QKeySequence> keys, QKeySequence::StandardKey standard)
{
    for (const QKeySequence &key : QKeySequence::keyBindings(standard)) {
        if (!keys.contains(key))
            keys.append(key);
    }
    return keys;
}

bool isShortcutOf(const QAction *action, const QKeyEvent *event)
{
    return action->shortcuts().contains(QKeySequence(int(event->modifiers()) | event->key()));
}

} // namespace

EditorWindow::EditorWindow(QWidget *parent)
    : QMainWindow(parent)
    , m_scene(new QGraphicsScene(Paper, this))
    , m_content(new SceneContent(m_scene))
    , m_styling(new EditorStyling(this))
    , m_undoStack(new QUndoStack(this))
    , m_view(new EditorView(m_scene, Paper, this))
    , m_decorator(new SelectionDecorator(m_scene, m_view, this))
    , m_tools(new EditorTools(m_decorator, m_styling, m_undoStack, this))
    , m_hover(new HoverMarker(m_scene, m_styling, this))
    , m_status(new QLabel(this))
{
    setWindowTitle(tr("gvdecor editor"));
    for (QGraphicsItem *item : m_content->items()) {
        item->setFlags(QGraphicsItem::ItemIsSelectable | QGraphicsItem::ItemIsMovable);
        // No resize leaves an item too small to grab again.
        ScaleTool::setItemMinimumSize(item, MinimumItemSize);
    }
    m_decorator->setStylingObject(m_styling);
    m_decorator->setToolFactory(m_tools->factory());
    m_decorator->setUndoStack(m_undoStack);

    setCentralWidget(m_view);
    buildToolBar();
    buildKeys();
    statusBar()->addWidget(m_status, 1);

    connect(m_decorator, &SelectionDecorator::decorationChanged, this, &EditorWindow::showGeometry);
    // Cursors that say what each handle does, and the arrow and bracket keys.
    connect(m_decorator, &SelectionDecorator::decorationChanged, this,
            [](GroupDecoration *decoration) {
                if (!decoration)
                    return;
                decoration->setEditCursorsEnabled(true);
                decoration->setKeyboardEditingEnabled(true);
                decoration->setFocus();
            });
    connect(m_decorator, &SelectionDecorator::sceneGeometryChanged, this,
            &EditorWindow::showGeometry);
    connect(m_view, &EditorView::zoomChanged, this, &EditorWindow::showGeometry);
    connect(m_undoStack, &QUndoStack::indexChanged, this, &EditorWindow::fitSceneToItems);
    showGeometry();
    resize(800, 560);
}

EditorWindow::~EditorWindow()
{
    // The scene and the stack are torn down after this body, and still signal then; this
    // half-destroyed window must not hear it.
    m_decorator->disconnect(this);
    m_undoStack->disconnect(this);
}

void EditorWindow::buildToolBar()
{
    m_toolBar = addToolBar(tr("Selection"));
    m_toolBar->setMovable(false);
    m_toolBar->setToolButtonStyle(Qt::ToolButtonTextOnly);

    // Plain actions, not the stack's own: those rename themselves after each command.
    m_undo = m_toolBar->addAction(tr("Undo"), m_undoStack, &QUndoStack::undo);
    m_undo->setShortcuts(QKeySequence::Undo);
    m_undo->setEnabled(false);
    connect(m_undoStack, &QUndoStack::canUndoChanged, m_undo, &QAction::setEnabled);
    m_redo = m_toolBar->addAction(tr("Redo"), m_undoStack, &QUndoStack::redo);
    m_redo->setShortcuts(uniqueKeys(
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)},
        QKeySequence::Redo));
    m_redo->setEnabled(false);
    connect(m_undoStack, &QUndoStack::canRedoChanged, m_redo, &QAction::setEnabled);
    m_delete = m_toolBar->addAction(tr("Delete"), this, &EditorWindow::deleteSelection);
    m_delete->setShortcuts(uniqueKeys({QKeySequence(Qt::Key_Backspace)}, QKeySequence::Delete));
    m_toolBar->addSeparator();

    const auto toggle = [this](const QString &name, const QString &text, bool checked) {
        QAction *action = m_toolBar->addAction(text);
        action->setObjectName(name);
        action->setCheckable(true);
        action->setChecked(checked);
        return action;
    };
    m_keepAspect = toggle(QStringLiteral("keepAspect"), tr("Keep aspect"), false);
    connect(m_keepAspect, &QAction::toggled, m_tools, &EditorTools::setKeepAspect);
    m_cornersOnly = toggle(QStringLiteral("cornersOnly"), tr("Corners only"), false);
    connect(m_cornersOnly, &QAction::toggled, m_tools, &EditorTools::setCornersOnly);
    m_frame = toggle(QStringLiteral("showFrame"), tr("Frame"), true);
    connect(m_frame, &QAction::toggled, m_decorator, &SelectionDecorator::setBoundsVisible);
    m_toolBar->addSeparator();

    m_toolBar->addWidget(new QLabel(tr(" Angle "), m_toolBar));
    m_angle = new QDoubleSpinBox(m_toolBar);
    m_angle->setObjectName(QStringLiteral("angle"));
    m_angle->setRange(-360, 360);
    m_angle->setDecimals(1);
    m_angle->setSuffix(QStringLiteral("\u00b0"));
    m_angle->setKeyboardTracking(false);
    m_angle->installEventFilter(this);
    m_toolBar->addWidget(m_angle);
    connect(m_angle, QOverload<double>::of(&QDoubleSpinBox::valueChanged), this, [this](double a) {
        if (auto *rotation = m_decorator->tool<RotationTool>())
            rotation->setAngle(a);
    });
    m_toolBar->addSeparator();

    QAction *zoomIn = m_toolBar->addAction(QStringLiteral("+"), m_view, &EditorView::zoomIn);
    zoomIn->setShortcuts(
        uniqueKeys({QKeySequence(Qt::CTRL | Qt::Key_Equal)}, QKeySequence::ZoomIn));
    QAction *zoomOut = m_toolBar->addAction(QStringLiteral("\u2212"), m_view, &EditorView::zoomOut);
    zoomOut->setShortcuts(QKeySequence::ZoomOut);
    zoomIn->setToolTip(tr("Zoom in (Ctrl++)"));
    zoomOut->setToolTip(tr("Zoom out (Ctrl+-)"));
    // Application-wide, so that the keys work wherever the focus is in this one window.
    for (QAction *action : {m_undo, m_redo, zoomIn, zoomOut})
        action->setShortcutContext(Qt::ApplicationShortcut);
}

void EditorWindow::buildKeys()
{
    // Keys without a button. Window-wide: in the angle box they keep their text meaning.
    const auto key = [this](const QList<QKeySequence> &keys, auto slot) {
        auto *action = new QAction(this);
        action->setShortcuts(keys);
        connect(action, &QAction::triggered, this, slot);
        addAction(action);
    };
    key(QKeySequence::keyBindings(QKeySequence::SelectAll), [this] { selectAll(); });
    key({QKeySequence(Qt::Key_Escape)}, [this] { m_scene->clearSelection(); });
    key({QKeySequence(Qt::CTRL | Qt::Key_0)}, [this] { m_view->resetZoom(); });
}

bool EditorWindow::eventFilter(QObject *watched, QEvent *event)
{
    // The angle box would take the undo and redo keys for its own text; they are the
    // document's. The override keeps the key from the shortcut map, so it fires once, here.
    if (watched == m_angle
        && (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress)) {
        auto *key = static_cast<QKeyEvent *>(event);
        for (QAction *action : {m_undo, m_redo}) {
            if (!isShortcutOf(action, key))
                continue;
            key->accept();
            if (event->type() == QEvent::KeyPress)
                action->trigger();
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void EditorWindow::deleteSelection()
{
    const QList<QGraphicsItem *> selected = m_scene->selectedItems();
    if (!selected.isEmpty())
        m_undoStack->push(new DeleteCommand(m_scene, m_decorator, selected));
}

void EditorWindow::selectAll()
{
    QPainterPath everything;
    everything.addRect(m_scene->itemsBoundingRect());
    m_scene->setSelectionArea(everything);
}

void EditorWindow::fitSceneToItems()
{
    QRectF items;
    for (QGraphicsItem *item : m_content->items()) {
        if (item->scene() == m_scene)
            items |= item->sceneBoundingRect();
    }
    const QRectF paper = m_view->paper();
    m_scene->setSceneRect(
        paper.contains(items)
            ? paper
            : paper.united(items.adjusted(-SceneMargin, -SceneMargin, SceneMargin, SceneMargin)));
}

QString EditorWindow::statusText() const
{
    return m_status->text();
}

void EditorWindow::showGeometry()
{
    const QString zoom = tr("Zoom %1%").arg(qRound(m_view->zoom() * 100));
    GroupDecoration *decoration = m_decorator->decoration();
    RotationTool *rotation = m_decorator->tool<RotationTool>();
    m_angle->setEnabled(decoration && rotation);
    if (!decoration || !rotation) {
        // An angle of the last selection would read as this one's.
        m_angle->clear();
        m_status->setText(tr("Click an item to select it; Ctrl-click or drag a band for "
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
