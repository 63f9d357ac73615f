// SPDX-License-Identifier: MIT
// The rotation tool's own magnets and capture area, and its Shift step, through scene drags.
#include <gvdecor/decoration/GroupDecoration.h>
#include <gvdecor/handles/RotationHandle.h>
#include <gvdecor/tools/RotationTool.h>

#include "Geometry.h"
#include "GroupScene.h"
#include "KnobTurn.h"
#include "SceneMouse.h"
#include "TestItems.h"

#include <QGraphicsScene>
#include <QSignalSpy>
#include <QTest>
#include <QtMath>

#include <cmath>
#include <memory>

namespace {

// A 100 x 50 item under a decoration with a rotation tool; drags grab the knob and swing the
// pointer about the frame centre by a number of degrees from the grip.
struct Rig
{
    // The scene takes ownership of both items through addItem. The tool is declared before the
    // scene, so at destruction the scene and its items go first and the tool is still alive while
    // the decoration is torn down.
    Rig()
        : group(new GroupDecoration)
        , item(new SizedObject(QSizeF(100, 50)))
        , mouse(&scene)
    {
        scene.addItem(group);
        scene.addItem(item);
        item->setPos(150, 80);
    }

    // Kept apart from the constructor so that a test can configure the tool before or after it
    // meets the decoration. The handle can be looked up only once the tool is installed, so
    // press() needs this call first.
    void install()
    {
        group->setTools({&tool});
        group->setItems({item});
        handle = handleNamed<RotationHandle>(group, QStringLiteral("rotation_handle"));
    }

    // The point (0, -10) in handle coordinates lies on the knob. The pivot and the grip are given
    // to the knob helper before the press, because turnTo() measures its angles from them.
    void press()
    {
        const QPointF grip = handle->mapToScene(0, -10);
        knob.start(group->mapToScene(group->itemsRect().center()), grip);
        mouse.press(grip);
    }

    // The turn is absolute, counted from the grip and not from the previous move. Calling it twice
    // with the same number therefore leaves the pointer in place and can change the modifiers
    // alone.
    void turnTo(double turn, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        mouse.move(knob.pointerAt(turn), modifiers);
    }

    RotationTool tool;
    QGraphicsScene scene;
    GroupDecoration *group;
    SizedObject *item;
    RotationHandle *handle = nullptr;
    SceneMouse mouse;
    KnobTurn knob;
};

} // namespace

// Each test builds its own Rig, sets up the tool, installs it and swings the pointer around the
// frame centre, then reads the angle back from the tool. Settings are made on the tool and checked
// on the handle too, since they have to travel from one to the other. Angles are compared through
// angleDistance with a tolerance of 1e-9.
class tst_RotationSteps : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void defaultsAreTheRightAngles();
    void magnetsSetOnTheToolReachTheHandle_data();
    void magnetsSetOnTheToolReachTheHandle();
    void refusesNonFiniteSettings();
    void shiftLandsOnWholeSteps_data();
    void shiftLandsOnWholeSteps();
    void shiftPressedAndReleasedMidDragActsAtTheNextMove();
    void shiftStepIsOffByDefault();
};

// Shift stepping has two parts: the tool keeps a step of 15 even while the feature is off, and the
// handle sees a step of 0 as long as it is not enabled.
void tst_RotationSteps::defaultsAreTheRightAngles()
{
    Rig rig;
    QCOMPARE(rig.tool.magnets(), (QList<double>{0, 90, 180, 270}));
    QCOMPARE(rig.tool.magnetArea(), 3.0);
    QCOMPARE(rig.tool.stepAngle(), 15.0);
    QVERIFY(!rig.tool.isShiftStepEnabled());
    rig.install();
    QCOMPARE(rig.handle->magnets(), (QList<double>{0, 90, 180, 270}));
    QCOMPARE(rig.handle->magnetArea(), 3.0);
    QCOMPARE(rig.handle->shiftStep(), 0.0);
}

