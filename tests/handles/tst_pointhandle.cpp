// SPDX-License-Identifier: MIT
#include <gvdecor/handles/PointHandle.h>

#include "SceneMouse.h"
#include "TestItems.h"

#include <QCursor>
#include <QGraphicsScene>
#include <QSignalSpy>
#include <QTest>

// Drives a PointHandle with simulated mouse events in a real QGraphicsScene and checks its
// position, its two signals and its cursor. The drag tests build a fresh HandleScene, so no state
// passes between rows. They press at a scene point, move, release, then compare the handle's
// pos(), which is in parent coordinates, with the counts held by the two spies. The _data slots
// fill the table for the slot of the same name, and the column names there must match the names
// fetched in the test.
Q_DECLARE_METATYPE(Qt::MouseButton)

namespace {

// A handle under a translated parent, so that parent and scene coordinates differ.
struct HandleScene
{
    // Connects the spies before the handle is placed. The setPos() below must not show up in the
    // counts, and newBoundsTakeEffectAtTheNextStep() checks that with a count of 0.
    HandleScene()
        : parent(QRectF(0, 0, 10, 10))
        , handle(QRectF(-10, -10, 20, 20), &parent)
        , mouse(&scene)
        , moved(&handle, &PointHandle::positionChanged)
        , finished(&handle, &PointHandle::moveFinished)
    {
        scene.addItem(&parent);
        // With the parent at (200, 100) and the handle at (50, 25), the handle's origin lies at
        // (250, 125) in the scene. Code that mixes up the two coordinate systems is off by (200,
        // 100).
        parent.setPos(200, 100);
        handle.setPos(50, 25);
    }
    // The items are members, not heap objects. Taking the parent out of the scene hands the whole
    // tree back before the members are destroyed in reverse order, the handle ahead of its parent.
    ~HandleScene() { scene.removeItem(&parent); }

    // The scene position of a point given in the handle's parent's coordinates.
    QPointF scenePos(const QPointF &parentPos) const { return parent.mapToScene(parentPos); }
    // The scene position of the handle's origin.
    QPointF origin() const { return handle.mapToScene(QPointF()); }
    Qt::CursorShape cursor() const { return handle.cursor().shape(); }

    // The declaration order is also the construction order: the mouse needs the scene, the handle
    // needs its parent and the spies need the handle. Keep it when adding members.
    QGraphicsScene scene;
    PlainObject parent;
    PointHandle handle;
    SceneMouse mouse;
    QSignalSpy moved;
    QSignalSpy finished;
};

} // namespace

class tst_PointHandle : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void startsFreeAndNotSelectableOrMovable();
    void keepsTheGrabOffset_data();
    void keepsTheGrabOffset();
    void holdsThePositionInsideTheBounds_data();
    void holdsThePositionInsideTheBounds();
    void stepsTheBoundsStopEmitNothing();
    void newBoundsTakeEffectAtTheNextStep();
    void finishesOnlyAwayFromThePressPoint_data();
    void finishesOnlyAwayFromThePressPoint();
    void comparesPositionsFuzzily_data();
    void comparesPositionsFuzzily();
    void ignoresOtherButtons_data();
    void ignoresOtherButtons();
};

void tst_PointHandle::startsFreeAndNotSelectableOrMovable()
{
    const PointHandle handle;
    QCOMPARE(handle.metaObject()->className(), "PointHandle");
    QCOMPARE(handle.metaObject()->superClass(), &AbstractHandle::staticMetaObject);
    // indexOfSignal() counts inherited methods too, so subtracting methodOffset() leaves the index
    // among the methods PointHandle itself declares. The checks fail if the two signals swap
    // places or move into the base class.
    QCOMPARE(handle.metaObject()->indexOfSignal("positionChanged()")
                 - handle.metaObject()->methodOffset(),
             0);
    QCOMPARE(handle.metaObject()->indexOfSignal("moveFinished()")
                 - handle.metaObject()->methodOffset(),
             1);
    QCOMPARE(handle.boundingRect(), QRectF(0, 0, 20, 20));
    // Null bounds are the starting state and mean no limit, as the row "null bounds leave it free"
    // shows for a drag.
    QVERIFY(handle.bounds().isNull());
    QVERIFY(!(handle.flags() & QGraphicsItem::ItemIsSelectable));
    QVERIFY(!(handle.flags() & QGraphicsItem::ItemIsMovable));
    QCOMPARE(handle.cursor().shape(), Qt::OpenHandCursor);
}

