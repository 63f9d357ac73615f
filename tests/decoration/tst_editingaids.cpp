// SPDX-License-Identifier: MIT
// The editing aids of a decorated selection, through real view events: snapping of frame drags
// to the grid and to other items, the guides, the suspend modifier, axis lock and the readout.
#include <gvdecor/decoration/GroupDecoration.h>
#include <gvdecor/selection/SelectionDecorator.h>
#include <gvdecor/styling/StylingObject.h>
#include <gvdecor/transform/SnapSettings.h>

#include "GroupScene.h"
#include "ViewFixture.h"

#include <QApplication>
#include <QGraphicsRectItem>
#include <QImage>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>

#include <QtMath>

#include <cmath>
#include <memory>

namespace {

// A scene in a shown view at `zoom`, with a decorator following its selection.
struct AidsView
{
    explicit AidsView(qreal zoom = 1)
        : decorator(&fixture.scene, &fixture.view)
    {
        fixture.view.setTransform(QTransform::fromScale(zoom, zoom));
    }

    // The rectangle starts at the item's own origin and the position carries its place, so the
    // item's scene position is the top-left corner that the tests compare.
    QGraphicsRectItem *addRect(const QRectF &sceneRect, const QBrush &brush = Qt::lightGray)
    {
        auto *item = new QGraphicsRectItem(QRectF(QPointF(), sceneRect.size()));
        // A pen would widen the bounding rectangle by half its width on every side, and the exact
        // comparisons of scene rectangles would fail.
        item->setPen(Qt::NoPen);
        item->setBrush(brush);
        item->setPos(sceneRect.topLeft());
        // Without the selectable flag setSelected() has no effect, and without the movable one Qt
        // would not drag the item itself, as the axis lock test needs.
        item->setFlags(QGraphicsItem::ItemIsMovable | QGraphicsItem::ItemIsSelectable);
        // From here the scene owns the item; callers keep only a borrowed pointer.
        fixture.scene.addItem(item);
        return item;
    }

    // Replaces the selection rather than adding to it. Callers ask for the decoration straight
    // afterwards, without running the event loop.
    void select(const QList<QGraphicsItem *> &items)
    {
        fixture.scene.clearSelection();
        for (QGraphicsItem *item : items)
            item->setSelected(true);
    }

    // Builds the event by hand so that it carries both the held left button and the modifiers. It
    // is sent, not posted, so its effects can be checked as soon as this returns.
    void move(const QPoint &pos, Qt::KeyboardModifiers modifiers)
    {
        QWidget *viewport = fixture.view.viewport();
        QMouseEvent event(QEvent::MouseMove, pos, viewport->mapToGlobal(pos), Qt::NoButton,
                          Qt::LeftButton, modifiers);
        QApplication::sendEvent(viewport, &event);
    }

    // Press at `from`, moves in `steps` to `to` with `modifiers` held; no release.
    void dragTo(const QPoint &from, const QPoint &to, Qt::KeyboardModifiers modifiers = {},
                int steps = 8)
    {
        fixture.press(from);
        // Multiplying a QPoint rounds to whole pixels: 94 pixels in 8 steps start with 11.75,
        // taken as 12. The last step has the factor 1 and lands exactly on `to`, whatever the
        // rounding before it.
        for (int i = 1; i <= steps; ++i)
            move(from + (to - from) * (qreal(i) / steps), modifiers);
    }

    QImage picture()
    {
        // RGB32 has no transparency, so the pixels can be compared by their plain colour.
        return fixture.view.viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    }

    // Pixels of `color` in the viewport column `x` (and its two neighbours) from y0 to y1.
    int columnPixels(const QImage &image, int x, int y0, int y1, const QColor &color) const
    {
        int count = 0;
        // The ends may come in either order, and both rows count.
        for (int y = std::min(y0, y1); y <= std::max(y0, y1); ++y) {
            for (int dx = -1; dx <= 1; ++dx) {
                if (image.pixelColor(x + dx, y).rgb() == color.rgb()) {
                    ++count;
                    // A row counts once however wide the line is, so the result is a number of
                    // rows, not of pixels.
                    break;
                }
            }
        }
        return count;
    }

