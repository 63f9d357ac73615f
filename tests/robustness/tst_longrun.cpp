// SPDX-License-Identifier: MIT
// Long sessions that end where they began: rounding must not creep in over thousands of steps.
#include "FrameSections.h"
#include "GroupScene.h"
#include "SceneMouse.h"
#include "TestItems.h"

#include <gvdecor/decoration/GroupDecoration.h>
#include <gvdecor/tools/RotationTool.h>
#include <gvdecor/tools/ScaleTool.h>

#include <QGraphicsScene>
#include <QTest>

#include <algorithm>
#include <cmath>

namespace {

constexpr double Pi = 3.141592653589793;

// Within `eps` relative to the larger coordinate, and never less than that absolutely.
bool closeRect(const QRectF &a, const QRectF &b, qreal eps = 1e-9)
{
    const qreal ea[] = {a.left(), a.top(), a.right(), a.bottom()};
    const qreal eb[] = {b.left(), b.top(), b.right(), b.bottom()};
    // Starting at 1 keeps rectangles near the origin from being held to almost no tolerance. With
    // a largest edge of 300 the default eps allows 3e-7, with edges below 1 it allows 1e-9.
    qreal magnitude = 1;
    for (int i = 0; i < 4; ++i)
        magnitude = std::max({magnitude, std::abs(ea[i]), std::abs(eb[i])});
    for (int i = 0; i < 4; ++i) {
        // Put as a negated <= so that a NaN edge fails: any comparison with NaN is false, and the
        // negation turns that into a mismatch. A plain > would let it pass.
        if (!(std::abs(ea[i] - eb[i]) <= eps * magnitude))
            return false;
    }
    return true;
}

QString show(const QRectF &r)
{
    // Seventeen significant digits tell any two different doubles apart, so a failure message
    // shows even a difference in the last bit.
    return QStringLiteral("(%1, %2, %3 x %4)")
        .arg(r.x(), 0, 'g', 17)
        .arg(r.y(), 0, 'g', 17)
        .arg(r.width(), 0, 'g', 17)
        .arg(r.height(), 0, 'g', 17);
}

} // namespace

// Each test keeps the scene rectangles of its items, drives the decoration through thousands of
// steps that end where they began, and compares with closeRect() at the end, so small errors have
// the whole session to add up. A check along the way proves that the steps took effect; a tool
// that ignored its input would otherwise pass.
class tst_LongRun : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void scaleDragsOutAndBackReturn_data();
    void scaleDragsOutAndBackReturn();
    void rotationCirclesReturn_data();
    void rotationCirclesReturn();
    void alternatingZoomReturns();
};

void tst_LongRun::scaleDragsOutAndBackReturn_data()
{
    QTest::addColumn<QString>("handleName");
    QTest::addColumn<bool>("keepAspect");
    QTest::newRow("corner") << QStringLiteral("bottom_right_handle") << false;
    QTest::newRow("corner, keep aspect") << QStringLiteral("top_left_handle") << true;
    QTest::newRow("side") << QStringLiteral("right_handle") << false;
}

void tst_LongRun::scaleDragsOutAndBackReturn()
{
    // 50 drags of 100 steps out and 100 back: 10,000 scale steps.
    QFETCH(QString, handleName);
    QFETCH(bool, keepAspect);
    GroupScene s(QPointF(3, 7));
    ScaleTool tool(allScaleSections(),
                   keepAspect ? ScaleTool::KeepAspect : ScaleTool::IgnoreAspect);
    s.decoration->setTools({&tool});
    SizedObject *item = s.addObject(QPointF(20, 30), QSizeF(120, 80));
    item->setRotation(15);
    SizedObject *other = s.addObject(QPointF(200, 60), QSizeF(40, 40));
    s.decoration->setItems({item, other});
    QGraphicsObject *handle = childNamed(s.decoration, handleName);
    QVERIFY(handle);
    const QRectF start = item->sceneBoundingRect();
    const QRectF otherStart = other->sceneBoundingRect();

    SceneMouse mouse(&s.scene);
    const int drags = 50;
    const int steps = 100;
    for (int d = 0; d < drags; ++d) {
        // Read anew for each drag, because the press has to hit the handle where the previous drag
        // left it.
        const QPointF from = handle->scenePos();
        // Away from the frame's centre, a little further each time.
        const QPointF away = from - s.decoration->mapToScene(s.decoration->itemsRect().center());
        // Dividing by the length of away gives a unit vector, so drag d pulls 80 + d scene units:
        // 80 in the first drag, 129 in the last.
        const QPointF out = from + away * ((80.0 + d) / std::hypot(away.x(), away.y()));
        mouse.press(from);
        for (int i = 1; i <= steps; ++i)
            mouse.move(from + (out - from) * (qreal(i) / steps));
        // Out there the group really is larger.
        QVERIFY(item->sceneBoundingRect().width() > start.width() + 10);
        // The same points in reverse. At i = 0 the offset is multiplied by zero, so the last move
        // lands exactly on the press point.
        for (int i = steps - 1; i >= 0; --i)
            mouse.move(from + (out - from) * (qreal(i) / steps));
        mouse.release(from);
    }
    QVERIFY2(closeRect(item->sceneBoundingRect(), start),
             qPrintable(show(item->sceneBoundingRect()) + " vs " + show(start)));
    QVERIFY2(closeRect(other->sceneBoundingRect(), otherStart),
             qPrintable(show(other->sceneBoundingRect()) + " vs " + show(otherStart)));
}

