// SPDX-License-Identifier: MIT
#include "EditorWindow.h"

#include "EditableTextItem.h"
#include "EditorStyling.h"
#include "EditorTools.h"
#include "EditorView.h"
#include "HoverMarker.h"
#include "SceneContent.h"
#include "ZoomBox.h"

#include <gvdecor/decoration/GroupDecoration.h>
#include <gvdecor/handles/AbstractHandle.h>
#include <gvdecor/selection/SelectionDecorator.h>
#include <gvdecor/tools/RotationTool.h>
#include <gvdecor/tools/ScaleTool.h>
#include <gvdecor/transform/SnapSettings.h>

#include <QAction>
#include <QCursor>
#include <QDoubleSpinBox>
#include <QGraphicsScene>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QStatusBar>
#include <QTextCursor>
#include <QTextDocument>
#include <QToolBar>
#include <QToolTip>
#include <QUndoStack>
#include <QtMath>

namespace {

// Assembles the editor window and keeps its status line, angle box and scene size in step with the
// document. The constructor creates the scene, view, decorator, tools and controller, builds the
// bars from the controller's actions, and then connects the signals. While an edit runs,
// showReadout() reports it; once it ends, or when the selection or zoom changes, showGeometry()
// takes over. Each move of the undo stack's index refits the scene rectangle. The angle box works
// both ways: it turns the selection when edited and is refilled from it without signalling back.
const QRectF Paper(-390, -235, 780, 470);
// Room around items that were moved past the paper, so that they can be scrolled into view.
constexpr qreal SceneMargin = 40;

// Joins modifiers and key into one integer, the form in which QKeySequence stores a key press. All
// of the action's shortcuts are tried, so an alternative key for redo matches as well.
bool isShortcutOf(const QAction *action, const QKeyEvent *event)
{
    return action->shortcuts().contains(QKeySequence(int(event->modifiers()) | event->key()));
}

// One decimal, and no "-0.0" for a value that rounds to zero.
QString oneDecimal(qreal value)
{
    // Rounds by way of a whole number of tenths: 12.37 becomes 123.7, then 124, then 12.4.
    const qreal rounded = qRound64(value * 10) / 10.0;
    return QString::number(rounded == 0 ? 0.0 : rounded, 'f', 1);
}

} // namespace

// The steps in the body depend on each other: the toolbar needs the controller's actions and the
// view, and showGeometry() writes to the angle box, so it can run only after buildToolBar().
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
    , m_document(m_scene, m_decorator)
    , m_controller(new EditController(&m_document, m_view, m_decorator, m_undoStack,
                                      EditorDocument::mimeType(), this))
    , m_status(new QLabel(this))
{
    setWindowTitle(tr("gvdecor editor"));
    // The starting items entered the scene without going through the controller, so each is handed
    // to it here, and the stacking is numbered once they all have been.
    for (QGraphicsItem *item : m_content->items())
        m_controller->prepare(item);
    m_controller->numberStacking();
    m_decorator->setStylingObject(m_styling);
    m_decorator->setToolFactory(m_tools->factory());
    m_decorator->setUndoStack(m_undoStack);
    // Drags snap to the paper's dots and to the other items, with guides; Ctrl held suspends
    // it, and Shift holds a drag to one axis.
    SnapSettings snapping;
    snapping.setGridEnabled(true);
    // Uses the same step as the painted dots, so that what snaps to the grid lands on a dot the
    // user can see.
    snapping.setGridSpacing(QSizeF(EditorView::GridStep, EditorView::GridStep));
    snapping.setItemSnappingEnabled(true);
    m_decorator->setSnapSettings(snapping);
    m_decorator->setAxisLockEnabled(true);

    setCentralWidget(m_view);
    buildMenus();
    buildToolBar();
    buildInsertBar();
    statusBar()->addWidget(m_status, 1);

    connect(m_decorator, &SelectionDecorator::decorationChanged, this, &EditorWindow::showGeometry);
    // Cursors that say what each handle does, and the arrow and bracket keys.
    connect(m_decorator, &SelectionDecorator::decorationChanged, this,
            [](GroupDecoration *decoration) {
                // The signal also comes with a null decoration, when there is nothing left to set
                // up.
                if (!decoration)
                    return;
                decoration->setEditCursorsEnabled(true);
                decoration->setKeyboardEditingEnabled(true);
                // Graphics items get key events only while they have the focus, so the keyboard
                // editing enabled above depends on this.
                decoration->setFocus();
            });
    connect(m_decorator, &SelectionDecorator::sceneGeometryChanged, this,
            &EditorWindow::showGeometry);
    connect(m_decorator, &SelectionDecorator::editProgressed, this, &EditorWindow::showReadout);
    // The drag is over: the readout gives way to the selection's geometry.
    connect(m_decorator, &SelectionDecorator::contentEdited, this, [this] {
        QToolTip::hideText();
        showGeometry();
    });
    connect(m_view, &EditorView::zoomChanged, this, &EditorWindow::showGeometry);
    // Push, undo and redo all move the index, so this one connection covers them. The scene
    // rectangle therefore stays put during a drag and changes when its command is recorded.
    connect(m_undoStack, &QUndoStack::indexChanged, this, &EditorWindow::fitSceneToItems);
    // No signal has fired yet, so this first call fills the status line and sets the state of the
    // angle box.
    showGeometry();
    resize(1000, 660);
}