// With an area of 5, 41 and -49 are each 4 degrees from a magnet and snap, while 39.5 is 5.5 away
// and stays. The 88 row shows that the new list replaces the default right angles instead of
// adding to them.
void tst_RotationSteps::magnetsSetOnTheToolReachTheHandle_data()
{
    QTest::addColumn<bool>("beforeInstalling");
    QTest::addColumn<double>("turn");
    QTest::addColumn<double>("angle");

    // Magnets at 45 and -45 (stored as 315), area 5.
    for (const bool before : {true, false}) {
        const char *when = before ? "set before installing" : "set after installing";
        QTest::addRow("%s: 41 snaps to 45", when) << before << 41.0 << 45.0;
        QTest::addRow("%s: -49 snaps to 315", when) << before << -49.0 << 315.0;
        QTest::addRow("%s: 88 no longer snaps to 90", when) << before << 88.0 << 88.0;
        QTest::addRow("%s: 39.5 is out of reach", when) << before << 39.5 << 39.5;
    }
}

// Both orders must end alike: settings made before install() are handed over at installation, and
// later ones are passed on to the handle that already exists. The tool reports -45 as 315, so the
// getter does not return the list exactly as it was given.
void tst_RotationSteps::magnetsSetOnTheToolReachTheHandle()
{
    QFETCH(bool, beforeInstalling);
    QFETCH(double, turn);
    QFETCH(double, angle);

    Rig rig;
    if (!beforeInstalling)
        rig.install();
    rig.tool.setMagnets({45, -45});
    rig.tool.setMagnetArea(5);
    if (beforeInstalling)
        rig.install();
    QCOMPARE(rig.tool.magnets(), (QList<double>{45, 315}));
    QCOMPARE(rig.handle->magnets(), (QList<double>{45, 315}));
    QCOMPARE(rig.handle->magnetArea(), 5.0);

    // One move is enough, and the angle is read while the button is still down, so snapping has to
    // act during the drag and not at the release.
    rig.press();
    rig.turnTo(turn);
    QVERIFY2(angleDistance(rig.tool.angle(), angle) < 1e-9,
             qPrintable(QString::number(rig.tool.angle(), 'g', 17)));
}

// A refused setting leaves the previous value whole: the valid 10 next to the NaN is not adopted
// either. Each ignoreMessage has to come before the call that warns, and the test fails if the
// expected text never arrives.
void tst_RotationSteps::refusesNonFiniteSettings()
{
    Rig rig;
    rig.install();
    QTest::ignoreMessage(QtWarningMsg,
                         "RotationTool::setMagnets: ignoring a list with a non-finite angle");
    rig.tool.setMagnets({10, qQNaN()});
    QTest::ignoreMessage(QtWarningMsg, "RotationTool::setMagnetArea: ignoring a non-finite area");
    rig.tool.setMagnetArea(qInf());
    // The step range is open at 0 and closed at 360. NaN is turned down with the same message,
    // which prints the refused value.
    QTest::ignoreMessage(QtWarningMsg,
                         "RotationTool::setStepAngle: ignoring 0, the step must lie in (0, 360]");
    rig.tool.setStepAngle(0);
    QTest::ignoreMessage(QtWarningMsg,
                         "RotationTool::setStepAngle: ignoring nan, the step must lie in (0, 360]");
    rig.tool.setStepAngle(qQNaN());
    QCOMPARE(rig.handle->magnets(), (QList<double>{0, 90, 180, 270}));
    QCOMPARE(rig.handle->magnetArea(), 3.0);
    QCOMPARE(rig.tool.stepAngle(), 15.0);
}