    // Declared before the decorator, which is built on this scene and view. Members die in reverse
    // order, so the decorator goes while both still exist.
    ViewFixture fixture;
    SelectionDecorator decorator;
};

// Leaves the grid's origin at (0, 0) and the tolerance at 8 pixels, the defaults that the expected
// positions rely on.
SnapSettings gridEvery(qreal spacing)
{
    SnapSettings settings;
    settings.setGridEnabled(true);
    settings.setGridSpacing(QSizeF(spacing, spacing));
    return settings;
}

// Grid and scene rectangle stay off, so a snap under these settings can only come from another
// item.
SnapSettings itemSnapping()
{
    SnapSettings settings;
    settings.setItemSnappingEnabled(true);
    return settings;
}

} // namespace

// Qt Test calls a function ending in _data first to fill a table, then runs the test of the same
// name once for each row. Each run builds its own AidsView, so no selection or setting carries
// over.
class tst_EditingAids : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void frameDragSnapsToGridFromEitherSide_data();
    void frameDragSnapsToGridFromEitherSide();
    void frameDragSnapsToAnotherItemWithAGuide_data();
    void frameDragSnapsToAnotherItemWithAGuide();
    void suspendModifierHoldsSnappingOff_data();
    void suspendModifierHoldsSnappingOff();
    void membersNeverSnapToThemselves();
    void axisLockHoldsTheMoveToOneAxis_data();
    void axisLockHoldsTheMoveToOneAxis();
    void readoutFollowsEveryStep_data();
    void readoutFollowsEveryStep();
    void arrowKeysStepFromGridLineToGridLine_data();
    void arrowKeysStepFromGridLineToGridLine();
    void aidsOffChangeNothing();
};

void tst_EditingAids::frameDragSnapsToGridFromEitherSide_data()
{
    QTest::addColumn<qreal>("zoom");
    // How far the drag takes the frame's left edge, in screen pixels; the grid line is at 100
    // pixels and the tolerance 8.
    QTest::addColumn<int>("pixels");
    QTest::addColumn<bool>("snaps");

    // The distances are screen pixels and the same at each zoom: 94 and 106 lie 6 from the line,
    // 91 and 109 lie 9 from it. A tolerance measured in scene units would fail at 1/4 or 4.
    const struct
    {
        const char *name;
        qreal zoom;
    } zooms[] = {{"1/4", 0.25}, {"1", 1}, {"4", 4}};
    for (const auto &zoom : zooms) {
        QTest::addRow("zoom %s, before, within", zoom.name) << zoom.zoom << 94 << true;
        QTest::addRow("zoom %s, before, just outside", zoom.name) << zoom.zoom << 91 << false;
        QTest::addRow("zoom %s, after, within", zoom.name) << zoom.zoom << 106 << true;
        QTest::addRow("zoom %s, after, just outside", zoom.name) << zoom.zoom << 109 << false;
    }
}

void tst_EditingAids::frameDragSnapsToGridFromEitherSide()
{
    QFETCH(qreal, zoom);
    QFETCH(int, pixels);
    QFETCH(bool, snaps);

    AidsView view(zoom);
    // A grid line every 100 screen pixels; the item, 50 pixels wide, starts on one.
    const qreal units = 1 / zoom;
    // At zoom 1/4 a pixel is 4 scene units, so the lines are 400 apart and the item is 200 wide. A
    // drag of 94 pixels reaches 376 and snaps to 400; one of 91 stays at 364.
    view.decorator.setSnapSettings(gridEvery(100 * units));
    QGraphicsRectItem *item = view.addRect(QRectF(0, 0, 50 * units, 50 * units));
    view.select({item});
    QVERIFY(view.decorator.decoration());
    QVERIFY(view.fixture.show());

    const QPoint from = view.fixture.toViewport(QPointF(25 * units, 25 * units));
    view.dragTo(from, from + QPoint(pixels, 0));
    view.fixture.release(from + QPoint(pixels, 0));

    const QRectF rect = item->sceneBoundingRect();
    // The item's centre and right edge stay more than 8 pixels from any line in each row, so only
    // the left edge can cause a snap.
    QCOMPARE(rect.left(), (snaps ? 100 : pixels) * units);
    QCOMPARE(rect.top(), 0.0);
    // An unchanged width shows that the drag moved the frame and did not resize it.
    QCOMPARE(rect.width(), 50 * units);
}

