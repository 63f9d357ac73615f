// SPDX-License-Identifier: MIT
#include <gvdecor/decoration/GroupDecoration.h>
#include <gvdecor/handles/RotationHandle.h>
#include <gvdecor/tools/RotationTool.h>
#include <gvdecor/tools/ScaleTool.h>
#include <gvdecor/transform/TransformHelpers.h>

#include "Geometry.h"
#include "GroupScene.h"
#include "KnobTurn.h"
#include "MoveEater.h"
#include "RecordingStyling.h"
#include "SceneMouse.h"
#include "TestItems.h"
#include "TestRows.h"
#include "ViewFixture.h"

#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QtMath>

#include <cmath>
#include <memory>

namespace {

// Distance of the pointer from the frame centre during a drag. The grip itself is only 35 away
// (centre at y 25, grip at y -10), so the first move also changes the distance, which must not
// affect the angle.
constexpr double Radius = 80;

// Points that went through a rotation are compared by their distance with a small tolerance, since
// the trigonometry leaves rounding errors.
double distance(const QPointF &a, const QPointF &b)
{
    return QLineF(a, b).length();
}

// A decoration at (150, 80) wrapping one 100 x 50 item there, so the frame is (0, 0, 100, 50),
// with a rotation tool (and a scale tool with its right and bottom handles, on request).
struct ToolRig
{
    // The handle lookup comes last, when the tool is installed and the frame is set. The tools
    // stay owned by the unique_ptr members; the group gets plain pointers.
    explicit ToolRig(bool withScaleTool = false)
        : tool(new RotationTool)
        , group(new GroupDecoration)
        , item(new SizedObject(QSizeF(100, 50)))
        , mouse(&view.scene)
    {
        view.scene.addItem(group);
        view.scene.addItem(item);
        group->setPos(150, 80);
        item->setPos(150, 80);
        QList<AbstractTool *> tools;
        if (withScaleTool) {
            scaleTool.reset(new ScaleTool({Qt::RightSection}, ScaleTool::IgnoreAspect));
            tools << scaleTool.get();
        }
        tools << tool.get();
        recordSignals();
        group->setTools(tools);
        group->setStylingObject(&styling);
        group->setItems({item});
        handle = handleNamed<RotationHandle>(group, QStringLiteral("rotation_handle"));
    }

    // Connected before installation, so the log shows the order in which the signals are
    // emitted, whatever the connection order among receivers.
    void recordSignals()
    {
        // Builds one slot per signal. Capturing the bare pointer is enough because the names are
        // string literals, which live as long as the program.
        const auto record = [this](const char *name) {
            return [this, name] {
                log << QLatin1String(name);
            };
        };
        QObject::connect(group, &GroupDecoration::geometryChanged, record("group.geometryChanged"));
        QObject::connect(tool.get(), &RotationTool::angleChanged, record("tool.angleChanged"));
        QObject::connect(tool.get(), &RotationTool::contentEdited, record("tool.contentEdited"));
        QObject::connect(group, &GroupDecoration::contentEdited, record("group.contentEdited"));
    }

    // Worked out anew at each call from the current transform. A test that wants to show that the
    // centre stays put has to store the value before it turns the group.
    QPointF centreOnScene() const { return group->mapToScene(group->itemsRect().center()); }
    // Where the drags grab the handle: the middle of its knob.
    QPointF grip() const { return handle->mapToScene(0, -10); }

    // Presses on the grip and moves the pointer about the frame centre through `turns`
    // (degrees from the grip, as seen from the centre at the press), without releasing.
    void pressAndTurn(const QList<double> &turns)
    {
        // The centre and grip are recorded before the press, while the group still has its
        // starting orientation. Later turns are relative to that, so a drag of 40 on a group
        // already at 30 ends at 70.
        const QPointF grip = this->grip();
        knob.start(centreOnScene(), grip);
        mouse.press(grip);
        for (double turn : turns)
            mouse.move(pointerAt(turn));
    }