void tst_PointHandle::keepsTheGrabOffset_data()
{
    QTest::addColumn<QTransform>("parentTransform");
    QTest::addColumn<QTransform>("handleTransform");
    QTest::addColumn<QPointF>("grab");

    // The grab points are off the handle's origin but inside its rectangle, which reaches from -10
    // to 10 on both axes. A handle that jumped its origin to the pointer would therefore miss by a
    // visible distance.
    QTest::newRow("plain") << QTransform() << QTransform() << QPointF(6, -4);
    QTest::newRow("handle scaled by 2")
        << QTransform() << QTransform::fromScale(2, 2) << QPointF(-7, 3);
    QTest::newRow("parent rotated 30 and scaled")
        << QTransform().rotate(30).scale(1.5, 1.5) << QTransform() << QPointF(4, 8);
    // The two rotations cancel out for the handle's own shape, yet a scene offset still has to be
    // turned back through the parent before it can be added to pos().
    QTest::newRow("both turned") << QTransform().rotate(-60) << QTransform().rotate(60).scale(3, 3)
                                 << QPointF(-2, -9);
}

void tst_PointHandle::keepsTheGrabOffset()
{
    QFETCH(QTransform, parentTransform);
    QFETCH(QTransform, handleTransform);
    QFETCH(QPointF, grab);

    HandleScene s;
    s.parent.setTransform(parentTransform);
    s.handle.setTransform(handleTransform);
    // Where the grabbed spot of the handle is in the scene, worked out from pos() and the
    // transforms alone: asking the handle to map would refresh caches the scene relies on.
    const auto grabbedSpot = [&] {
        // Works for a transform about the handle's origin. In the row scaled by 2, grab (-7, 3)
        // becomes (-14, 6); with pos (50, 25) that is (36, 31) in the parent and (236, 131) in the
        // scene.
        return s.parent.mapToScene(s.handle.pos() + handleTransform.map(grab));
    };
    // Offsets count from the press point, not from the previous step. The last one is small but
    // not zero, so each drag ends away from its press point and leaves the handle slightly
    // displaced for the next.
    const QList<QPointF> offsets = {QPointF(30, 12), QPointF(-45, 70), QPointF(0.5, -0.25)};

    // Two drags in a row, the second one starting where the first left the handle.
    for (int drag = 0; drag < 2; ++drag) {
        const QPointF press = grabbedSpot();
        QVERIFY(s.mouse.press(press));
        QCOMPARE(s.cursor(), Qt::ClosedHandCursor);
        for (const QPointF &offset : offsets) {
            const QPointF pointer = press + offset;
            s.mouse.move(pointer);
            const QPointF grabbed = grabbedSpot();
            // Compares a distance against an absolute limit, because the rotated rows go through
            // sines and cosines and can't match to the last bit.
            QVERIFY2(QLineF(grabbed, pointer).length() < 1e-9,
                     qPrintable(QStringLiteral("drag %1: grabbed spot at %2,%3, pointer at %4,%5")
                                    .arg(drag + 1)
                                    .arg(grabbed.x())
                                    .arg(grabbed.y())
                                    .arg(pointer.x())
                                    .arg(pointer.y())));
        }
        s.mouse.release(press + offsets.last());
        QCOMPARE(s.cursor(), Qt::OpenHandCursor);
    }
    // Two drags of three steps give 6 position changes. The releases add none, since the last step
    // already put the handle there.
    QCOMPARE(s.moved.count(), 2 * offsets.size());
    QCOMPARE(s.finished.count(), 2);
}