void tst_EditingAids::frameDragSnapsToAnotherItemWithAGuide_data()
{
    QTest::addColumn<qreal>("feature");
    QTest::addColumn<qreal>("target");

    // The moving item is 60 wide: its left edge, centre and right edge lie 0, 30 and 60 right
    // of its corner. The other item spans 100 .. 200.
    QTest::newRow("left edge to left edge") << 0.0 << 100.0;
    // The row above has two lines in range: the left edge at 97 is 3 short of 100, and the right
    // edge at 157 is 7 past the centre at 150. The nearer one must win.
    QTest::newRow("left edge to right edge") << 0.0 << 200.0;
    QTest::newRow("centre to centre") << 30.0 << 150.0;
    QTest::newRow("centre to left edge") << 30.0 << 100.0;
    QTest::newRow("right edge to right edge") << 60.0 << 200.0;
    QTest::newRow("right edge to centre") << 60.0 << 150.0;
}

void tst_EditingAids::frameDragSnapsToAnotherItemWithAGuide()
{
    QFETCH(qreal, feature);
    QFETCH(qreal, target);

    AidsView view;
    view.decorator.setSnapSettings(itemSnapping());
    // The gap from its lower edge at -100 to the moving item's top at 0 equals the default reach
    // of 100 pixels. Moving it farther up would take it out of the search.
    view.addRect(QRectF(100, -150, 100, 50));
    // An opaque item of the highest z between the two: the guide shows above it all the same.
    QGraphicsRectItem *cover = view.addRect(QRectF(-300, -80, 600, 60), Qt::darkGray);
    cover->setZValue(1e6);
    // The cover can be neither selected nor dragged. It can still be a snap target, but its lines
    // at -300, 0 and 300 are far from where each drag ends.
    cover->setFlags({});
    QGraphicsRectItem *moving = view.addRect(QRectF(-250, 0, 60, 40));
    view.select({moving});
    QVERIFY(view.fixture.show());

    // Three pixels short of the target.
    const qreal travel = target - 3 - (-250 + feature);
    const QPoint from = view.fixture.toViewport(QPointF(-220, 20));
    // For the right edge to the centre, the travel is 150 - 3 - (-250 + 60) = 337 pixels, one per
    // scene unit at zoom 1.
    const QPoint to = from + QPoint(qRound(travel), 0);
    view.dragTo(from, to);

    // Checked before the release: the item must already stand on the target while the button is
    // down.
    QCOMPARE(moving->sceneBoundingRect().left() + feature, target);
    const QColor guide =
        view.decorator.stylingObject()->pen(StylingObject::GuideRole, false).color();
    const int x = view.fixture.toViewport(QPointF(target, 0)).x();
    // The gap between the items, and the cover over it, above the rotation knob.
    const int top = view.fixture.toViewport(QPointF(0, -95)).y();
    const int bottom = view.fixture.toViewport(QPointF(0, -50)).y();
    // The stretch runs from -95 to -50 and the cover starts at -80, so the open gap holds only 15
    // of its rows. The count must exceed 45 / 3 = 15, which takes guide pixels over the cover as
    // well.
    QVERIFY2(view.columnPixels(view.picture(), x, top, bottom, guide) > (bottom - top) / 3,
             "no guide along the aligned line");

    view.fixture.release(to);
    QCOMPARE(moving->sceneBoundingRect().left() + feature, target);
    // The snapped position outlasts the gesture, but the guide must not.
    QCOMPARE(view.columnPixels(view.picture(), x, top, bottom, guide), 0);
}

void tst_EditingAids::suspendModifierHoldsSnappingOff_data()
{
    // The modifiers travel through the table as plain ints and are cast back in the test.
    QTest::addColumn<int>("suspend");
    QTest::addColumn<int>("held");
    QTest::addColumn<bool>("snaps");

    QTest::newRow("Ctrl by default, not held") << int(Qt::ControlModifier) << 0 << true;
    QTest::newRow("Ctrl by default, held")
        << int(Qt::ControlModifier) << int(Qt::ControlModifier) << false;
    // A new suspend modifier replaces Ctrl and does not join it, so Ctrl no longer holds snapping
    // off.
    QTest::newRow("Alt set, Ctrl held") << int(Qt::AltModifier) << int(Qt::ControlModifier) << true;
    QTest::newRow("Alt set, Alt held") << int(Qt::AltModifier) << int(Qt::AltModifier) << false;
}

