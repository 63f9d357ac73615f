// SPDX-License-Identifier: MIT
#include <gvdecor/handles/RotationHandle.h>
#include <gvdecor/styling/DrawUtils.h>

#include "RecordingStyling.h"
#include "SceneMouse.h"
#include "TestRows.h"

#include <QGraphicsScene>
#include <QGraphicsSceneMouseEvent>
#include <QImage>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>
#include <QtMath>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>

// Turns a RotationHandle about a pivot with simulated drags and checks the angle that
// rotationChanged reports, the finish signal, the cursor and the painting. Most tests build a
// HandleRig, which places the pivot so that the grip is seen at a chosen angle; the pointer then
// goes to another angle and lastDiff() reads the reported turn. That value is either the pointer's
// raw travel or, when the resulting target angle is near a magnet, the magnet's angle less the
// handle's present turn. The handle does not turn itself, so repeated moves are measured from the
// same start.
Q_DECLARE_METATYPE(QList<double>)

namespace {

constexpr double Radius = 100;

// Angles follow the scene's downward y axis: 0 is right of the centre, -90 straight above it, and
// growing angles run clockwise on screen. For centre (0, 0), -90 gives (0, -100) up to rounding.
QPointF onCircle(const QPointF &centre, double degrees)
{
    const double r = qDegreesToRadians(degrees);
    return centre + Radius * QPointF(std::cos(r), std::sin(r));
}

// A bare handle in a scene, turned by `current` degrees, whose pivot sees the grabbed point of
// the handle at `pressAngle` degrees, so a pointer at pressAngle + t travels by t.
struct HandleRig
{
    explicit HandleRig(double current = 0, double pressAngle = -90)
        : handle(new RotationHandle(QRectF(-10, -20, 20, 20)))
        , mouse(&scene)
        , changed(handle, &RotationHandle::rotationChanged)
        , finished(handle, &RotationHandle::rotationFinished)
        , pressAngle(pressAngle)
    {
        // Hands the handle to the scene, which deletes it. The scene is the first member and so is
        // destroyed last, after the spies and the mouse.
        scene.addItem(handle);
        handle->setPos(200, 200);
        handle->setTransform(QTransform().rotate(current));
        // The grip is the middle of the handle's rectangle. It must be mapped after the position
        // and the transform are set: unturned it is (200, 190), turned by 30 about (205, 191.34).
        press = handle->mapToScene(0, -10);
        // Works backwards from the grip, so that the grip lies at pressAngle on the circle round
        // the pivot. With the defaults the pivot is (200, 190) - (0, -100) = (200, 290).
        pivot = press - onCircle(QPointF(), pressAngle);
        // The origin point is kept in the handle's own coordinates, hence the mapping back. The
        // handle uses no rotation() or scale(), so setting it doesn't shift the grip.
        handle->setTransformOriginPoint(handle->mapFromScene(pivot));
    }

    // Press on the handle, one move to the pointer angle, no release.
    void turnTo(double pointerAngle)
    {
        mouse.press(press);
        mouse.move(onCircle(pivot, pointerAngle));
    }

    // Needs at least one recorded rotationChanged, since last() on an empty spy is not allowed.
    double lastDiff() const { return changed.last().first().toDouble(); }

    QGraphicsScene scene;
    RotationHandle *handle;
    SceneMouse mouse;
    QSignalSpy changed;
    QSignalSpy finished;
    double pressAngle;
    QPointF press;
    QPointF pivot;
};

} // namespace

class tst_RotationHandle : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void snapsToTheFirstMagnetInReach_data();
    void snapsToTheFirstMagnetInReach();
    void catchesOnlyStrictlyCloserThanTheArea();
    void targetOf360IsTheDirectionOf0();
    void travelJumpsWhenCrossingTheLineLeftOfThePivot();
    void pointerOnThePivotCountsAsZeroDegrees();
    void emitsOncePerHandledMove();
    void ignoresNonFiniteMagnets_data();
    void ignoresNonFiniteMagnets();
    void foldsHugeNegativeMagnetsAtOnce();
    void finishesOnlyAwayFromThePressPoint();
    void showsClosedHandWhileDragged();
    void ignoresOtherButtons_data();
    void ignoresOtherButtons();
    void ignoresMovesWhileAnotherItemGrabs();
    void paintsTheRotationKnob();
};