    // Needs a pivot and a grip angle in the knob, either from pressAndTurn() or set by hand as in
    // the viewport test.
    QPointF pointerAt(double turn) const { return knob.pointerAt(turn, Radius); }

    // Steps of at most 10 degrees from 0 to `turn`.
    static QList<double> stepsTo(double turn)
    {
        // Divides the turn evenly: 92.5 needs ceil(9.25) = 10 steps of 9.25 each. A turn of 0
        // still yields one step, so the list is never empty and its last entry is the full turn.
        QList<double> steps;
        const int count = std::max(1, int(std::ceil(std::abs(turn) / 10)));
        for (int i = 1; i <= count; ++i)
            steps << turn * i / count;
        return steps;
    }

    // Declared first so that they outlive the scene's items.
    RecordingStyling styling;
    // Held by pointer so that a test can destroy the tool while the decoration and its handle live
    // on.
    std::unique_ptr<ScaleTool> scaleTool;
    std::unique_ptr<RotationTool> tool;
    ViewFixture view;
    GroupDecoration *group;
    SizedObject *item;
    RotationHandle *handle = nullptr;
    SceneMouse mouse;
    KnobTurn knob;
    QStringList log;
};

// What one setAngle() call emits, in order: the geometry has changed before the angle is
// announced, and the edit comes last, passed from the tool to the group. A drag repeats the first
// two at each move that turns the group and sends the edit pair once, at the release.
const QStringList setAngleCycle{
    QStringLiteral("group.geometryChanged"), QStringLiteral("tool.angleChanged"),
    QStringLiteral("tool.contentEdited"), QStringLiteral("group.contentEdited")};

} // namespace

// The tests turn a decorated item in two ways, by RotationTool::setAngle() and by dragging the
// knob, and expect both to keep the frame centre fixed and the scale factors unchanged. A drag
// runs from the handle, which reports angle differences, through the tool, which applies them to
// the group, to a contentEdited signal if the group ended up turned. The remaining tests take the
// tool, the handle or the decoration away and check that the others cope.
class tst_RotationTool : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void hostMayDestroyTheToolFromItsSlot_data();
    void hostMayDestroyTheToolFromItsSlot();
    void placesTheHandleOnTheTopEdge();
    void setAngleTurnsAboutTheFrameCentre_data();
    void setAngleTurnsAboutTheFrameCentre();
    void emitsInOrder();
    void setAngleWithThePresentAngleRunsTheCycle();
    void ignoresNonFiniteAngles_data();
    void ignoresNonFiniteAngles();
    void dragSnapsToRightAngles_data();
    void dragSnapsToRightAngles();
    void wrapLeftOfThePivotTurnsByTheShortWay();
    void viewportDragEndsExactlyOnNinety();
    void keepsScaleFactorsWhenTurned_data();
    void keepsScaleFactorsWhenTurned();
    void manyTurnsDoNotDrift();
    void releaseAtThePressPointEditsNothing();
    void editsOnlyWhenTheDragTurnedTheGroup_data();
    void editsOnlyWhenTheDragTurnedTheGroup();
    void rightButtonDoesNothing();
    void outlivesItsDecoration();
    void outlivesItsHandle();
    void deadToolIgnoresItsHandle();
    void refusesANullDecoration();
};