void tst_LongRun::rotationCirclesReturn_data()
{
    QTest::addColumn<bool>("byDrag");
    QTest::newRow("dragging the handle") << true;
    QTest::newRow("setAngle") << false;
}

void tst_LongRun::rotationCirclesReturn()
{
    // 100 full circles, in steps of 10 degrees, back to the start.
    QFETCH(bool, byDrag);
    GroupScene s(QPointF(-40, 25));
    RotationTool tool;
    s.decoration->setTools({&tool});
    SizedObject *item = s.addObject(QPointF(20, 30), QSizeF(120, 80));
    SizedObject *other = s.addObject(QPointF(180, -20), QSizeF(60, 30));
    s.decoration->setItems({item, other});
    const QRectF start = item->sceneBoundingRect();
    const QRectF otherStart = other->sceneBoundingRect();
    const int circles = 100;
    const int stepsPerCircle = 36;

    if (byDrag) {
        QGraphicsObject *handle = childNamed(s.decoration, QStringLiteral("rotation_handle"));
        QVERIFY(handle);
        // Pivot, radius and start angle are fixed before the press, so the path stays a circle
        // through the grab point whatever the frame does meanwhile.
        const QPointF pivot = s.decoration->mapToScene(s.decoration->itemsRect().center());
        const QPointF grab = handle->mapToScene(handle->boundingRect().center());
        const QPointF arm = grab - pivot;
        const qreal radius = std::hypot(arm.x(), arm.y());
        const qreal start0 = std::atan2(arm.y(), arm.x());
        SceneMouse mouse(&s.scene);
        mouse.press(grab);
        for (int i = 1; i <= circles * stepsPerCircle; ++i) {
            // Worked out from i instead of adding ten degrees each time, so the path gathers no
            // rounding of its own from step to step.
            const qreal a = start0 + 2 * Pi * i / stepsPerCircle;
            mouse.move(pivot + radius * QPointF(std::cos(a), std::sin(a)));
            // True at i = 9, 45, 81 and so on, once in each circle. At i = 45 the pointer has
            // travelled 450 degrees, yet the tool has to report 90.
            if (i % stepsPerCircle == stepsPerCircle / 4)
                QVERIFY2(std::abs(tool.angle() - 90) < 1e-6,
                         qPrintable(QString::number(tool.angle())));
        }
        mouse.release(grab);
    } else {
        for (int i = 1; i <= circles * stepsPerCircle; ++i) {
            // The argument keeps growing, up to 36000 at the last step, and the tool is expected
            // to bring it back into one turn: 450 reads as 90.
            tool.setAngle(360.0 * i / stepsPerCircle);
            if (i % stepsPerCircle == stepsPerCircle / 4)
                QVERIFY2(std::abs(tool.angle() - 90) < 1e-6,
                         qPrintable(QString::number(tool.angle())));
        }
    }
    QVERIFY2(closeRect(item->sceneBoundingRect(), start),
             qPrintable(show(item->sceneBoundingRect()) + " vs " + show(start)));
    QVERIFY2(closeRect(other->sceneBoundingRect(), otherStart),
             qPrintable(show(other->sceneBoundingRect()) + " vs " + show(otherStart)));
}

void tst_LongRun::alternatingZoomReturns()
{
    // 10,000 zoom changes, in and out by turns.
    GroupScene s(QPointF(12, -8));
    RotationTool rotation;
    ScaleTool scale(allScaleSections(), ScaleTool::IgnoreAspect);
    s.decoration->setTools({&rotation, &scale});
    SizedObject *item = s.addObject(QPointF(20, 30), QSizeF(120, 80));
    item->setRotation(-30);
    s.decoration->setItems({item});
    const QRectF start = item->sceneBoundingRect();
    const QRectF bounds = s.decoration->sceneBoundingRect();

    static const qreal zooms[] = {0.5, 3, 1e-3, 7.5, 1e3, 1.0 / 3};
    const int n = 10000;
    for (int i = 0; i < n; ++i) {
        // Even steps take the next factor from the table, odd steps go back to 1. Step 8 uses
        // zooms[4], which is 1e3, hence the check below; the last step, 9999, is odd and leaves
        // the scale at 1.
        s.decoration->setViewScale(i % 2 ? 1.0 : zooms[(i / 2) % 6]);
        // The handles follow the zoom, so the bounds do too.
        if (i == 8)
            QVERIFY(s.decoration->sceneBoundingRect().width() > bounds.width() * 10);
    }
    // No two successive values are equal, so the item has to hear of each of the 10,000 changes
    // once.
    QCOMPARE(item->viewScaleCalls.size(), n);
    QCOMPARE(s.decoration->viewScale(), 1.0);
    QVERIFY2(closeRect(item->sceneBoundingRect(), start),
             qPrintable(show(item->sceneBoundingRect()) + " vs " + show(start)));
    QVERIFY2(closeRect(s.decoration->sceneBoundingRect(), bounds),
             qPrintable(show(s.decoration->sceneBoundingRect()) + " vs " + show(bounds)));
}

QTEST_MAIN(tst_LongRun)
#include "tst_longrun.moc"
