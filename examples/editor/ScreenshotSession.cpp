// SPDX-License-Identifier: MIT
#include "ScreenshotSession.h"

#include "CardItem.h"
#include "EditorView.h"
#include "EditorWindow.h"
#include "PolylineItem.h"
#include "SceneContent.h"
#include "SelectionController.h"
#include "StarItem.h"
#include "TargetFrameItem.h"
#include "ViewportDriver.h"

#include <gvdecor/decoration/GroupDecoration.h>
#include <gvdecor/tools/RotationTool.h>

#include <QDir>
#include <QGraphicsRectItem>
#include <QTest>
#include <QTextStream>
#include <QToolBar>
#include <QtMath>

namespace {

const QStringList Steps = {
    QStringLiteral("01-hover"),         QStringLiteral("02-select-two"),
    QStringLiteral("03-rotate-magnet"), QStringLiteral("04-resize-corner"),
    QStringLiteral("05-resize-card"),   QStringLiteral("06-drag-vertex"),
    QStringLiteral("07-undo"),
};

// A spot of the paper that no item covers.
const QPointF EmptySpot(-60, 205);

QString expect(bool ok, const QString &what)
{
    return ok ? QString() : what;
}

} // namespace

ScreenshotSession::ScreenshotSession(EditorWindow *window, const QString &directory)
    : m_window(window)
    , m_directory(directory)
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
    if (!QDir().mkpath(m_directory)) {
        QTextStream(stderr) << "cannot create " << m_directory << '\n';
        return 1;
    }
    m_window->show();
    m_window->activateWindow();
    if (!QTest::qWaitForWindowExposed(m_window)) {
        QTextStream(stderr) << "the editor window was never shown\n";
        return 1;
    }
    int failures = 0;
    const QStringList names = fileNames();
    for (int i = 0; i < names.size(); ++i) {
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

QString ScreenshotSession::runStep(int index)
{
    ViewportDriver mouse(m_window->view());
    SelectionController *controller = m_window->controller();
    SceneContent *content = m_window->content();
    switch (index) {
    case 0:
        mouse.move(mouse.toViewport(content->star->sceneBoundingRect().center()), Qt::NoButton);
        return expect(controller->hoverFrame()->isVisible(), QStringLiteral("no hover frame"));
    case 1:
        mouse.click(mouse.toViewport(content->rect, QPointF(30, 30)));
        mouse.click(mouse.toViewport(content->ellipse, QPointF(80, 50)), Qt::ShiftModifier);
        return expect(controller->selection().items.size() == 2,
                      QStringLiteral("the two shapes are not selected"));
    case 2: {
        if (!mouse.turnRotationHandle(88))
            return QStringLiteral("no rotation handle");
        const double angle = controller->rotationTool()->angle();
        return expect(qAbs(angle - 90) < 1e-9,
                      QStringLiteral("the magnet did not catch: %1").arg(angle, 0, 'g', 17));
    }
    case 3: {
        QTest::mouseClick(m_window->toolBar()->widgetForAction(m_window->keepAspectAction()),
                          Qt::LeftButton);
        const QGraphicsObject *from = mouse.handle(QStringLiteral("top_left_handle"));
        const QGraphicsObject *to = mouse.handle(QStringLiteral("bottom_right_handle"));
        if (!from || !to)
            return QStringLiteral("no corner handles");
        const QPointF diagonal = to->scenePos() - from->scenePos();
        mouse.dragHandle(QStringLiteral("bottom_right_handle"), diagonal * 0.2);
        const QTransform t = controller->decoration()->transform();
        const qreal sx = qSqrt(t.m11() * t.m11() + t.m12() * t.m12());
        const qreal sy = qSqrt(t.m21() * t.m21() + t.m22() * t.m22());
        return expect(sx > 1.05 && qAbs(sx - sy) < 1e-9,
                      QStringLiteral("factors %1 and %2").arg(sx).arg(sy));
    }
    case 4: {
        mouse.click(mouse.toViewport(EmptySpot));
        mouse.click(mouse.toViewport(content->card, QPointF(90, 70)));
        const QSizeF before = content->card->size();
        mouse.dragHandle(QStringLiteral("bottom_right_handle"), QPointF(60, 35));
        const QSizeF after = content->card->size();
        return expect(after.width() > before.width() + 30,
                      QStringLiteral("the card kept its size"));
    }
    case 5: {
        mouse.click(mouse.toViewport(EmptySpot));
        PolylineItem *polyline = content->polyline;
        const QPointF vertex = polyline->vertices().at(3);
        mouse.click(mouse.toViewport(polyline, vertex + QPointF(-3, 4)));
        if (controller->selection().vertex != 3)
            return QStringLiteral("the polyline's vertex 3 has no handle");
        mouse.dragHandle(QStringLiteral("point_handle"), QPointF(-30, 55));
        return expect(QLineF(polyline->vertices().at(3), vertex + QPointF(-30, 55)).length() < 1e-9,
                      QStringLiteral("the vertex did not follow the handle"));
    }
    case 6: {
        const QPolygonF before = m_window->content()->polyline->vertices();
        QTest::keyClick(m_window, Qt::Key_Z, Qt::ControlModifier);
        return expect(content->polyline->vertices() != before, QStringLiteral("undo did nothing"));
    }
    default:
        return QStringLiteral("no such step");
    }
}

bool ScreenshotSession::save(const QString &fileName)
{
    const QString path = QDir(m_directory).filePath(fileName);
    if (!m_window->grab().save(path)) {
        QTextStream(stderr) << "cannot write " << path << '\n';
        return false;
    }
    QTextStream(stdout) << path << '\n';
    return true;
}
