// SPDX-License-Identifier: MIT
#include <gvdecor/handles/ScaleHandle.h>

#include "ScaleTesting.h"
#include "SceneMouse.h"

#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QGraphicsSceneMouseEvent>
#include <QSignalSpy>
#include <QTest>

#include <cmath>

#include <memory>
#include <utility>

namespace {

// One handle under a turned and scaled parent, placed and anchored in the parent's coordinates
// the way a tool does it. The handle has a transform of its own, as the decoration gives it.
struct HandleFixture
{
    // `turned` rotates the parent and the handle; without it every mapping is exact in binary,
    // so that a pointer can land exactly on the anchor.
    HandleFixture(Qt::WindowFrameSection section, const QPointF &pos, const QPointF &anchor,
                  bool turned = true)
    {
        // The parent maps (x, y) to the scene as (40 + 2x, 20 + 2y) when not turned, so the handle
        // spot (100, 50) stands at (240, 120). The offset, the scale and the turn make the
        // scene's, the parent's and the handle's coordinates all differ, so a value reported in
        // the wrong one shows up as a wrong number.
        parent = new QGraphicsRectItem(QRectF(-300, -300, 600, 600));
        parent->setPos(40, 20);
        parent->setTransform(QTransform().rotate(turned ? 30 : 0).scale(2, 2));
        scene.addItem(parent);
        handle = new ScaleHandle(section, QRectF(-10, -10, 20, 20), parent);
        // The scale of 0.5 undoes the parent's 2, which leaves the handle at its own size in the
        // scene, and the turned handle stands at 30 - 15 = 15 degrees there.
        handle->setTransform(QTransform().rotate(turned ? -15 : 0).scale(0.5, 0.5));
        handle->setPos(pos);
        // This has to come after setTransform() and setPos(), because mapFromParent() goes through
        // both. Not turned, with the handle at (100, 50) and the anchor at (0, 0), the origin
        // point becomes (-200, -100). It does not shift the handle, since Qt uses the point only
        // for rotation() and scale(), which keep their defaults here.
        handle->setTransformOriginPoint(handle->mapFromParent(anchor));
    }

    QPointF toScene(const QPointF &parentPos) const { return parent->mapToScene(parentPos); }
    QPointF centre() const { return sceneCentre(handle); }

    // Owns the parent item and, through it, the handle, so the two pointers below need no delete.
    // It is declared before `mouse`, which takes its address, and is destroyed after it.
    QGraphicsScene scene;
    QGraphicsRectItem *parent = nullptr;
    ScaleHandle *handle = nullptr;
    SceneMouse mouse{&scene};
};

// A move event for QGraphicsScene::sendEvent, filled in as the scene fills it for a grabber.
std::unique_ptr<QGraphicsSceneMouseEvent>
moveEventFor(const QGraphicsItem *item, const QPointF &pressScene, const QPointF &scenePos)
{
    auto event = std::make_unique<QGraphicsSceneMouseEvent>(QEvent::GraphicsSceneMouseMove);
    event->setScenePos(scenePos);
    // An item event carries its position in the receiver's coordinates as well as in the scene's.
    // sendEvent() delivers the event as it is, so both have to be filled in here and have to
    // agree.
    event->setPos(item->mapFromScene(scenePos));
    event->setButtonDownScenePos(Qt::LeftButton, pressScene);
    event->setButtonDownPos(Qt::LeftButton, item->mapFromScene(pressScene));
    event->setButtons(Qt::LeftButton);
    // A new event starts out accepted. Clearing the flag lets the caller read from isAccepted()
    // afterwards whether the handle took the move.
    event->setAccepted(false);
    return event;
}

// The handle's section and flag, and where it and its anchor stand in the parent's coordinates.
void addHandleColumns()
{
    // Rows are filled in column order, so a caller adds its own columns after these four and
    // writes section, flag, position and anchor first.
    QTest::addColumn<Qt::WindowFrameSection>("section");
    QTest::addColumn<bool>("keepAspect");
    QTest::addColumn<QPointF>("pos");
    QTest::addColumn<QPointF>("anchor");
}

// Reads the second argument of a recorded scaleChanged; the first one is the anchor.
QSizeF factorOf(const QList<QVariant> &emission)
{
    return emission.at(1).toSizeF();
}

} // namespace