EditorWindow::~EditorWindow()
{
    // The scene and the stack are torn down after this body, and still signal then; this
    // half-destroyed window must not hear it.
    m_decorator->disconnect(this);
    m_undoStack->disconnect(this);
}

QAction *EditorWindow::insertAction(EditorDocument::Shape shape) const
{
    // The shape's enum value is the index into the list, so buildInsertBar() has to append the
    // actions in the order of the enum. A value outside the list gives null.
    return m_insertActions.value(shape);
}

void EditorWindow::buildMenus()
{
    m_controller->fillEditMenu(menuBar()->addMenu(tr("&Edit")));
    m_controller->fillArrangeMenu(menuBar()->addMenu(tr("&Arrange")));
    m_controller->fillViewMenu(menuBar()->addMenu(tr("&View")));
}

void EditorWindow::buildToolBar()
{
    m_toolBar = addToolBar(tr("Selection"));
    m_toolBar->setMovable(false);
    m_toolBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    m_toolBar->addActions({undoAction(), redoAction(), deleteAction()});
    m_toolBar->addSeparator();

    const auto toggle = [this](const QString &name, const QString &text, bool checked) {
        QAction *action = m_toolBar->addAction(text);
        action->setObjectName(name);
        action->setCheckable(true);
        // Set before the caller connects toggled(), so the starting state reaches no slot. It has
        // to agree with the defaults on the other side, such as false for both flags in
        // EditorTools.
        action->setChecked(checked);
        return action;
    };
    m_keepAspect = toggle(QStringLiteral("keepAspect"), tr("Keep aspect"), false);
    connect(m_keepAspect, &QAction::toggled, m_tools, &EditorTools::setKeepAspect);
    m_cornersOnly = toggle(QStringLiteral("cornersOnly"), tr("Corners only"), false);
    connect(m_cornersOnly, &QAction::toggled, m_tools, &EditorTools::setCornersOnly);
    m_frame = toggle(QStringLiteral("showFrame"), tr("Frame"), true);
    connect(m_frame, &QAction::toggled, m_decorator, &SelectionDecorator::setBoundsVisible);
    // Connected after the slots above, and Qt calls slots in the order of connection, so the tools
    // have the new setting before the stem is refreshed.
    for (QAction *setting : {m_cornersOnly, m_frame})
        connect(setting, &QAction::toggled, this, &EditorWindow::showStem);
    m_toolBar->addSeparator();

    m_toolBar->addWidget(new QLabel(tr(" Angle "), m_toolBar));
    m_angle = new QDoubleSpinBox(m_toolBar);
    m_angle->setObjectName(QStringLiteral("angle"));
    m_angle->setRange(-360, 360);
    m_angle->setDecimals(1);
    m_angle->setSuffix(QStringLiteral("\u00b0"));
    // Holds valueChanged() back until the entry is finished; otherwise typing 45 would turn the
    // selection to 4 degrees on the way.
    m_angle->setKeyboardTracking(false);
    m_angle->installEventFilter(this);
    m_toolBar->addWidget(m_angle);
    connect(m_angle, QOverload<double>::of(&QDoubleSpinBox::valueChanged), this, [this](double a) {
        // The tool is looked up on each change because every selection brings new tools, and
        // without a selection there is none.
        if (auto *rotation = m_decorator->tool<RotationTool>())
            rotation->setAngle(a);
    });
    m_toolBar->addSeparator();

    QAction *zoomOut = command(EditController::ZoomOut);
    QAction *zoomIn = command(EditController::ZoomIn);
    // Tool buttons show the icon text, so the bar gets short signs while the menu keeps the full
    // wording of the same action.
    zoomOut->setIconText(QStringLiteral("\u2212"));
    zoomIn->setIconText(QStringLiteral("+"));
    m_toolBar->addAction(zoomOut);
    m_zoomBox = new ZoomBox(m_view, m_toolBar);
    m_zoomBox->installEventFilter(this);
    // An event filter does not see events sent to child widgets, so the inner line edit needs its
    // own besides the one on the box.
    m_zoomBox->lineEdit()->installEventFilter(this);
    m_toolBar->addWidget(m_zoomBox);
    m_toolBar->addAction(zoomIn);
    m_toolBar->addAction(command(EditController::FitContent));
    // Application-wide, so that the keys work wherever the focus is in this one window.
    for (QAction *action : {undoAction(), redoAction(), zoomIn, zoomOut})
        action->setShortcutContext(Qt::ApplicationShortcut);
}