// The handle is a child of the group without counting as one of its items, so it does not widen
// the frame. It stands on the middle of the top edge, and its transform origin falls on the frame
// centre: (50, 25) for a 100 x 50 frame, then (30, 20) for 60 x 40.
void tst_RotationTool::placesTheHandleOnTheTopEdge()
{
    ToolRig rig;
    QVERIFY(rig.handle);
    QCOMPARE(rig.handle->parentItem(), rig.group);
    QCOMPARE(rig.tool->handles(), QSet<AbstractHandle *>{rig.handle});
    QVERIFY(!rig.group->items().contains(rig.handle));
    QCOMPARE(rig.handle->boundingRect(), QRectF(-10, -20, 20, 20));
    QCOMPARE(rig.handle->stylingObject(), &rig.styling);
    QCOMPARE(rig.group->itemsRect(), QRectF(0, 0, 100, 50));
    QCOMPARE(rig.handle->pos(), QPointF(50, 0));
    QCOMPARE(rig.handle->mapToParent(rig.handle->transformOriginPoint()), QPointF(50, 25));

    // The item's own geometry change re-places the handle.
    rig.item->setSize(QSizeF(60, 40));
    QCOMPARE(rig.handle->pos(), QPointF(30, 0));
    QCOMPARE(rig.handle->mapToParent(rig.handle->transformOriginPoint()), QPointF(30, 20));
}

// The rows take in negative angles, angles above 180 and 725, which is two full turns plus 5
// degrees.
void tst_RotationTool::setAngleTurnsAboutTheFrameCentre_data()
{
    QTest::addColumn<double>("angle");
    QTest::newRow("30") << 30.0;
    QTest::newRow("-45") << -45.0;
    QTest::newRow("90") << 90.0;
    QTest::newRow("180") << 180.0;
    QTest::newRow("270") << 270.0;
    QTest::newRow("725") << 725.0;
}

void tst_RotationTool::setAngleTurnsAboutTheFrameCentre()
{
    QFETCH(double, angle);
    ToolRig rig;
    const QPointF centre = rig.centreOnScene();
    rig.tool->setAngle(angle);
    QVERIFY2(angleDistance(rig.tool->angle(), angle) < 1e-9,
             qPrintable(QString::number(rig.tool->angle())));
    QVERIFY(distance(rig.centreOnScene(), centre) < 1e-9);
    // Factors of 1 on both axes show that the transform only turned the group and did not stretch
    // it.
    QVERIFY(std::abs(axisScales(rig.group->transform()).width() - 1) < 1e-12);
    QVERIFY(std::abs(axisScales(rig.group->transform()).height() - 1) < 1e-12);
    // The handle turned with the group: still standing on the middle of the top edge.
    QCOMPARE(rig.handle->pos(), QPointF(50, 0));
    // The position above is in group coordinates and therefore does not change. The scene
    // transform is what shows that the handle was carried round.
    QVERIFY(angleDistance(Tessel::ExtractRotation(rig.handle->sceneTransform()), angle) < 1e-9);
}

// The log is cleared first, because installing the tool and the items may already have written to
// it.
void tst_RotationTool::emitsInOrder()
{
    ToolRig rig;
    rig.log.clear();
    rig.tool->setAngle(30);
    QCOMPARE(rig.log, setAngleCycle);

    rig.log.clear();
    // Two moves give two geometry and angle pairs. The release is at the same point as the last
    // move and adds only the edit pair. The drag starts at 30, so its 40 degrees end at 70, out of
    // reach of the magnets.
    rig.pressAndTurn({20, 40});
    rig.mouse.release(rig.pointerAt(40));
    QCOMPARE(
        rig.log,
        QStringList({QStringLiteral("group.geometryChanged"), QStringLiteral("tool.angleChanged"),
                     QStringLiteral("group.geometryChanged"), QStringLiteral("tool.angleChanged"),
                     QStringLiteral("tool.contentEdited"), QStringLiteral("group.contentEdited")}));
    QVERIFY(angleDistance(rig.tool->angle(), 70) < 1e-9);
}

// An explicit setAngle() is announced even when it changes nothing, unlike a drag that ends where
// it began. The turned group is compared fuzzily because its angle is read back and applied again;
// the upright one must keep the exact identity.
void tst_RotationTool::setAngleWithThePresentAngleRunsTheCycle()
{
    ToolRig rig;
    rig.tool->setAngle(30);
    const QTransform before = rig.group->transform();
    rig.log.clear();
    rig.tool->setAngle(rig.tool->angle());
    QCOMPARE(rig.log, setAngleCycle);
    QVERIFY(qFuzzyCompare(rig.group->transform(), before));

    ToolRig upright;
    upright.log.clear();
    upright.tool->setAngle(0);
    QCOMPARE(upright.log, setAngleCycle);
    QCOMPARE(upright.group->transform(), QTransform());
}