// QtTest finds the private slots through the meta-object and runs a test once for each row of the
// _data slot of the same name. The class has no data members: each test builds its own items, so
// nothing carries over from one test or row to the next.
class tst_ScaleHandle : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void isBoundToItsSection_data();
    void isBoundToItsSection();
    void reportsFactorsAboutItsAnchor_data();
    void reportsFactorsAboutItsAnchor();
    void dropsMovesThatWouldCollapseOrFlip_data();
    void dropsMovesThatWouldCollapseOrFlip();
    void finishesOnlyAfterTravel_data();
    void finishesOnlyAfterTravel();
    void actsOnTheLeftButtonOnly();
    void ignoresMovesWhileAnotherItemGrabs();
    void keepAspectChangeAppliesFromTheNextMove();
};

void tst_ScaleHandle::isBoundToItsSection_data()
{
    QTest::addColumn<Qt::WindowFrameSection>("section");
    QTest::newRow("left") << Qt::LeftSection;
    QTest::newRow("top left") << Qt::TopLeftSection;
    QTest::newRow("top") << Qt::TopSection;
    QTest::newRow("top right") << Qt::TopRightSection;
    QTest::newRow("right") << Qt::RightSection;
    QTest::newRow("bottom right") << Qt::BottomRightSection;
    QTest::newRow("bottom") << Qt::BottomSection;
    QTest::newRow("bottom left") << Qt::BottomLeftSection;
}

void tst_ScaleHandle::isBoundToItsSection()
{
    QFETCH(Qt::WindowFrameSection, section);
    QGraphicsRectItem parent;
    // Declared after its parent, so it is destroyed first and detaches itself. The other way
    // round, the parent would delete a child that lives on the stack.
    ScaleHandle handle(section, QRectF(-10, -10, 20, 20), &parent);
    QCOMPARE(handle.section(), section);
    QCOMPARE(handle.isKeepingAspect(), false);
    QCOMPARE(handle.boundingRect(), QRectF(-10, -10, 20, 20));
    QCOMPARE(handle.parentItem(), &parent);
    QCOMPARE(handle.cursor().shape(), Qt::OpenHandCursor);
    handle.setKeepAspectRatio(true);
    QCOMPARE(handle.isKeepingAspect(), true);
    QCOMPARE(handle.section(), section);
}

// The expected factor on each axis is the pointer's offset from the anchor divided by the handle's
// offset from it. In the first row that is 150 / 100 = 1.5 and 60 / 50 = 1.2.
void tst_ScaleHandle::reportsFactorsAboutItsAnchor_data()
{
    addHandleColumns();
    QTest::addColumn<QPointF>("pointer");
    QTest::addColumn<QSizeF>("factor");

    QTest::newRow("bottom right corner") << Qt::BottomRightSection << false << QPointF(100, 50)
                                         << QPointF(0, 0) << QPointF(150, 60) << QSizeF(1.5, 1.2);
    // Both offsets are negative here and the factors still come out positive: (-100 - 100) / (0 -
    // 100) = 2 and (25 - 50) / (0 - 50) = 0.5.
    QTest::newRow("top left corner") << Qt::TopLeftSection << false << QPointF(0, 0)
                                     << QPointF(100, 50) << QPointF(-100, 25) << QSizeF(2, 0.5);
    // The handle and its anchor share y = 25, so the vertical offset is 0 and cannot be divided
    // by. The pointer's y of 80 must have no effect.
    QTest::newRow("right side, other axis stays 1")
        << Qt::RightSection << false << QPointF(100, 25) << QPointF(0, 25) << QPointF(150, 80)
        << QSizeF(1.5, 1);
    // The same on the other axis: (-50 - 50) / (0 - 50) = 2, while the pointer's x of 10 is
    // ignored.
    QTest::newRow("top side, other axis stays 1")
        << Qt::TopSection << false << QPointF(50, 0) << QPointF(50, 50) << QPointF(10, -50)
        << QSizeF(1, 2);
    // The projection of the pointer's offset on the grabbed spot's offset from the anchor.
    QTest::newRow("keep aspect corner") << Qt::BottomRightSection << true << QPointF(100, 50)
                                        << QPointF(0, 0) << QPointF(150, 50) << QSizeF(1.4, 1.4);
    // The corner above gives (150 * 100 + 50 * 50) / (100 * 100 + 50 * 50) = 17500 / 12500 = 1.4.
    // For this side the grabbed offset is (100, 0), so the pointer's vertical part drops out and
    // 15000 / 10000 = 1.5 goes to both axes.
    QTest::newRow("keep aspect side") << Qt::RightSection << true << QPointF(100, 25)
                                      << QPointF(0, 25) << QPointF(150, 0) << QSizeF(1.5, 1.5);
    // The grabbed offset is (0, -50) and the pointer's is (-50, -25), which gives 1250 / 2500 =
    // 0.5.
    QTest::newRow("keep aspect top side") << Qt::TopSection << true << QPointF(50, 0)
                                          << QPointF(50, 50) << QPointF(0, 25) << QSizeF(0.5, 0.5);
}