void EditorWindow::buildInsertBar()
{
    addToolBarBreak();
    m_insertBar = addToolBar(tr("Insert"));
    m_insertBar->setMovable(false);
    m_insertBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    m_insertBar->addWidget(new QLabel(tr(" Insert "), m_insertBar));
    const struct
    {
        EditorDocument::Shape shape;
        QString text;
    } shapes[] = {{EditorDocument::Rectangle, tr("Rectangle")},
                  {EditorDocument::Ellipse, tr("Ellipse")},
                  {EditorDocument::Star, tr("Star")},
                  {EditorDocument::Text, tr("Text")}};
    for (const auto &entry : shapes) {
        QAction *action = m_insertBar->addAction(entry.text);
        action->setObjectName(QStringLiteral("insert") + entry.text);
        action->setToolTip(tr("Insert a %1 in the middle of the window").arg(entry.text.toLower()));
        // Shape and text are captured by value, since the table is local to this method and is
        // gone when the action fires.
        const EditorDocument::Shape shape = entry.shape;
        connect(action, &QAction::triggered, this, [this, shape, text = entry.text] {
            QGraphicsItem *item = EditorDocument::create(shape);
            // Inserting comes before editing, as a graphics item can take the keyboard focus only
            // once it is in a scene.
            m_controller->insert(tr("Insert %1").arg(text), item);
            // New text is there to be typed over.
            if (auto *label = dynamic_cast<EditableTextItem *>(item)) {
                label->startEditing();
                QTextCursor all(label->document());
                all.select(QTextCursor::Document);
                // The cursor is a separate object, so selecting through it shows on the label only
                // after it is set back.
                label->setTextCursor(all);
            }
        });
        m_insertActions.append(action);
    }
}