void tst_RotationTool::ignoresNonFiniteAngles_data()
{
    addNonFiniteRows("angle");
}

// The value has to be refused before it reaches the transform: a NaN in a matrix spreads through
// every later product, and no further turn could remove it. The empty log shows that no signal
// goes out either.
void tst_RotationTool::ignoresNonFiniteAngles()
{
    QFETCH(double, angle);
    ToolRig rig;
    rig.tool->setAngle(30);
    const QTransform before = rig.group->transform();
    rig.log.clear();
    QTest::ignoreMessage(QtWarningMsg, "RotationTool::setAngle: ignoring a non-finite angle");
    rig.tool->setAngle(angle);
    QVERIFY(rig.log.isEmpty());
    QCOMPARE(rig.group->transform(), before);

    // The group can still be turned.
    rig.tool->setAngle(45);
    QVERIFY(angleDistance(rig.tool->angle(), 45) < 1e-9);
}

// With the default area of 3, 92.5 is 2.5 from 90 and snaps, while 93.5 is 3.5 away and stays. The
// test also works across the wrap: -91 is the same direction as 269, one degree from 270. The last
// column is the expected number of contentEdited signals.
void tst_RotationTool::dragSnapsToRightAngles_data()
{
    QTest::addColumn<double>("turn");
    QTest::addColumn<double>("angle");
    QTest::addColumn<int>("edits");
    QTest::newRow("88 snaps to 90") << 88.0 << 90.0 << 1;
    QTest::newRow("92.5 snaps to 90") << 92.5 << 90.0 << 1;
    QTest::newRow("93.5 stays") << 93.5 << 93.5 << 1;
    QTest::newRow("178.5 snaps to 180") << 178.5 << 180.0 << 1;
    QTest::newRow("268 snaps to 270") << 268.0 << 270.0 << 1;
    // Held by the magnet where it started, or brought back to it: the drag turned nothing.
    QTest::newRow("2.9 snaps to 0") << 2.9 << 0.0 << 0;
    QTest::newRow("3.1 stays") << 3.1 << 3.1 << 1;
    QTest::newRow("-2 snaps to 0 from below") << -2.0 << 0.0 << 0;
    QTest::newRow("-3.1 stays") << -3.1 << -3.1 << 1;
    QTest::newRow("358 the long way snaps to 0") << 358.0 << 0.0 << 0;
    QTest::newRow("-91 snaps to 270") << -91.0 << 270.0 << 1;
    QTest::newRow("45 stays") << 45.0 << 45.0 << 1;
}

void tst_RotationTool::dragSnapsToRightAngles()
{
    QFETCH(double, turn);
    QFETCH(double, angle);
    QFETCH(int, edits);
    ToolRig rig;
    const QPointF centre = rig.centreOnScene();
    QSignalSpy edited(rig.group, &GroupDecoration::contentEdited);
    // The pointer really travels the whole way in small steps, so the 358 row goes almost all the
    // way round and is not a short move of -2.
    const QList<double> steps = ToolRig::stepsTo(turn);
    rig.pressAndTurn(steps);
    rig.mouse.release(rig.pointerAt(turn));
    QVERIFY2(angleDistance(rig.tool->angle(), angle) < 1e-9,
             qPrintable(QString::number(rig.tool->angle(), 'g', 17)));
    QVERIFY(distance(rig.centreOnScene(), centre) < 1e-9);
    QCOMPARE(edited.count(), edits);
}