void tst_PointHandle::holdsThePositionInsideTheBounds_data()
{
    QTest::addColumn<QRectF>("bounds");
    QTest::addColumn<QPointF>("start");
    QTest::addColumn<QPointF>("pointer"); // where the handle's origin is dragged to
    QTest::addColumn<QPointF>("expected");
    QTest::addColumn<bool>("emits");

    // The bounds limit the handle's pos() in parent coordinates, not its outline, and the edges
    // belong to the allowed range: x may be 0 to 100 and y 0 to 50. The axes are held separately,
    // so (-30, 20) becomes (0, 20).
    const QRectF box(0, 0, 100, 50);
    const QPointF mid(50, 25);
    QTest::newRow("inside") << box << mid << QPointF(70, 10) << QPointF(70, 10) << true;
    QTest::newRow("past the left edge") << box << mid << QPointF(-30, 20) << QPointF(0, 20) << true;
    QTest::newRow("past the right edge")
        << box << mid << QPointF(130, 40) << QPointF(100, 40) << true;
    QTest::newRow("past the top edge") << box << mid << QPointF(10, -5) << QPointF(10, 0) << true;
    QTest::newRow("past the bottom edge")
        << box << mid << QPointF(90, 80) << QPointF(90, 50) << true;
    QTest::newRow("past the top left corner")
        << box << mid << QPointF(-20, -20) << QPointF(0, 0) << true;
    QTest::newRow("past the top right corner")
        << box << mid << QPointF(120, -1) << QPointF(100, 0) << true;
    QTest::newRow("past the bottom right corner")
        << box << mid << QPointF(300, 300) << QPointF(100, 50) << true;
    QTest::newRow("past the bottom left corner")
        << box << mid << QPointF(-1, 51) << QPointF(0, 50) << true;
    QTest::newRow("onto the corner exactly")
        << box << mid << QPointF(100, 50) << QPointF(100, 50) << true;
    // The start is already where the held position ends up: (140, 25) is cut to (100, 25). Nothing
    // changes, so no signal is expected, unlike the row that also moves along the edge.
    QTest::newRow("at the edge pushed further out")
        << box << QPointF(100, 25) << QPointF(140, 25) << QPointF(100, 25) << false;
    QTest::newRow("in the corner pushed further out")
        << box << QPointF(0, 0) << QPointF(-40, -30) << QPointF(0, 0) << false;
    QTest::newRow("at the edge pushed out and along")
        << box << QPointF(100, 25) << QPointF(140, 35) << QPointF(100, 35) << true;
    QTest::newRow("null bounds leave it free")
        << QRectF() << mid << QPointF(-500, 900) << QPointF(-500, 900) << true;
    // Width 0 with height 50 is not a null rectangle, so it does limit the handle: x is fixed at
    // 30 while y can still run from 0 to 50.
    QTest::newRow("width 0 pins x to the left edge")
        << QRectF(30, 0, 0, 50) << QPointF(30, 10) << QPointF(80, 40) << QPointF(30, 40) << true;
    QTest::newRow("width 0 still holds y")
        << QRectF(30, 0, 0, 50) << QPointF(30, 10) << QPointF(-80, 90) << QPointF(30, 50) << true;
    QTest::newRow("height 0 pins y to the top edge")
        << QRectF(0, 20, 100, 0) << QPointF(10, 20) << QPointF(40, -70) << QPointF(40, 20) << true;
    // Left is 100 and right is 0 here, so no x satisfies both. Left and top must win: 20 cut to at
    // most 0 and then raised to at least 100 gives 100. Applying the two limits the other way
    // round would give 0.
    QTest::newRow("inverted rectangle pins to left and top")
        << QRectF(100, 50, -100, -50) << mid << QPointF(20, 10) << QPointF(100, 50) << true;
    QTest::newRow("inverted width pins x only")
        << QRectF(100, 0, -100, 50) << mid << QPointF(20, 10) << QPointF(100, 10) << true;
}