void tst_ScaleHandle::reportsFactorsAboutItsAnchor()
{
    QFETCH(Qt::WindowFrameSection, section);
    QFETCH(bool, keepAspect);
    QFETCH(QPointF, pos);
    QFETCH(QPointF, anchor);
    QFETCH(QPointF, pointer);
    QFETCH(QSizeF, factor);

    HandleFixture f(section, pos, anchor);
    f.handle->setKeepAspectRatio(keepAspect);
    QSignalSpy changed(f.handle, &ScaleHandle::scaleChanged);
    QSignalSpy finished(f.handle, &ScaleHandle::scalingFinished);

    // The handle's rectangle is centred on its own origin, so a press at the centre grabs exactly
    // the spot `pos` and the factors need no correction for where the handle was held.
    QVERIFY(f.mouse.press(f.centre()));
    QCOMPARE(f.scene.mouseGrabberItem(), f.handle);
    QCOMPARE(f.handle->cursor().shape(), Qt::ClosedHandCursor);
    f.mouse.move(f.toScene(pointer));
    QCOMPARE(changed.count(), 1);
    // The anchor travels in the parent's coordinates, not the handle's own.
    COMPARE_POINT(changed.at(0).at(0).toPointF(), anchor, 1e-9);
    // The turned fixture goes through sines and cosines, so the factors are compared with a
    // tolerance and not for equality.
    COMPARE_SIZE(factorOf(changed.at(0)), factor, 1e-9);
    QCOMPARE(finished.count(), 0);

    // Nothing re-places the handle here, so a second move is measured from the same spot.
    f.mouse.move(f.toScene(pointer));
    // A second move to the same place is reported again, and with the same factor: factors are
    // measured from the press and do not build up from move to move.
    QCOMPARE(changed.count(), 2);
    COMPARE_SIZE(factorOf(changed.at(1)), factor, 1e-9);

    f.mouse.release(f.toScene(pointer));
    QCOMPARE(finished.count(), 1);
    QCOMPARE(f.handle->cursor().shape(), Qt::OpenHandCursor);
    QCOMPARE(f.handle->section(), section);
}

// Each pointer here gives a factor that is zero, negative or undefined on at least one axis that
// the section scales. Such a move must emit nothing, and the drag must survive it.
void tst_ScaleHandle::dropsMovesThatWouldCollapseOrFlip_data()
{
    addHandleColumns();
    QTest::addColumn<QPointF>("badPointer");

    const QPointF corner(100, 50);
    const QPointF origin(0, 0);
    QTest::newRow("corner onto the anchor")
        << Qt::BottomRightSection << false << corner << origin << origin;
    // The factors would be 0 and 60 / 50 = 1.2; one collapsed axis is enough to drop the move.
    QTest::newRow("corner onto the anchor's x")
        << Qt::BottomRightSection << false << corner << origin << QPointF(0, 60);
    QTest::newRow("corner past the anchor")
        << Qt::BottomRightSection << false << corner << origin << QPointF(-10, -5);
    // The factors would be 0.5 and -5 / 50 = -0.1, so a flip on one axis drops the other axis too.
    QTest::newRow("corner past the anchor on one axis")
        << Qt::BottomRightSection << false << corner << origin << QPointF(50, -5);
    // Only x counts for this side, and its factor is 0 / 100 = 0.
    QTest::newRow("side onto the anchor")
        << Qt::RightSection << false << QPointF(100, 25) << QPointF(0, 25) << QPointF(0, 80);
    QTest::newRow("side past the anchor")
        << Qt::RightSection << false << QPointF(100, 25) << QPointF(0, 25) << QPointF(-30, 25);
    // The projection is (-50 * 100 + 100 * 50) / 12500 = 0, although the pointer is far from the
    // anchor.
    QTest::newRow("keep aspect, square to the grabbed offset")
        << Qt::BottomRightSection << true << corner << origin << QPointF(-50, 100);
    // The grabbed offset is (0, 50) and the pointer's is (0, -10), so the factor would be -500 /
    // 2500 = -0.2.
    QTest::newRow("keep aspect side past the anchor")
        << Qt::BottomSection << true << QPointF(50, 50) << QPointF(50, 0) << QPointF(50, -10);
    // The grabbed offset itself is zero, so there is nothing to divide by for any pointer.
    QTest::newRow("anchor on the handle")
        << Qt::BottomRightSection << false << corner << corner << QPointF(150, 60);
}