// An angle measured around the pivot jumps from 180 to -180 on its left side. Here the pointer
// goes from 170 to 190, which reads as -170, so the handle reports -170 - 170 = -340 for a turn of
// 20.
void tst_RotationTool::wrapLeftOfThePivotTurnsByTheShortWay()
{
    ToolRig rig;
    // Turned by 260, the grip is seen from the frame centre at 170 degrees.
    rig.tool->setAngle(260);
    QSignalSpy diffs(rig.handle, &RotationHandle::rotationChanged);
    rig.pressAndTurn({20});
    QVERIFY(angleDistance(rig.knob.gripAngle, 170) < 1e-9);
    QCOMPARE(diffs.count(), 1);
    QVERIFY(std::abs(diffs.first().first().toDouble() - -340) < 1e-9);
    rig.mouse.release(rig.pointerAt(20));

    // -340 and 20 are the same rotation, so the group must end at 260 + 20 = 280. Comparing all
    // four corners with a group set straight to 280 checks the position along with the angle.
    ToolRig reference;
    reference.tool->setAngle(280);
    const QRectF frame = rig.group->itemsRect();
    for (const QPointF &corner :
         {frame.topLeft(), frame.topRight(), frame.bottomLeft(), frame.bottomRight()}) {
        QVERIFY(distance(rig.group->mapToScene(corner), reference.group->mapToScene(corner))
                < 1e-9);
    }
}

void tst_RotationTool::viewportDragEndsExactlyOnNinety()
{
    ToolRig rig;
    QVERIFY(rig.view.show());
    const QPointF centre = rig.centreOnScene();
    QSignalSpy angleChanged(rig.tool.get(), &RotationTool::angleChanged);
    QSignalSpy edited(rig.group, &GroupDecoration::contentEdited);

    // This drag goes through the view and not through the scene mouse, so the knob is filled in by
    // hand. Scene y grows downwards, which puts the grip above the centre at -90 degrees.
    rig.knob.pivot = centre;
    rig.knob.gripAngle = -90;
    rig.view.press(rig.view.toViewport(rig.grip()));
    // Viewport positions are whole pixels, and one pixel at a radius of 80 is about 0.7 degrees.
    // The last pointer angle is thus only close to 89, yet well within 3 of the magnet, which
    // brings the result to exactly 90.
    const QList<double> steps = ToolRig::stepsTo(89);
    for (double turn : steps)
        rig.view.move(rig.view.toViewport(rig.pointerAt(turn)));
    rig.view.release(rig.view.toViewport(rig.pointerAt(89)));

    // One angleChanged for each move, 9 for a turn of 89, and none from the release at the last
    // position.
    QCOMPARE(angleChanged.count(), steps.size());
    QCOMPARE(edited.count(), 1);
    QVERIFY2(std::abs(rig.tool->angle() - 90) < 1e-9,
             qPrintable(QString::number(rig.tool->angle(), 'g', 17)));
    QVERIFY(distance(rig.centreOnScene(), centre) < 1e-9);
}

void tst_RotationTool::keepsScaleFactorsWhenTurned_data()
{
    QTest::addColumn<bool>("byHandle");
    QTest::addColumn<QSizeF>("factors");
    QTest::newRow("scaled by the right handle") << true << QSizeF(1.5, 1);
    QTest::newRow("non-uniform transform") << false << QSizeF(2, 0.5);
}