void tst_RotationHandle::snapsToTheFirstMagnetInReach_data()
{
    const QList<double> right{0, 90, 180, 270};
    QTest::addColumn<QList<double>>("magnets");
    QTest::addColumn<double>("area");
    QTest::addColumn<double>("target");
    QTest::addColumn<double>("diff");

    // The handle stands turned by 30, so a snap to m emits m - 30.
    QTest::newRow("88.5 snaps to 90") << right << 3.0 << 88.5 << 60.0;
    QTest::newRow("91.5 snaps to 90") << right << 3.0 << 91.5 << 60.0;
    QTest::newRow("distance 3 does not catch") << right << 3.0 << 93.0 << 63.0;
    QTest::newRow("1.5 snaps to 0") << right << 3.0 << 1.5 << -30.0;
    // Distance is taken round the circle: 358 is 2 away from 0. The result is 0 - 30 = -30, the
    // magnet's own angle less the turn, not 360 - 30.
    QTest::newRow("358 snaps to 0 from below") << right << 3.0 << 358.0 << -30.0;
    QTest::newRow("359.9 snaps to 0 from below") << right << 3.0 << 359.9 << -30.0;
    // Without a catch the raw travel is reported. The pointer ends at 267, which is the direction
    // -93, so the travel from -60 is -33 and not 327.
    QTest::newRow("357 is 3 below 0 and does not catch") << right << 3.0 << 357.0 << -33.0;
    QTest::newRow("359 catches 1 from above") << QList<double>{359} << 3.0 << 1.0 << 329.0;
    QTest::newRow("359 does not catch 2") << QList<double>{359} << 3.0 << 2.0 << -28.0;
    QTest::newRow("268.5 snaps to 270") << right << 3.0 << 268.5 << 240.0;
    QTest::newRow("first added wins") << QList<double>{10, 12} << 3.0 << 11.0 << -20.0;
    // 10 is nearer to 10.5 than 12 is, but both are within 3 and 12 was added first, so the result
    // is 12 - 30 = -18.
    QTest::newRow("list order, not nearness") << QList<double>{12, 10} << 3.0 << 10.5 << -18.0;
    QTest::newRow("no magnets") << QList<double>() << 3.0 << 88.5 << 58.5;
    // The expected value is the same with or without a catch: the magnet gives 90 - 30 and the
    // free travel is 60 too.
    QTest::newRow("area 0, exact hit") << right << 0.0 << 90.0 << 60.0;
    QTest::newRow("negative area") << right << -5.0 << 89.0 << 59.0;
    QTest::newRow("wide area") << right << 20.0 << 75.0 << 60.0;
    QTest::newRow("-90 stored as 270") << QList<double>{-90} << 3.0 << 268.5 << 240.0;
    QTest::newRow("-720 stored as 0") << QList<double>{-720} << 3.0 << 1.0 << -30.0;
    QTest::newRow("-370 stored as 350") << QList<double>{-370} << 3.0 << 351.0 << 320.0;
    // 1e15 leaves 280 when divided by 360, and 280 + 100 leaves 20, so the negative angle folds to
    // 340 and gives 340 - 30 = 310. The row shows that folding keeps its precision for large
    // values.
    QTest::newRow("-(1e15 + 100) stored as 340")
        << QList<double>{-(1e15 + 100)} << 3.0 << 341.0 << 310.0;
    // Angles of 360 and more are not folded when stored, but they still act at their direction.
    // 359.9 is 90.1 away from 450, so area 90 misses it and area 91 catches it, reporting 450 - 30
    // = 420.
    QTest::newRow("450 out of reach at area 90") << QList<double>{450} << 90.0 << 359.9 << -30.1;
    QTest::newRow("450 stays 450, caught at area 91")
        << QList<double>{450} << 91.0 << 359.9 << 420.0;
    QTest::newRow("450 acts at 90") << QList<double>{450} << 3.0 << 88.5 << 420.0;
    QTest::newRow("720 acts at 0 from below") << QList<double>{720} << 3.0 << 358.0 << 690.0;
}

void tst_RotationHandle::snapsToTheFirstMagnetInReach()
{
    QFETCH(QList<double>, magnets);
    QFETCH(double, area);
    QFETCH(double, target);
    QFETCH(double, diff);

    HandleRig rig(30, -60);
    for (double magnet : magnets)
        rig.handle->addMagnet(magnet);
    rig.handle->setMagnetArea(area);
    // Converts the wanted target into a pointer angle by taking off the 30 the handle is already
    // turned. Target 88.5 means a travel of 58.5, so the pointer goes to -60 + 58.5 = -1.5.
    rig.turnTo(rig.pressAngle + target - 30);

    QCOMPARE(rig.changed.count(), 1);
    QVERIFY2(std::abs(rig.lastDiff() - diff) < 1e-9, qPrintable(QString::number(rig.lastDiff())));
}