void tst_EditingAids::suspendModifierHoldsSnappingOff()
{
    QFETCH(int, suspend);
    QFETCH(int, held);
    QFETCH(bool, snaps);

    AidsView view;
    SnapSettings settings = gridEvery(100);
    settings.setItemSnappingEnabled(true);
    settings.setSuspendModifiers(Qt::KeyboardModifiers(suspend));
    view.decorator.setSnapSettings(settings);
    // After 95 pixels the left edge is 5 short of both the grid line at 100 and this item's left
    // edge, and the right edge at 145 is 5 short of its centre at 150. Every target in range asks
    // for the same 5, so the result does not depend on which one wins.
    view.addRect(QRectF(100, -150, 100, 50));
    QGraphicsRectItem *moving = view.addRect(QRectF(0, 0, 50, 50));
    view.select({moving});
    QVERIFY(view.fixture.show());

    const QPoint from = view.fixture.toViewport(QPointF(25, 25));
    const QPoint to = from + QPoint(95, 0);
    view.dragTo(from, to, Qt::KeyboardModifiers(held));
    view.fixture.release(to);
    QCOMPARE(moving->sceneBoundingRect().left(), snaps ? 100.0 : 95.0);
}

void tst_EditingAids::membersNeverSnapToThemselves()
{
    AidsView view;
    view.decorator.setSnapSettings(itemSnapping());
    QGraphicsRectItem *a = view.addRect(QRectF(0, 0, 50, 50));
    QGraphicsRectItem *b = view.addRect(QRectF(80, 0, 50, 50));
    view.select({a, b});
    QVERIFY(view.fixture.show());

    // Each step lands within tolerance of where the members stood: no line of theirs counts.
    const QPoint from = view.fixture.toViewport(QPointF(25, 25));
    // If the members' old lines counted, the frame, never more than 3 pixels from them, would be
    // pulled back to its start and the items would not move.
    const QPoint to = from + QPoint(3, 2);
    view.dragTo(from, to, {}, 3);
    view.fixture.release(to);
    QCOMPARE(a->sceneBoundingRect().topLeft(), QPointF(3, 2));
    QCOMPARE(b->sceneBoundingRect().topLeft(), QPointF(83, 2));
}

// The axis with the larger travel wins and the other is held at its start: (-15, -50) becomes (0,
// -50).
void tst_EditingAids::axisLockHoldsTheMoveToOneAxis_data()
{
    QTest::addColumn<bool>("qtDrag");
    QTest::addColumn<QPoint>("travel");
    QTest::addColumn<QPointF>("expected");

    QTest::newRow("frame, mostly right") << false << QPoint(60, 20) << QPointF(60, 0);
    QTest::newRow("frame, mostly up") << false << QPoint(-15, -50) << QPointF(0, -50);
    QTest::newRow("Qt's own drag, mostly left") << true << QPoint(-70, 25) << QPointF(-70, 0);
    QTest::newRow("Qt's own drag, mostly down") << true << QPoint(10, 45) << QPointF(0, 45);
}

void tst_EditingAids::axisLockHoldsTheMoveToOneAxis()
{
    QFETCH(bool, qtDrag);
    QFETCH(QPoint, travel);
    QFETCH(QPointF, expected);

    AidsView view;
    // Snapping stays off here, so the expected positions are the pointer's travel with one axis
    // removed.
    view.decorator.setAxisLockEnabled(true);
    QGraphicsRectItem *item = view.addRect(QRectF(0, 0, 50, 50));
    // Not selected, the press selects it and Qt drags it itself until the release.
    if (!qtDrag)
        view.select({item});
    QVERIFY(view.fixture.show());

    const QPoint from = view.fixture.toViewport(QPointF(25, 25));
    view.dragTo(from, from + travel, Qt::ShiftModifier);
    // With no decoration in the middle of the drag, the move must be Qt's own, which is the path
    // these rows are for.
    if (qtDrag)
        QVERIFY(!view.decorator.decoration());
    // Shift is still held at the release, so the lock covers the whole gesture.
    view.fixture.release(from + travel, Qt::LeftButton, Qt::ShiftModifier);
    QCOMPARE(item->sceneBoundingRect().topLeft(), expected);

    // Without Shift the same drag goes where the pointer goes.
    view.select({item});
    const QPoint again = view.fixture.toViewport(item->sceneBoundingRect().center());
    view.dragTo(again, again + travel);
    view.fixture.release(again + travel);
    // The second drag adds its full travel to the locked result: (60, 0) and then (60, 20) end at
    // (120, 20).
    QCOMPARE(item->sceneBoundingRect().topLeft(), expected + QPointF(travel));
}