bool EditorWindow::eventFilter(QObject *watched, QEvent *event)
{
    // The angle and zoom boxes would take the undo and redo keys for their own text; they are
    // the document's. The override keeps the key from the shortcut map, so it fires once, here.
    if ((watched == m_angle || watched == m_zoomBox || watched == m_zoomBox->lineEdit())
        && (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress)) {
        auto *key = static_cast<QKeyEvent *>(event);
        // Page Up and Down step the angle by ten there, rather than restack the selection.
        if (watched == m_angle && event->type() == QEvent::ShortcutOverride
            && (key->key() == Qt::Key_PageUp || key->key() == Qt::Key_PageDown)) {
            key->accept();
            // Accepting the override makes Qt send the key on as an ordinary press, which matches
            // neither undo nor redo below and so reaches the spin box.
            return false;
        }
        for (QAction *action : {undoAction(), redoAction()}) {
            if (!isShortcutOf(action, key))
                continue;
            key->accept();
            // A shortcut key such as Ctrl+Z arrives twice: first as an override, which is only
            // claimed, then as a press, which triggers the action. Both are consumed even if the
            // action is disabled, so the box never undoes its own text.
            if (event->type() == QEvent::KeyPress)
                action->trigger();
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void EditorWindow::fitSceneToItems()
{
    QRectF items;
    for (QGraphicsItem *item : m_controller->documentItems())
        items |= item->sceneBoundingRect();
    const QRectF paper = m_view->paper();
    // Computed afresh each time, so the scene also shrinks back when an item returns. With the
    // paper's right edge at 390, an item reaching x = 500 moves the scene's edge to 540. Without
    // items, the null rectangle fails contains(), but grows only to (-40, -40) to (40, 40), which
    // the paper already covers.
    m_scene->setSceneRect(
        paper.contains(items)
            ? paper
            : paper.united(items.adjusted(-SceneMargin, -SceneMargin, SceneMargin, SceneMargin)));
}

void EditorWindow::showStem()
{
    // The stem disappears only with the frame off and corners only on; either the frame or the
    // full set of handles is enough to keep it.
    m_styling->setStemVisible(m_frame->isChecked() || !m_cornersOnly->isChecked());
    if (auto *rotation = m_decorator->tool<RotationTool>()) {
        // The handles have not changed themselves, so they are asked to repaint with the new
        // styling.
        for (AbstractHandle *handle : rotation->handles())
            handle->update();
    }
}

QString EditorWindow::statusText() const
{
    return m_status->text();
}

void EditorWindow::showReadout(const EditReadout &readout)
{
    // While a drag, turn or resize goes on: where the frame stands, beside the pointer too.
    const QString text = tr("(%1, %2)   %3 \u00d7 %4   %5\u00b0   moved (%6, %7)")
                             .arg(readout.pos.x(), 0, 'f', 1)
                             .arg(readout.pos.y(), 0, 'f', 1)
                             .arg(readout.size.width(), 0, 'f', 1)
                             .arg(readout.size.height(), 0, 'f', 1)
                             .arg(readout.angle, 0, 'f', 1)
                             .arg(readout.delta.x(), 0, 'f', 1)
                             .arg(readout.delta.y(), 0, 'f', 1);
    m_status->setText(text);
    // The offset keeps the tip clear of the pointer and of the handle being dragged.
    QToolTip::showText(QCursor::pos() + QPoint(16, 16), text, m_view);
}

void EditorWindow::showGeometry()
{
    const QString zoom = tr("Zoom %1").arg(ZoomBox::format(m_view->zoom()));
    GroupDecoration *decoration = m_decorator->decoration();
    RotationTool *rotation = m_decorator->tool<RotationTool>();
    m_angle->setEnabled(decoration && rotation);
    if (!decoration || !rotation) {
        // An angle of the last selection would read as this one's.
        m_angle->clear();
        m_status->setText(tr("Click an item to select it; Ctrl-click or drag a band for "
                             "several; right-click for the menu.   %1")
                              .arg(zoom));
        return;
    }
    const QTransform t = decoration->transform();
    const QRectF frame = decoration->itemsRect();
    // The length of a transformed unit axis is the scale along it, whatever the rotation. Turned
    // by 30 degrees and scaled by 2, m11 is 1.732 and m12 is 1, so the root is 2 and a frame 130
    // wide reads as 260.
    const qreal width = frame.width() * qSqrt(t.m11() * t.m11() + t.m12() * t.m12());
    const qreal height = frame.height() * qSqrt(t.m21() * t.m21() + t.m22() * t.m22());
    const QPointF centre = decoration->mapToScene(frame.center());
    const double angle = rotation->angle();
    {
        // Unblocked, setValue() would pass the angle back to the rotation tool, and as the box
        // rounds to one decimal, merely showing 12.34 would turn the selection to 12.3.
        const QSignalBlocker blocker(m_angle);
        m_angle->setValue(angle);
    }
    // Passing the strings in one arg() call replaces all markers in a single pass, so a percent
    // sign inside one of them is not read as a marker.
    m_status->setText(tr("Angle %1\u00b0   Size %2 \u00d7 %3   Centre (%4, %5)   %6")
                          .arg(oneDecimal(angle), oneDecimal(width), oneDecimal(height),
                               oneDecimal(centre.x()), oneDecimal(centre.y()), zoom));
}