void tst_RotationHandle::catchesOnlyStrictlyCloserThanTheArea()
{
    // Exact coordinates: the pivot straight below the grip, the pointer straight right of it,
    // so the target is exactly 90 and both magnets exactly 3 away.
    HandleRig rig;
    // Replaces the pivot computed by the rig, which carries the rounding of a cosine, with whole
    // numbers. The test is about a distance of exactly 3, where one stray bit would decide the
    // outcome.
    rig.handle->setTransformOriginPoint(0, 90);
    rig.pivot = QPointF(200, 290);
    QCOMPARE(rig.press, QPointF(200, 190));
    // The area is left at its default, and neither neighbour of 90 catches, so the free travel of
    // 90 comes through.
    rig.handle->addMagnet(93);
    rig.handle->addMagnet(87);
    rig.mouse.press(rig.press);
    rig.mouse.move(QPointF(300, 290));
    QCOMPARE(rig.lastDiff(), 90.0);

    // A slightly larger area puts both magnets in reach, and 93 was added first. The same pointer
    // position is sent again, so a change of area in the middle of a drag counts from the next
    // move.
    rig.handle->setMagnetArea(3.000001);
    rig.mouse.move(QPointF(300, 290));
    QCOMPARE(rig.lastDiff(), 93.0);
}

void tst_RotationHandle::targetOf360IsTheDirectionOf0()
{
    // Turned by 90, grip straight above the pivot, pointer straight left of it: a travel of
    // exactly 270 onto a target of exactly 360, which the magnet at 0 catches as well as the
    // one at 361; the first listed wins.
    HandleRig rig(90);
    rig.handle->setTransformOriginPoint(100, -10);
    QCOMPARE(rig.press, QPointF(210, 200));
    QCOMPARE(rig.handle->mapToScene(rig.handle->transformOriginPoint()), QPointF(210, 300));
    rig.handle->addMagnet(0);
    rig.handle->addMagnet(361);
    rig.handle->setMagnetArea(1.5);
    rig.mouse.press(rig.press);
    // The pointer is at 180 and the grip at -90 as seen from the pivot, so the travel is 270 and
    // the target 90 + 270 = 360. The magnet at 0 gives 0 - 90 = -90.
    rig.mouse.move(QPointF(110, 300));
    QCOMPARE(rig.lastDiff(), -90.0);

    // The same drag with the magnets added in the opposite order. 361 is 1 away, inside the area
    // of 1.5, and now comes first: 361 - 90 = 271.
    HandleRig later(90);
    later.handle->setTransformOriginPoint(100, -10);
    later.handle->addMagnet(361);
    later.handle->addMagnet(0);
    later.handle->setMagnetArea(1.5);
    later.mouse.press(later.press);
    later.mouse.move(QPointF(110, 300));
    QCOMPARE(later.lastDiff(), 271.0);
}

void tst_RotationHandle::travelJumpsWhenCrossingTheLineLeftOfThePivot()
{
    HandleRig rig(0, 170);
    // Pointer angles run from -180 to 180, so crossing the line left of the pivot gives -170 - 170
    // = -340 instead of +20. The two differ by a full turn, which is why the mapped probe points
    // below agree.
    rig.turnTo(-170);
    QCOMPARE(rig.changed.count(), 1);
    QVERIFY(std::abs(rig.lastDiff() - -340) < 1e-9);
    // The same place on screen as a turn by +20.
    const QTransform turned = QTransform().rotate(rig.lastDiff());
    const QTransform expected = QTransform().rotate(20);
    const QPointF probe(37, -11);
    QVERIFY(QLineF(turned.map(probe), expected.map(probe)).length() < 1e-9);
}

void tst_RotationHandle::pointerOnThePivotCountsAsZeroDegrees()
{
    HandleRig rig(30, -60);
    rig.mouse.press(rig.press);
    // Takes the point through the handle's own mapping rather than from rig.pivot, because a
    // leftover rounding offset would have some arbitrary direction. With no offset the direction
    // counts as 0, and 0 - (-60) = 60.
    rig.mouse.move(rig.handle->mapToScene(rig.handle->transformOriginPoint()));
    QCOMPARE(rig.changed.count(), 1);
    QVERIFY(std::abs(rig.lastDiff() - 60) < 1e-9);
}