void tst_EditingAids::readoutFollowsEveryStep_data()
{
    QTest::addColumn<QString>("gesture");

    // The other rows give the object name of a handle; "frame" stands for a press on the item
    // itself.
    QTest::newRow("frame drag") << "frame";
    QTest::newRow("resize by the right handle") << "right_handle";
    QTest::newRow("resize by the bottom-left handle") << "bottom_left_handle";
    QTest::newRow("turn by the knob") << "rotation_handle";
}

void tst_EditingAids::readoutFollowsEveryStep()
{
    QFETCH(QString, gesture);

    // QSignalSpy keeps signal arguments as QVariants, which needs the type registered before the
    // spy is made.
    qRegisterMetaType<EditReadout>();
    AidsView view;
    QGraphicsRectItem *item = view.addRect(QRectF(-100, -50, 120, 80));
    view.select({item});
    GroupDecoration *decoration = view.decorator.decoration();
    QVERIFY(decoration);
    QVERIFY(view.fixture.show());
    QSignalSpy spy(&view.decorator, &SelectionDecorator::editProgressed);

    // The centre of the item, used as it stands for the frame drag and replaced by a point on the
    // handle for the other gestures.
    QPoint from = view.fixture.toViewport(QPointF(-40, -10));
    if (gesture != QLatin1String("frame")) {
        QGraphicsObject *handle = toolHandleNamed(decoration, gesture);
        QVERIFY(handle);
        // The knob's upper half: the top resize handle covers the lower one.
        const QRectF hit = handle->boundingRect();
        const bool knob = gesture == QLatin1String("rotation_handle");
        from = view.fixture.toViewport(
            handle, knob ? QPointF(hit.center().x(), hit.top() + 3) : hit.center());
    }
    const QPointF corner = item->sceneBoundingRect().topLeft();
    // Taken once, in the decoration's own coordinates. Mapping it through the scene transform at
    // each step gives the frame's current place independently of the readout.
    const QRectF frame = decoration->itemsRect();
    const int steps = 5;
    view.fixture.press(from);
    for (int i = 1; i <= steps; ++i) {
        view.move(from + QPoint(13 * i, 7 * i), {});
        // Exactly one signal for each move, sent before the event returns.
        QCOMPARE(spy.count(), i);
        const EditReadout readout = spy.last().first().value<EditReadout>();
        const QTransform t = decoration->sceneTransform();
        const QPointF pos = t.map(frame.topLeft());
        QCOMPARE(readout.pos, pos);
        QCOMPARE(readout.delta, pos - corner);
        // Side lengths are measured between mapped corners, so they also hold for a turned frame,
        // whose scene bounding rectangle would be larger.
        QCOMPARE(readout.size.width(), QLineF(pos, t.map(frame.topRight())).length());
        QCOMPARE(readout.size.height(), QLineF(pos, t.map(frame.bottomLeft())).length());
        QCOMPARE(readout.angle, qRadiansToDegrees(std::atan2(t.m12(), t.m11())));
    }
    const EditReadout last = spy.last().first().value<EditReadout>();
    if (gesture == QLatin1String("frame")) {
        // Five steps of (13, 7) make a total travel of (65, 35).
        QCOMPARE(last.delta, QPointF(65, 35));
        QCOMPARE(last.size, QSizeF(120, 80));
    } else if (gesture == QLatin1String("right_handle")) {
        QCOMPARE(last.delta, QPointF());
        // The left edge stays put, so the width grows from 120 to 185, and the vertical travel of
        // 35 is dropped.
        QCOMPARE(last.size, QSizeF(185, 80));
    } else if (gesture == QLatin1String("bottom_left_handle")) {
        QCOMPARE(last.delta, QPointF(65, 0));
        // The top-right corner stays: the left edge moves 65 right, leaving 120 - 65 = 55, and the
        // bottom moves 35 down, giving 80 + 35 = 115. The top-left corner therefore shifts in x
        // only.
        QCOMPARE(last.size, QSizeF(55, 115));
    } else {
        // Only a lower bound, as the exact angle depends on where the knob sits. A positive angle
        // is clockwise on screen.
        QVERIFY(last.angle > 10);
    }
    view.fixture.release(from + QPoint(13 * steps, 7 * steps));
    // Nothing after the release.
    view.move(from, Qt::NoModifier);
    QCOMPARE(spy.count(), steps);
}