void tst_ScaleHandle::dropsMovesThatWouldCollapseOrFlip()
{
    QFETCH(Qt::WindowFrameSection, section);
    QFETCH(bool, keepAspect);
    QFETCH(QPointF, pos);
    QFETCH(QPointF, anchor);
    QFETCH(QPointF, badPointer);

    // Not turned, so that the zero factors come out as exact zeros. With the 30 degree turn,
    // rounding could leave a tiny positive factor, which would rightly be reported.
    HandleFixture f(section, pos, anchor, false);
    f.handle->setKeepAspectRatio(keepAspect);
    QSignalSpy changed(f.handle, &ScaleHandle::scaleChanged);

    f.mouse.press(f.centre());
    f.mouse.move(f.toScene(badPointer));
    QCOMPARE(changed.count(), 0);

    // The drag goes on: a later sound move is reported again, unless nothing can be measured.
    f.mouse.move(f.toScene(pos + (pos - anchor) * 0.25));
    // The good pointer lies at 1.25 times the grabbed offset, for the corner at (125, 62.5), so it
    // gives a factor of 1.25. With the anchor on the handle it is the same point as the handle and
    // still gives nothing.
    QCOMPARE(changed.count(), pos == anchor ? 0 : 1);
    for (const QList<QVariant> &emission : std::as_const(changed)) {
        const QSizeF factor = factorOf(emission);
        // A NaN fails this comparison, but infinity passes it, which is why the next check is
        // needed as well.
        QVERIFY(factor.width() > 0 && factor.height() > 0);
        QVERIFY(std::isfinite(factor.width()) && std::isfinite(factor.height()));
    }
    f.mouse.release(f.toScene(badPointer));
}

// Offsets are in scene coordinates, counted from the press point. What decides is where the
// release lies relative to the press: the second row moves and does not finish, the last one
// finishes without any move.
void tst_ScaleHandle::finishesOnlyAfterTravel_data()
{
    QTest::addColumn<QList<QPointF>>("moves");
    QTest::addColumn<QPointF>("releaseOffset");
    QTest::addColumn<int>("finishes");

    QTest::newRow("click without travel") << QList<QPointF>() << QPointF(0, 0) << 0;
    QTest::newRow("out and back to the press point")
        << QList<QPointF>{{20, 10}, {0, 0}} << QPointF(0, 0) << 0;
    QTest::newRow("released away from the press point")
        << QList<QPointF>{{20, 10}} << QPointF(20, 10) << 1;
    QTest::newRow("released away without a move") << QList<QPointF>() << QPointF(3, 0) << 1;
}

void tst_ScaleHandle::finishesOnlyAfterTravel()
{
    QFETCH(QList<QPointF>, moves);
    QFETCH(QPointF, releaseOffset);
    QFETCH(int, finishes);

    HandleFixture f(Qt::BottomRightSection, QPointF(100, 50), QPointF(0, 0));
    QSignalSpy finished(f.handle, &ScaleHandle::scalingFinished);
    const QPointF start = f.centre();
    f.mouse.press(start);
    QCOMPARE(f.handle->cursor().shape(), Qt::ClosedHandCursor);
    for (const QPointF &offset : std::as_const(moves))
        f.mouse.move(start + offset);
    // Travel alone must not finish the scaling; only the release may.
    QCOMPARE(finished.count(), 0);
    f.mouse.release(start + releaseOffset);
    QCOMPARE(finished.count(), finishes);
    QCOMPARE(f.handle->cursor().shape(), Qt::OpenHandCursor);
}