void tst_RotationHandle::emitsOncePerHandledMove()
{
    HandleRig rig;
    rig.mouse.press(rig.press);
    for (int i = 1; i <= 7; ++i)
        rig.mouse.move(onCircle(rig.pivot, -90 + 10 * i));
    QCOMPARE(rig.changed.count(), 7);
    // The handle itself never turns, so every move reports the travel from the press point.
    QVERIFY(std::abs(rig.lastDiff() - 70) < 1e-9);
    rig.mouse.release(onCircle(rig.pivot, -20));
    QCOMPARE(rig.changed.count(), 7);
    QCOMPARE(rig.finished.count(), 1);
}

void tst_RotationHandle::ignoresNonFiniteMagnets_data()
{
    addNonFiniteRows("angle");
}

void tst_RotationHandle::ignoresNonFiniteMagnets()
{
    QFETCH(double, angle);
    HandleRig rig(30, -60);
    // Must come before addMagnet(). QTest also fails the test if the announced warning never
    // appears.
    QTest::ignoreMessage(QtWarningMsg, "RotationHandle::addMagnet: ignoring a non-finite angle");
    rig.handle->addMagnet(angle);
    // An area that any stored magnet would catch.
    rig.handle->setMagnetArea(1e9);
    rig.turnTo(rig.pressAngle + 40);
    QVERIFY(std::abs(rig.lastDiff() - 40) < 1e-9);
}

void tst_RotationHandle::foldsHugeNegativeMagnetsAtOnce()
{
    HandleRig rig(30, -60);
    // Subtracting or adding 360 leaves a value this large unchanged, so folding by repeated steps
    // would never end. The test has to return at all as well as give the right angle.
    rig.handle->addMagnet(-1e300);
    rig.handle->addMagnet(-std::numeric_limits<double>::max());
    // Every target lies within 361 of a magnet in [0, 360), so the first one catches.
    rig.handle->setMagnetArea(361);
    rig.turnTo(rig.pressAngle + 40);
    // -1e300 is, as a double, an exact multiple of 360.
    const double magnet = rig.lastDiff() + 30;
    QVERIFY2(std::abs(magnet) < 1e-9, qPrintable(QString::number(magnet, 'g', 17)));
}

void tst_RotationHandle::finishesOnlyAwayFromThePressPoint()
{
    HandleRig rig;
    rig.mouse.press(rig.press);
    rig.mouse.move(onCircle(rig.pivot, -60));
    // Back at the press point within the fuzzy tolerance. The move is still reported, which makes
    // two changes, but the release doesn't count as the end of a turn.
    rig.mouse.move(rig.press + QPointF(1e-14, 0));
    rig.mouse.release(rig.press + QPointF(1e-14, 0));
    QCOMPARE(rig.changed.count(), 2);
    QCOMPARE(rig.finished.count(), 0);

    rig.mouse.press(rig.press);
    // No move came before this release, yet it is 0.5 away from the press point. The finish signal
    // goes by where the button is released, not by earlier moves.
    rig.mouse.release(rig.press + QPointF(0.5, 0));
    QCOMPARE(rig.changed.count(), 2);
    QCOMPARE(rig.finished.count(), 1);
}

void tst_RotationHandle::showsClosedHandWhileDragged()
{
    HandleRig rig;
    QCOMPARE(rig.handle->cursor().shape(), Qt::OpenHandCursor);
    rig.mouse.press(rig.press);
    QCOMPARE(rig.handle->cursor().shape(), Qt::ClosedHandCursor);
    rig.mouse.move(onCircle(rig.pivot, -80));
    QCOMPARE(rig.handle->cursor().shape(), Qt::ClosedHandCursor);
    rig.mouse.release(onCircle(rig.pivot, -80));
    QCOMPARE(rig.handle->cursor().shape(), Qt::OpenHandCursor);
}

void tst_RotationHandle::ignoresOtherButtons_data()
{
    // The button travels as an int and is cast back in the test, so the enum needs no metatype
    // declaration.
    QTest::addColumn<int>("buttonValue");
    QTest::newRow("right") << int(Qt::RightButton);
    QTest::newRow("middle") << int(Qt::MiddleButton);
}