// The rotation has to be applied outside the scaling. Turning inside a 2 x 0.5 scale would skew
// the frame and change the factors measured along its axes.
void tst_RotationTool::keepsScaleFactorsWhenTurned()
{
    QFETCH(bool, byHandle);
    QFETCH(QSizeF, factors);
    ToolRig rig(true);
    if (byHandle) {
        // One step: the factors of a many-step scale drag are not this test's subject.
        const QPointF right = rig.group->mapToScene(100, 25);
        rig.mouse.drag(right, right + QPointF(50, 0), 1);
    } else {
        // The transform is set directly, not by a tool, so the decoration is updated by hand
        // afterwards.
        rig.group->setTransform(QTransform::fromScale(factors.width(), factors.height()));
        rig.group->updateDecoration();
    }
    const auto check = [&](double angle) {
        const QSizeF now = axisScales(rig.group->transform());
        QVERIFY2(std::abs(now.width() - factors.width()) < 1e-9
                     && std::abs(now.height() - factors.height()) < 1e-9,
                 qPrintable(QStringLiteral("%1 x %2").arg(now.width()).arg(now.height())));
        QVERIFY(angleDistance(rig.tool->angle(), angle) < 1e-9);
    };
    // Scaling alone must leave the angle at 0. The centre is taken after this point because
    // stretching one side has moved it.
    check(0);
    const QPointF centre = rig.centreOnScene();

    rig.pressAndTurn(ToolRig::stepsTo(40));
    rig.mouse.release(rig.pointerAt(40));
    check(40);
    QVERIFY(distance(rig.centreOnScene(), centre) < 1e-9);

    // setAngle() takes an absolute angle: the group goes from 40 to -60, a turn of -100, and then
    // back to upright.
    rig.tool->setAngle(-60);
    check(-60);
    rig.tool->setAngle(0);
    check(0);
    QVERIFY(distance(rig.centreOnScene(), centre) < 1e-9);
}

// One drag of 20 full turns forward and 20 back, 1440 moves in all. An error added at each move
// would pile up, so both the angle and the centre are checked after every one.
void tst_RotationTool::manyTurnsDoNotDrift()
{
    ToolRig rig;
    const QPointF centre = rig.centreOnScene();
    // An empty list presses the button without moving.
    rig.pressAndTurn({});
    // All turns are multiples of 10, so the only ones within reach of a magnet are the right
    // angles themselves, where snapping changes nothing.
    const auto stepTo = [&](int turn) {
        rig.mouse.move(rig.pointerAt(turn));
        QVERIFY2(
            angleDistance(rig.tool->angle(), turn) < 1e-9,
            qPrintable(QStringLiteral("at %1: %2").arg(turn).arg(rig.tool->angle(), 0, 'g', 17)));
        QVERIFY(distance(rig.centreOnScene(), centre) < 1e-9);
    };
    const int full = 20 * 360;
    for (int turn = 10; turn <= full; turn += 10) {
        stepTo(turn);
        // A failing QVERIFY inside the lambda returns from the lambda only. Without this check the
        // loop would go on and report a failure for each remaining move.
        if (QTest::currentTestFailed())
            return;
    }
    for (int turn = full - 10; turn >= 0; turn -= 10) {
        stepTo(turn);
        if (QTest::currentTestFailed())
            return;
    }
    rig.mouse.release(rig.pointerAt(0));
    // QCOMPARE treats doubles relatively, which leaves practically no slack next to 0: the angle
    // has to come back as 0 itself.
    QCOMPARE(rig.tool->angle(), 0.0);
}

// Whether a drag counts as an edit depends on where it ends, not on what happened on the way. The
// three moves each announce an angle, the last one being the return to 0.
void tst_RotationTool::releaseAtThePressPointEditsNothing()
{
    ToolRig rig;
    QSignalSpy angleChanged(rig.tool.get(), &RotationTool::angleChanged);
    QSignalSpy toolEdited(rig.tool.get(), &RotationTool::contentEdited);
    QSignalSpy groupEdited(rig.group, &GroupDecoration::contentEdited);
    const QPointF press = rig.grip();
    rig.pressAndTurn({30, 60});
    rig.mouse.move(press);
    rig.mouse.release(press);
    QCOMPARE(angleChanged.count(), 3);
    QCOMPARE(toolEdited.count(), 0);
    QCOMPARE(groupEdited.count(), 0);
    QCOMPARE(rig.tool->angle(), 0.0);
}