// The result is the whole multiple of the step nearest to the turn: 37 / 15 is 2.47 and gives 2
// steps, 38 / 15 is 2.53 and gives 3. Negative turns mirror this, with -8 / 15 at -0.53 going to
// -1 step. 92 / 25 is 3.68, hence 4 steps or 100.
void tst_RotationSteps::shiftLandsOnWholeSteps_data()
{
    QTest::addColumn<double>("step");
    QTest::addColumn<double>("turn");
    QTest::addColumn<double>("angle");

    QTest::newRow("37 lands on 30") << 15.0 << 37.0 << 30.0;
    QTest::newRow("38 lands on 45") << 15.0 << 38.0 << 45.0;
    QTest::newRow("-8 lands on -15") << 15.0 << -8.0 << -15.0;
    QTest::newRow("-7 lands on 0") << 15.0 << -7.0 << 0.0;
    // The magnet at 90 would catch 92; the step replaces the magnets.
    QTest::newRow("92 lands on 100 at step 25") << 25.0 << 92.0 << 100.0;
    QTest::newRow("1.5 lands on 0 at step 7") << 7.0 << 1.5 << 0.0;
    QTest::newRow("5 lands on 7 at step 7") << 7.0 << 5.0 << 7.0;
}

// The move to half the turn comes first, so the final angle must follow from the whole turn since
// the press and not from a sum of rounded moves. For 38, the halfway 19 lands on 15 and the second
// move still reaches 45.
void tst_RotationSteps::shiftLandsOnWholeSteps()
{
    QFETCH(double, step);
    QFETCH(double, turn);
    QFETCH(double, angle);

    Rig rig;
    rig.tool.setShiftStepEnabled(true);
    rig.tool.setStepAngle(step);
    rig.install();
    QSignalSpy edited(rig.group, &GroupDecoration::contentEdited);
    rig.press();
    rig.turnTo(turn / 2, Qt::ShiftModifier);
    rig.turnTo(turn, Qt::ShiftModifier);
    QVERIFY2(angleDistance(rig.tool.angle(), angle) < 1e-9,
             qPrintable(QString::number(rig.tool.angle(), 'g', 17)));
    // The button goes up at the pivot, away from the last pointer position. The edit count still
    // has to match the angle that the last move reached.
    rig.mouse.release(rig.knob.pivot, Qt::LeftButton, Qt::ShiftModifier);
    // A drag that lands back on 0 changed nothing.
    QCOMPARE(edited.count(), angle == 0 ? 0 : 1);
}

// Shift is read from each move, not once at the press. Repeating 37 with Shift changes only the
// modifier and takes the angle to 30.
void tst_RotationSteps::shiftPressedAndReleasedMidDragActsAtTheNextMove()
{
    Rig rig;
    rig.tool.setShiftStepEnabled(true);
    rig.install();
    rig.press();
    rig.turnTo(37);
    QVERIFY(angleDistance(rig.tool.angle(), 37) < 1e-9);
    rig.turnTo(37, Qt::ShiftModifier);
    QVERIFY(angleDistance(rig.tool.angle(), 30) < 1e-9);
    // 52 / 15 is 3.47, so the step gives 45. The next move without Shift returns to exactly 52,
    // which works only because the unrounded turn since the press is used and not the stepped
    // angle.
    rig.turnTo(52, Qt::ShiftModifier);
    QVERIFY(angleDistance(rig.tool.angle(), 45) < 1e-9);
    rig.turnTo(52);
    QVERIFY(angleDistance(rig.tool.angle(), 52) < 1e-9);
    // Without Shift the magnets act again.
    rig.turnTo(89);
    QVERIFY(angleDistance(rig.tool.angle(), 90) < 1e-9);
}

// The 37 is the telling move: stepping would give 30. At 88.5 both stepping and the magnet would
// give 90, so that move shows only that holding Shift does not switch the magnets off.
void tst_RotationSteps::shiftStepIsOffByDefault()
{
    Rig rig;
    rig.install();
    rig.press();
    rig.turnTo(37, Qt::ShiftModifier);
    QVERIFY(angleDistance(rig.tool.angle(), 37) < 1e-9);
    rig.turnTo(88.5, Qt::ShiftModifier);
    QVERIFY(angleDistance(rig.tool.angle(), 90) < 1e-9);
}

QTEST_MAIN(tst_RotationSteps)
#include "tst_rotationsteps.moc"