void tst_EditingAids::arrowKeysStepFromGridLineToGridLine_data()
{
    QTest::addColumn<QPointF>("start");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QPointF>("expected");

    // Grid lines every 50; the frame's top-left corner leads.
    QTest::newRow("right, from off the grid")
        << QPointF(37, 0) << int(Qt::Key_Right) << 0 << QPointF(50, 0);
    // A frame already on a line must move to the next one, not count as having arrived.
    QTest::newRow("right, from a line")
        << QPointF(50, 0) << int(Qt::Key_Right) << 0 << QPointF(100, 0);
    QTest::newRow("left, from off the grid")
        << QPointF(37, 0) << int(Qt::Key_Left) << 0 << QPointF(0, 0);
    QTest::newRow("up, from a line") << QPointF(0, 50) << int(Qt::Key_Up) << 0 << QPointF(0, 0);
    QTest::newRow("down with Shift, ten lines")
        << QPointF(0, 12) << int(Qt::Key_Down) << int(Qt::ShiftModifier) << QPointF(0, 500);
}

void tst_EditingAids::arrowKeysStepFromGridLineToGridLine()
{
    QFETCH(QPointF, start);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QPointF, expected);

    AidsView view;
    // The item is 30 wide, less than the spacing, so from 37 its right edge is at 67. The expected
    // 50 shows that the left edge is the one that steps.
    view.decorator.setSnapSettings(gridEvery(50));
    QGraphicsRectItem *item = view.addRect(QRectF(start, QSizeF(30, 30)));
    view.select({item});
    GroupDecoration *decoration = view.decorator.decoration();
    // Switched on here for the arrow keys; the focus calls below then send them through the view
    // to the decoration.
    decoration->setKeyboardEditingEnabled(true);
    QVERIFY(view.fixture.show());
    view.fixture.view.setFocus();
    decoration->setFocus();
    QTest::keyClick(&view.fixture.view, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    // With Shift, the first of the ten lines below 12 is 50 and the tenth is 500.
    QCOMPARE(item->sceneBoundingRect().topLeft(), expected);
}

void tst_EditingAids::aidsOffChangeNothing()
{
    AidsView view;
    QCOMPARE(view.decorator.snapSettings(), SnapSettings());
    QVERIFY(!view.decorator.isAxisLockEnabled());
    view.addRect(QRectF(100, -150, 100, 50));
    QGraphicsRectItem *moving = view.addRect(QRectF(0, 0, 50, 50));
    view.select({moving});
    // The decoration is asked as well as the decorator, since it is the one that carries out the
    // drag.
    QVERIFY(!view.decorator.decoration()->isAxisLockEnabled());
    QVERIFY(!view.decorator.decoration()->snapSettings().isActive());
    QVERIFY(view.fixture.show());
    // Taken after the selection and the show, so the decoration is already counted and only items
    // added by the drag could change the number.
    const QList<QGraphicsItem *> before = view.fixture.scene.items();
    const QPoint from = view.fixture.toViewport(QPointF(25, 25));
    // Chosen to tempt both aids: at 97 the left edge is 3 short of the other item's edge at 100,
    // and Shift is held as for an axis lock.
    view.dragTo(from, from + QPoint(97, 21), Qt::ShiftModifier);
    // No item of the library's joins the scene.
    QCOMPARE(view.fixture.scene.items().size(), before.size());
    view.fixture.release(from + QPoint(97, 21));
    // A snap would give x = 100 and a lock y = 0; the plain drag gives neither.
    QCOMPARE(moving->sceneBoundingRect().topLeft(), QPointF(97, 21));
}

// Supplies main() with the application object that the widgets need. The moc include must follow
// the class, as a Q_OBJECT class defined in a .cpp file has its generated code compiled here.
QTEST_MAIN(tst_EditingAids)
#include "tst_editingaids.moc"
