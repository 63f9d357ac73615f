// SPDX-License-Identifier: MIT
#include "ScreenshotSession.h"

#include "CardItem.h"
#include "EditorTools.h"
#include "EditorView.h"
#include "EditorWindow.h"
#include "HoverMarker.h"
#include "PolylineItem.h"
#include "SceneContent.h"
#include "StarItem.h"
#include "TargetFrameItem.h"
#include "ViewportDriver.h"

#include <gvdecor/decoration/GroupDecoration.h>
#include <gvdecor/selection/SelectionDecorator.h>
#include <gvdecor/tools/RotationTool.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QGraphicsRectItem>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QTextStream>
#include <QToolBar>
#include <QUndoStack>
#include <QWindow>
#include <QtMath>

namespace {

// Plays a fixed script on the editor window and photographs the window after each step. A name's
// position in this list is the index that run() passes to runStep(), and the name plus ".png" is
// the picture's file, so names and cases must stay in the same order. Steps build on one another:
// the two shapes selected in step 1 are turned in step 2 and resized in step 3, and the vertex
// dragged in step 5 is put back by the undo in step 6.
const QStringList Steps = {
    QStringLiteral("01-hover"),         QStringLiteral("02-select-two"),
    QStringLiteral("03-rotate-magnet"), QStringLiteral("04-resize-corner"),
    QStringLiteral("05-resize-card"),   QStringLiteral("06-drag-vertex"),
    QStringLiteral("07-undo"),
};

// A spot of the paper that no item covers.
const QPointF EmptySpot(-60, 205);

// Long enough for a slow offscreen start, short enough to fail a broken one visibly.
constexpr int ExposureTimeoutMs = 5000;

// A small arrow pointer with its tip at `tip`, dark with a white rim so it reads on any colour.
void paintPointer(QPixmap *picture, const QPoint &tip)
{
    // The tip is the path's origin, so translating the painter to `tip` puts the point of the
    // arrow exactly there.
    QPainterPath arrow;
    arrow.moveTo(0, 0);
    arrow.lineTo(0, 16);
    arrow.lineTo(4, 12);
    arrow.lineTo(7, 18);
    arrow.lineTo(9.5, 17);
    arrow.lineTo(6.5, 11);
    arrow.lineTo(12, 11);
    arrow.closeSubpath();
    QPainter painter(picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(tip);
    painter.setPen(QPen(Qt::white, 1.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(QColor(0x20, 0x24, 0x2c));
    painter.drawPath(arrow);
}

QString expect(bool ok, const QString &what)
{
    // An empty string stands for success; run() counts a step as failed when its text is not
    // empty.
    return ok ? QString() : what;
}

} // namespace

// The window is borrowed, not owned. It must not be null, since its view is fetched here, and it
// must outlive the session.
ScreenshotSession::ScreenshotSession(EditorWindow *window, const QString &directory)
    : m_window(window)
    , m_directory(directory)
    , m_mouse(window->view())
{
}

QStringList ScreenshotSession::fileNames()
{
    QStringList names;
    for (const QString &step : Steps)
        names.append(step + QStringLiteral(".png"));
    return names;
}

int ScreenshotSession::run()
{
    // mkpath() also creates missing parents and succeeds when the directory already exists.
    if (!QDir().mkpath(m_directory)) {
        QTextStream(stderr) << "cannot create " << m_directory << '\n';
        return 1;
    }
    m_window->show();
    m_window->activateWindow();
    if (!waitForExposure()) {
        QTextStream(stderr) << "the editor window was never shown\n";
        return 1;
    }
    int failures = 0;
    const QStringList names = fileNames();
    for (int i = 0; i < names.size(); ++i) {
        // A failed step does not end the session: its picture is still saved, which shows what
        // went wrong, and the later steps run on whatever state it left.
        const QString error = runStep(i);
        if (!error.isEmpty()) {
            QTextStream(stderr) << "step " << Steps.at(i) << " failed: " << error << '\n';
            ++failures;
        }
        if (!save(names.at(i)))
            ++failures;
    }
    return failures == 0 ? 0 : 1;
}

bool ScreenshotSession::waitForExposure()
{
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        // Asked for again on every turn, because a widget has no window handle until its native
        // window exists.
        const QWindow *window = m_window->windowHandle();
        if (window && window->isExposed())
            return true;
        if (clock.hasExpired(ExposureTimeoutMs))
            return false;
        // The expose event arrives through the event loop, so the wait has to process events;
        // merely sleeping would end in the timeout.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
}

QString ScreenshotSession::runStep(int index)
{
    SelectionDecorator *decorator = m_window->decorator();
    SceneContent *content = m_window->content();
    switch (index) {
    case 0:
        // move() holds the left button by default; passing NoButton makes this a hover instead of
        // a drag.
        m_mouse.move(m_mouse.toViewport(content->star->sceneBoundingRect().center()), Qt::NoButton);
        return expect(m_window->hoverMarker()->frame()->isVisible(),
                      QStringLiteral("no hover frame"));
    case 1:
        // Both points are in the item's own coordinates. Ctrl on the second click adds the ellipse
        // to the rectangle instead of replacing it.
        m_mouse.click(m_mouse.toViewport(content->rect, QPointF(30, 30)));
        m_mouse.click(m_mouse.toViewport(content->ellipse, QPointF(80, 50)), Qt::ControlModifier);
        return expect(decorator->decoratedItems().size() == 2,
                      QStringLiteral("the two shapes are not selected"));
    case 2: {
        if (!m_mouse.turnRotationHandle(88))
            return QStringLiteral("no rotation handle");
        const double angle = decorator->tool<RotationTool>()->angle();
        // The drag stops at 88 degrees, so without the magnet the angle would miss 90 by about 2.
        // Seventeen digits in the message reveal a tiny miss that the default six would print as
        // 90.
        return expect(qAbs(angle - 90) < 1e-9,
                      QStringLiteral("the magnet did not catch: %1").arg(angle, 0, 'g', 17));
    }
    case 3: {
        // The click toggles the action. If it were already on, this would switch it off and the
        // check below would fail the step.
        m_mouse.clickWidget(m_window->toolBar()->widgetForAction(m_window->keepAspectAction()));
        if (!m_window->keepAspectAction()->isChecked())
            return QStringLiteral("keep aspect did not switch on");
        const QGraphicsObject *from = m_mouse.handle(QStringLiteral("top_left_handle"));
        const QGraphicsObject *to = m_mouse.handle(QStringLiteral("bottom_right_handle"));
        if (!from || !to)
            return QStringLiteral("no corner handles");
        // Taken between the handles as they stand after the turn, so the drag follows the rotated
        // diagonal outwards. Corners (200, 100) apart give a drag of (40, 20).
        const QPointF diagonal = to->scenePos() - from->scenePos();
        m_mouse.dragHandle(QStringLiteral("bottom_right_handle"), diagonal * 0.2);
        const QTransform t = decorator->decoration()->transform();
        // The factors are the lengths of the matrix rows, since m11 and m22 alone mix scale with
        // rotation. Turned by 90 degrees and scaled by 1.2, m11 is 0 and m12 is 1.2, which still
        // gives 1.2.
        const qreal sx = qSqrt(t.m11() * t.m11() + t.m12() * t.m12());
        const qreal sy = qSqrt(t.m21() * t.m21() + t.m22() * t.m22());
        return expect(sx > 1.05 && qAbs(sx - sy) < 1e-9,
                      QStringLiteral("factors %1 and %2").arg(sx).arg(sy));
    }
    case 4: {
        // Drops the earlier pair first, so that the corner handle dragged below belongs to the
        // card alone.
        m_mouse.click(m_mouse.toViewport(EmptySpot));
        m_mouse.click(m_mouse.toViewport(content->card, QPointF(90, 70)));
        const QSizeF before = content->card->size();
        m_mouse.dragHandle(QStringLiteral("bottom_right_handle"), QPointF(60, 35));
        const QSizeF after = content->card->size();
        // Compares the card's own size, so a decoration that only stretched its picture would not
        // pass. Of the 60 units dragged, more than 30 must arrive as width.
        return expect(after.width() > before.width() + 30,
                      QStringLiteral("the card kept its size"));
    }
    case 5: {
        m_mouse.click(m_mouse.toViewport(EmptySpot));
        PolylineItem *polyline = content->polyline;
        // A copy from before the drag, used below to work out the expected position. The polyline
        // needs at least four vertices.
        const QPointF vertex = polyline->vertices().at(3);
        // Aims 5 units beside the vertex, so a near hit has to pick it too.
        m_mouse.click(m_mouse.toViewport(polyline, vertex + QPointF(-3, 4)));
        if (m_window->tools()->vertex() != 3)
            return QStringLiteral("the polyline's vertex 3 has no handle");
        m_mouse.dragHandle(QStringLiteral("point_handle"), QPointF(-30, 55));
        // Snapped to the paper's dots or another item's line: within 8 pixels on each axis.
        const QPointF off = polyline->vertices().at(3) - (vertex + QPointF(-30, 55));
        // With the vertex at (100, 100) the target is (70, 155): ending at (75, 150) passes,
        // ending at (60, 155) is 10 off and fails.
        return expect(qAbs(off.x()) <= 8 && qAbs(off.y()) <= 8,
                      QStringLiteral("the vertex did not follow the handle"));
    }
    case 6: {
        const QPolygonF before = m_window->content()->polyline->vertices();
        const int commands = m_window->undoStack()->index();
        m_mouse.clickWidget(m_window->toolBar()->widgetForAction(m_window->undoAction()));
        // Both halves matter: the index shows that one command was undone, the vertices that it
        // had an effect. On an empty stack the index stays 0, which is not -1, so the step fails.
        return expect(m_window->undoStack()->index() == commands - 1
                          && content->polyline->vertices() != before,
                      QStringLiteral("undo did nothing"));
    }
    default:
        // Reached when Steps has a name without a case here, so a forgotten case is reported as a
        // failure.
        return QStringLiteral("no such step");
    }
}

bool ScreenshotSession::save(const QString &fileName)
{
    const QString path = QDir(m_directory).filePath(fileName);
    // grab() renders the widgets without the mouse pointer, so the pointer is painted on
    // afterwards. lastPointer() is in window coordinates, which match a picture of the whole
    // window.
    QPixmap picture = m_window->grab();
    if (const std::optional<QPoint> pointer = m_mouse.lastPointer())
        paintPointer(&picture, *pointer);
    if (!picture.save(path)) {
        QTextStream(stderr) << "cannot write " << path << '\n';
        return false;
    }
    // Paths go to stdout and errors to stderr, so stdout lists just the pictures that were
    // written.
    QTextStream(stdout) << path << '\n';
    return true;
}