void tst_ScaleHandle::actsOnTheLeftButtonOnly()
{
    HandleFixture f(Qt::BottomRightSection, QPointF(100, 50), QPointF(0, 0));
    QSignalSpy changed(f.handle, &ScaleHandle::scaleChanged);
    QSignalSpy finished(f.handle, &ScaleHandle::scalingFinished);
    const QPointF start = f.centre();

    // The right press is left as the scene delivered it, accepted, and shows no grabbing cursor.
    QVERIFY(f.mouse.press(start, Qt::RightButton));
    QCOMPARE(f.handle->cursor().shape(), Qt::OpenHandCursor);
    f.mouse.move(start + QPointF(40, 30));
    f.mouse.release(start + QPointF(40, 30), Qt::RightButton);
    QCOMPARE(f.handle->cursor().shape(), Qt::OpenHandCursor);
    QCOMPARE(finished.count(), 0);
    // The handle keeps the grab for the right drag, but only a left drag reports factors.
    QCOMPARE(changed.count(), 0);

    // A right click in the middle of a left drag neither ends it nor changes its cursor.
    f.mouse.press(start);
    f.mouse.move(start + QPointF(10, 10));
    f.mouse.press(start + QPointF(10, 10), Qt::RightButton);
    QCOMPARE(f.handle->cursor().shape(), Qt::ClosedHandCursor);
    // This release lies away from the left press, so a handle that took any button's release as
    // the end would finish here.
    f.mouse.release(start + QPointF(20, 10), Qt::RightButton);
    QCOMPARE(f.handle->cursor().shape(), Qt::ClosedHandCursor);
    QCOMPARE(finished.count(), 0);
    f.mouse.release(start + QPointF(20, 10));
    QCOMPARE(f.handle->cursor().shape(), Qt::OpenHandCursor);
    QCOMPARE(finished.count(), 1);
}

void tst_ScaleHandle::ignoresMovesWhileAnotherItemGrabs()
{
    HandleFixture f(Qt::BottomRightSection, QPointF(100, 50), QPointF(0, 0));
    QSignalSpy changed(f.handle, &ScaleHandle::scaleChanged);
    // Added to the scene because an item can grab the mouse only there; the scene then owns it.
    auto *other = new QGraphicsRectItem(QRectF(0, 0, 10, 10));
    f.scene.addItem(other);
    const QPointF start = f.centre();
    const QPointF to = start + QPointF(30, 20);

    other->grabMouse();
    QCOMPARE(f.scene.mouseGrabberItem(), other);
    // The event is sent straight to the handle, since the scene would deliver an ordinary mouse
    // move to the grabber, `other`.
    auto event = moveEventFor(f.handle, start, to);
    f.scene.sendEvent(f.handle, event.get());
    QCOMPARE(changed.count(), 0);
    QCOMPARE(event->isAccepted(), false);
    other->ungrabMouse();

    // The same event reaches a grabbing handle and is reported.
    f.handle->grabMouse();
    // Built anew, so that the accepted flag starts cleared again. No press comes before it, so the
    // press point is known only from the event's button-down positions.
    event = moveEventFor(f.handle, start, to);
    f.scene.sendEvent(f.handle, event.get());
    QCOMPARE(changed.count(), 1);
    QCOMPARE(event->isAccepted(), true);
    f.handle->ungrabMouse();
}

// The flag may change in the middle of a drag. The pointer stays at (150, 60) throughout, so a
// difference between the reported factors can come only from the flag.
void tst_ScaleHandle::keepAspectChangeAppliesFromTheNextMove()
{
    HandleFixture f(Qt::BottomRightSection, QPointF(100, 50), QPointF(0, 0));
    QSignalSpy changed(f.handle, &ScaleHandle::scaleChanged);
    f.mouse.press(f.centre());
    f.mouse.move(f.toScene(QPointF(150, 60)));
    QCOMPARE(changed.count(), 1);
    COMPARE_SIZE(factorOf(changed.at(0)), QSizeF(1.5, 1.2), 1e-9);

    f.handle->setKeepAspectRatio(true);
    // Setting the flag emits nothing by itself; the new rule shows with the next move.
    QCOMPARE(changed.count(), 1);
    f.mouse.move(f.toScene(QPointF(150, 60)));
    QCOMPARE(changed.count(), 2);
    // The projection of (150, 60) on (100, 50) is (15000 + 3000) / 12500 = 1.44, used for both
    // axes.
    COMPARE_SIZE(factorOf(changed.at(1)), QSizeF(1.44, 1.44), 1e-9);

    f.handle->setKeepAspectRatio(false);
    f.mouse.move(f.toScene(QPointF(150, 60)));
    // The factors per axis are back to their first values, so the move with the flag set left
    // nothing behind in the drag.
    COMPARE_SIZE(factorOf(changed.at(2)), QSizeF(1.5, 1.2), 1e-9);
    f.mouse.release(f.toScene(QPointF(150, 60)));
}

// The test class is defined in this source file and not in a header, so moc's output has to be
// included after it.
QTEST_MAIN(tst_ScaleHandle)
#include "tst_scalehandle.moc"