void tst_PointHandle::holdsThePositionInsideTheBounds()
{
    QFETCH(QRectF, bounds);
    QFETCH(QPointF, start);
    QFETCH(QPointF, pointer);
    QFETCH(QPointF, expected);
    QFETCH(bool, emits);

    HandleScene s;
    s.handle.setPos(start);
    s.handle.setBounds(bounds);
    QCOMPARE(s.handle.bounds(), bounds);

    // Pressing exactly on the origin makes the grab offset zero, so the pointer's parent
    // coordinates are the position the handle would take without bounds.
    s.mouse.press(s.origin());
    s.mouse.move(s.scenePos(pointer));
    QCOMPARE(s.handle.pos(), expected);
    QCOMPARE(s.moved.count(), emits ? 1 : 0);
    s.mouse.release(s.scenePos(pointer));
    // The pointer moved, whether or not the handle could follow.
    QCOMPARE(s.finished.count(), 1);
}

void tst_PointHandle::stepsTheBoundsStopEmitNothing()
{
    HandleScene s;
    s.handle.setBounds(QRectF(0, 0, 100, 50));
    const QPointF press = s.origin();

    s.mouse.press(press);
    s.mouse.move(s.scenePos(QPointF(100, 40)));
    QCOMPARE(s.moved.count(), 1);
    // These pointers are at or beyond the right edge, so the held position stays (100, 40) and the
    // signal count must stay at 1.
    for (qreal x : {110.0, 150.0, 101.0, 100.0})
        s.mouse.move(s.scenePos(QPointF(x, 40)));
    QCOMPARE(s.handle.pos(), QPointF(100, 40));
    QCOMPARE(s.moved.count(), 1);
    // One unit back inside moves the handle at once. The position comes from the pointer, so the
    // overshoot to 150 does not have to be undone first.
    s.mouse.move(s.scenePos(QPointF(99, 40)));
    QCOMPARE(s.moved.count(), 2);
    s.mouse.release(s.scenePos(QPointF(99, 40)));
    QCOMPARE(s.finished.count(), 1);
}

void tst_PointHandle::newBoundsTakeEffectAtTheNextStep()
{
    HandleScene s;
    // The handle at (50, 25) is far outside the new rectangle, yet setting bounds neither moves it
    // nor emits. The next drag step does both.
    s.handle.setBounds(QRectF(200, 300, 10, 10));
    QCOMPARE(s.handle.pos(), QPointF(50, 25));
    QCOMPARE(s.moved.count(), 0);

    // A step that keeps the pointer where it was pressed still holds the handle in its bounds.
    const QPointF press = s.origin();
    s.mouse.press(press);
    s.mouse.move(press);
    QCOMPARE(s.handle.pos(), QPointF(200, 300));
    QCOMPARE(s.moved.count(), 1);
    s.mouse.release(press);
    // The handle travelled to (200, 300), but the pointer was released where it was pressed. The
    // finish signal depends on the pointer's travel, not the handle's.
    QCOMPARE(s.finished.count(), 0);
}

void tst_PointHandle::finishesOnlyAwayFromThePressPoint_data()
{
    QTest::addColumn<QList<QPointF>>("steps"); // pointer offsets from the press point
    QTest::addColumn<int>("positionChanges");
    QTest::addColumn<bool>("finishes");

    QTest::newRow("click") << QList<QPointF>() << 0 << false;
    QTest::newRow("first step at the press point") << QList<QPointF>{{0, 0}} << 0 << false;
    // The press point is (253, 127) in the scene. Qt's fuzzy comparison allows about 1e-12 of the
    // value, here roughly 2.5e-10 and 1.3e-10, so 1e-11 counts as no travel while 1e-6 below does.
    QTest::newRow("within the fuzzy tolerance") << QList<QPointF>{{1e-11, -1e-11}} << 0 << false;
    // Three steps change the position three times, the last one back to the start. The release is
    // then at the press point, so the drag does not count as finished.
    QTest::newRow("there and back") << QList<QPointF>{{20, 5}, {40, 10}, {0, 0}} << 3 << false;
    QTest::newRow("one step away") << QList<QPointF>{{0, 1}} << 1 << true;
    QTest::newRow("just past the fuzzy tolerance") << QList<QPointF>{{1e-6, 0}} << 1 << true;
}