// The last two rows end inside the capture area of 3 around 0: one never leaves it, the other
// turns to 20 first and is then pulled back. Both leave the group as it was.
void tst_RotationTool::editsOnlyWhenTheDragTurnedTheGroup_data()
{
    QTest::addColumn<bool>("eatMoves");
    QTest::addColumn<QList<double>>("turns");
    QTest::addColumn<int>("edits");

    QTest::newRow("turned") << false << QList<double>({20, 40}) << 1;
    QTest::newRow("moves taken by the host") << true << QList<double>({20, 40}) << 0;
    QTest::newRow("held by the magnet") << false << QList<double>({1, 2.5}) << 0;
    QTest::newRow("turned, then held by the magnet") << false << QList<double>({20, 2}) << 0;
}

void tst_RotationTool::editsOnlyWhenTheDragTurnedTheGroup()
{
    QFETCH(bool, eatMoves);
    QFETCH(QList<double>, turns);
    QFETCH(int, edits);

    ToolRig rig;
    // Created after the rig, so it is destroyed before the scene it was given.
    std::unique_ptr<MoveEater> eater(eatMoves ? new MoveEater(&rig.view.scene) : nullptr);
    QSignalSpy toolEdited(rig.tool.get(), &RotationTool::contentEdited);
    QSignalSpy groupEdited(rig.group, &GroupDecoration::contentEdited);
    rig.pressAndTurn(turns);
    // In the row where the moves are taken, the release still happens at 40 degrees. The angle
    // must stay 0 there, so a release does not turn the group by itself.
    rig.mouse.release(rig.pointerAt(turns.last()));

    QCOMPARE(toolEdited.count(), edits);
    QCOMPARE(groupEdited.count(), edits);
    QCOMPARE(rig.tool->angle() != 0.0, edits > 0);
}

// The position is checked along with the transform, so the drag may neither turn the group nor
// move it.
void tst_RotationTool::rightButtonDoesNothing()
{
    ToolRig rig;
    const QTransform before = rig.group->transform();
    rig.log.clear();
    const QPointF press = rig.grip();
    rig.mouse.press(press, Qt::RightButton);
    rig.mouse.move(press + QPointF(60, 40));
    rig.mouse.move(press + QPointF(90, 80));
    rig.mouse.release(press + QPointF(90, 80), Qt::RightButton);
    QVERIFY(rig.log.isEmpty());
    QCOMPARE(rig.group->transform(), before);
    QCOMPARE(rig.group->pos(), QPointF(150, 80));
}

// Deleting the group also removes it from the scene, so it is not deleted a second time later. The
// handle is its child and goes with it, which makes rig.group and rig.handle unusable from here
// on.
void tst_RotationTool::outlivesItsDecoration()
{
    ToolRig rig;
    rig.tool->setAngle(30);
    QSignalSpy angleChanged(rig.tool.get(), &RotationTool::angleChanged);
    QSignalSpy edited(rig.tool.get(), &RotationTool::contentEdited);
    delete rig.group;

    // The angle was 30 a moment ago. Without a decoration the tool reports 0, and the calls that
    // follow do nothing and emit nothing.
    QCOMPARE(rig.tool->angle(), 0.0);
    rig.tool->setAngle(45);
    rig.tool->update(QRectF(0, 0, 10, 10));
    rig.tool->setStylingObject(nullptr);
    QVERIFY(rig.tool->handles().isEmpty());
    QCOMPARE(angleChanged.count(), 0);
    QCOMPARE(edited.count(), 0);
}

// With its handle gone, the tool must still go through a styling change and a frame change. The
// item's new size has to reach the frame as usual.
void tst_RotationTool::outlivesItsHandle()
{
    ToolRig rig;
    delete rig.handle;
    QVERIFY(rig.tool->handles().isEmpty());
    rig.group->setStylingObject(&rig.styling);
    rig.item->setSize(QSizeF(80, 40));
    QCOMPARE(rig.group->itemsRect(), QRectF(0, 0, 80, 40));

    // The decoration lives on, so the host may still turn it.
    const QPointF centre = rig.centreOnScene();
    // Turning goes through the decoration and not the handle, so setAngle() works in full here,
    // including the edit signal.
    QSignalSpy edited(rig.group, &GroupDecoration::contentEdited);
    rig.tool->setAngle(30);
    QVERIFY(angleDistance(rig.tool->angle(), 30) < 1e-9);
    QVERIFY(distance(rig.centreOnScene(), centre) < 1e-9);
    QCOMPARE(edited.count(), 1);
}