void tst_RotationHandle::ignoresOtherButtons()
{
    QFETCH(int, buttonValue);
    const auto button = Qt::MouseButton(buttonValue);
    HandleRig rig;
    // Left accepted as delivered: the handle grabs, but only a left drag turns.
    QVERIFY(rig.mouse.press(rig.press, button));
    QCOMPARE(rig.scene.mouseGrabberItem(), rig.handle);
    QCOMPARE(rig.handle->cursor().shape(), Qt::OpenHandCursor);
    rig.mouse.move(onCircle(rig.pivot, -40));
    rig.mouse.release(onCircle(rig.pivot, -40), button);
    QCOMPARE(rig.handle->cursor().shape(), Qt::OpenHandCursor);
    QCOMPARE(rig.changed.count(), 0);
    QCOMPARE(rig.finished.count(), 0);

    // Another button's release during a left drag leaves the drag running.
    rig.mouse.press(rig.press);
    rig.mouse.press(rig.press, button);
    rig.mouse.release(rig.press, button);
    QCOMPARE(rig.handle->cursor().shape(), Qt::ClosedHandCursor);
    QCOMPARE(rig.finished.count(), 0);
}

void tst_RotationHandle::ignoresMovesWhileAnotherItemGrabs()
{
    HandleRig rig;
    QGraphicsRectItem *other = rig.scene.addRect(-50, -50, 20, 20);
    // A plain item ignores mouse presses unless it is movable or selectable. Without the flag it
    // would not become the mouse grabber.
    other->setFlag(QGraphicsItem::ItemIsMovable);
    rig.mouse.press(QPointF(-40, -40));
    QCOMPARE(rig.scene.mouseGrabberItem(), other);

    // The scene only routes moves to the grabber; a move sent to the handle itself must be
    // refused too.
    QGraphicsSceneMouseEvent move(QEvent::GraphicsSceneMouseMove);
    // Describes a complete left drag of 50 degrees in both scene and item coordinates, so that the
    // handle has no reason to refuse it other than not being the grabber.
    move.setScenePos(onCircle(rig.pivot, -40));
    move.setPos(rig.handle->mapFromScene(move.scenePos()));
    move.setButtonDownScenePos(Qt::LeftButton, rig.press);
    move.setButtonDownPos(Qt::LeftButton, rig.handle->mapFromScene(rig.press));
    move.setButtons(Qt::LeftButton);
    move.setAccepted(false);
    rig.scene.sendEvent(rig.handle, &move);
    QVERIFY(!move.isAccepted());

    rig.mouse.release(QPointF(-40, -40));
    QCOMPARE(rig.changed.count(), 0);
    QCOMPARE(rig.finished.count(), 0);
}

void tst_RotationHandle::paintsTheRotationKnob()
{
    const QRectF rect(-10, -20, 20, 20);
    const auto render = [&](const std::function<void(QPainter *)> &draw) {
        QImage image(40, 40, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        draw(&painter);
        return image;
    };

    // Declared before the scene so that it outlives the handle, which is given a pointer to it and
    // is deleted with the scene.
    RecordingStyling styling;
    styling.handleSizeValue = 8;
    QGraphicsScene scene;
    auto *handle = new RotationHandle(rect);
    scene.addItem(handle);
    // Rendered before a styling object is set. It serves as the reference that shows, at the end,
    // that the painting left marks at all.
    const QImage blank = render(
        [&](QPainter *p) { scene.render(p, QRectF(0, 0, 40, 40), QRectF(-20, -30, 40, 40)); });
    handle->setStylingObject(&styling);
    const QImage painted = render(
        [&](QPainter *p) { scene.render(p, QRectF(0, 0, 40, 40), QRectF(-20, -30, 40, 40)); });
    const QStringList handleLog = styling.log;

    styling.log.clear();
    const QImage direct = render([&](QPainter *p) {
        // Matches the mapping used for the scene, where the corner (-20, -30) of an equally large
        // area lands on (0, 0). Without it the two images could not be compared pixel by pixel.
        p->translate(20, 30);
        DrawUtils::paintRotationHandle(p, rect, &styling, false);
    });

    QCOMPARE(handleLog, styling.log);
    QVERIFY(!handleLog.isEmpty());
    QCOMPARE(painted, direct);
    QVERIFY(painted != blank);
}

QTEST_MAIN(tst_RotationHandle)
#include "tst_rotationhandle.moc"