void tst_PointHandle::finishesOnlyAwayFromThePressPoint()
{
    QFETCH(QList<QPointF>, steps);
    QFETCH(int, positionChanges);
    QFETCH(bool, finishes);

    HandleScene s;
    const QPointF press = s.origin() + QPointF(3, 2);
    QPointF pointer = press;
    QVERIFY(s.mouse.press(press));
    QCOMPARE(s.cursor(), Qt::ClosedHandCursor);
    for (const QPointF &offset : steps) {
        pointer = press + offset;
        s.mouse.move(pointer);
    }
    QCOMPARE(s.moved.count(), positionChanges);
    s.mouse.release(pointer);
    QCOMPARE(s.cursor(), Qt::OpenHandCursor);
    QCOMPARE(s.finished.count(), finishes ? 1 : 0);
    // Repeats the count from before the release to show that the release itself reports no
    // position change.
    QCOMPARE(s.moved.count(), positionChanges);
}

void tst_PointHandle::comparesPositionsFuzzily_data()
{
    QTest::addColumn<QPointF>("start");
    QTest::addColumn<QPointF>("step");
    QTest::addColumn<bool>("changes");
    QTest::addColumn<bool>("finishes");

    // The pointer is at 250 or more in the scene, where 1e-11 is well within the relative
    // tolerance; a handle coordinate of exactly 0 is compared against 1e-12 instead.
    QTest::newRow("relative tolerance")
        << QPointF(50, 25) << QPointF(1e-11, -1e-11) << false << false;
    QTest::newRow("from 0, within 1e-12") << QPointF(0, 0) << QPointF(5e-13, 0) << false << false;
    // The one row where the signals disagree. The handle's y goes from exactly 0 to 1e-11, past
    // the 1e-12 limit, while the pointer's y is near 100, where the tolerance is about 1e-10.
    QTest::newRow("from 0, past 1e-12") << QPointF(0, 0) << QPointF(0, 1e-11) << true << false;
    QTest::newRow("past the relative tolerance")
        << QPointF(50, 25) << QPointF(1e-6, 0) << true << true;
}

void tst_PointHandle::comparesPositionsFuzzily()
{
    QFETCH(QPointF, start);
    QFETCH(QPointF, step);
    QFETCH(bool, changes);
    QFETCH(bool, finishes);

    HandleScene s;
    s.handle.setPos(start);
    const QPointF press = s.scenePos(start);
    s.mouse.press(press);
    s.mouse.move(press + step);
    QCOMPARE(s.moved.count(), changes ? 1 : 0);
    s.mouse.release(press + step);
    QCOMPARE(s.finished.count(), finishes ? 1 : 0);
}

void tst_PointHandle::ignoresOtherButtons_data()
{
    QTest::addColumn<Qt::MouseButton>("button");
    QTest::newRow("right") << Qt::RightButton;
    QTest::newRow("middle") << Qt::MiddleButton;
}

void tst_PointHandle::ignoresOtherButtons()
{
    QFETCH(Qt::MouseButton, button);

    HandleScene s;
    // A left drag first, so that the scene holds a left button-down position from before.
    s.mouse.drag(s.origin(), s.scenePos(QPointF(80, 40)), 2);
    // Drops what the left drag recorded, so that the final zero counts speak for the other button
    // alone.
    s.moved.clear();
    s.finished.clear();
    const QPointF before = s.handle.pos();

    const QPointF press = s.origin();
    s.mouse.press(press, button);
    QCOMPARE(s.cursor(), Qt::OpenHandCursor);
    // A handle that looked at the remembered left press position without checking which button is
    // down would jump here.
    s.mouse.move(press + QPointF(35, -20));
    s.mouse.move(press + QPointF(60, 15));
    QCOMPARE(s.handle.pos(), before);
    s.mouse.release(press + QPointF(60, 15), button);
    QCOMPARE(s.cursor(), Qt::OpenHandCursor);
    QCOMPARE(s.moved.count(), 0);
    QCOMPARE(s.finished.count(), 0);
}

QTEST_MAIN(tst_PointHandle)
#include "tst_pointhandle.moc"