// The handle belongs to the decoration's item tree and stays usable after the tool is destroyed.
// It still reports a difference for each of the two moves, but nothing turns the group any more.
void tst_RotationTool::deadToolIgnoresItsHandle()
{
    ToolRig rig;
    const QTransform before = rig.group->transform();
    QSignalSpy edited(rig.group, &GroupDecoration::contentEdited);
    QSignalSpy diffs(rig.handle, &RotationHandle::rotationChanged);
    rig.tool.reset();

    rig.pressAndTurn({20, 40});
    rig.mouse.release(rig.pointerAt(40));
    QCOMPARE(diffs.count(), 2);
    QCOMPARE(rig.group->transform(), before);
    QCOMPARE(edited.count(), 0);
    // Run with the tool already destroyed: an update of the decoration must not reach for it.
    rig.group->updateDecoration();
}

// A tool that was never installed acts like one whose decoration is gone: no handles, an angle of
// 0, and no signal from setAngle().
void tst_RotationTool::refusesANullDecoration()
{
    RotationTool tool;
    QTest::ignoreMessage(QtWarningMsg, "RotationTool::setupGroup: no decoration to install on");
    tool.setupGroup(nullptr);
    QVERIFY(tool.handles().isEmpty());
    QCOMPARE(tool.angle(), 0.0);
    QSignalSpy angleChanged(&tool, &RotationTool::angleChanged);
    tool.setAngle(30);
    tool.update(QRectF(0, 0, 10, 10));
    QCOMPARE(angleChanged.count(), 0);
}

void tst_RotationTool::hostMayDestroyTheToolFromItsSlot_data()
{
    QTest::addColumn<bool>("onAngleChanged");
    QTest::newRow("from geometryChanged") << false;
    QTest::newRow("from angleChanged") << true;
}

// The tool is deleted while its own setAngle() is still running, so after each signal it has to
// notice that it no longer exists before touching a member.
void tst_RotationTool::hostMayDestroyTheToolFromItsSlot()
{
    QFETCH(bool, onAngleChanged);
    QGraphicsScene scene;
    auto *decoration = new GroupDecoration;
    scene.addItem(decoration);
    // A QPointer turns null when the object is deleted, which lets the test see that the slot
    // really ran. The rig is not used because its unique_ptr would delete the tool again.
    QPointer<RotationTool> tool = new RotationTool;
    decoration->setTools({tool.data()});
    decoration->setItems({scene.addRect(0, 0, 100, 50)});
    QSignalSpy edited(decoration, &GroupDecoration::contentEdited);
    const auto destroyTool = [&tool]() {
        delete tool.data();
    };
    // Connected only after the items are set, so nothing emitted during the setup can destroy the
    // tool early. With the tool as sender or as context object, either connection ends together
    // with it.
    if (onAngleChanged)
        connect(tool.data(), &RotationTool::angleChanged, destroyTool);
    else
        connect(decoration, &GroupDecoration::geometryChanged, tool.data(), destroyTool);

    tool->setAngle(30);
    QVERIFY(tool.isNull());
    // The transform was already applied when the first signal went out, so the turn stays even
    // though the tool did not live to finish the cycle.
    QVERIFY(qAbs(Tessel::ExtractRotation(decoration->transform()) - 30) < 1e-9);
    // The edit it was making is not announced by a tool that is gone.
    QCOMPARE(edited.count(), 0);
}

QTEST_MAIN(tst_RotationTool)
#include "tst_rotationtool.moc"
