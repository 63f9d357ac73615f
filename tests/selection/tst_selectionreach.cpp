// SPDX-License-Identifier: MIT
// The decoration never in the user's way: handles above every item and of one size in every
// view, presses that reach what the user points at. Every case runs through a real view.
#include "ScreenProbe.h"
#include "SelectionScene.h"
#include "ViewFixture.h"

#include <gvdecor/decoration/GroupDecoration.h>
#include <gvdecor/handles/AbstractHandle.h>
#include <gvdecor/selection/SelectionDecorator.h>
#include <gvdecor/styling/PaletteStyling.h>
#include <gvdecor/tools/RotationTool.h>

#include <QLineF>
#include <QTest>

#include <cmath>

namespace {

// Distance is measured along the straight line and the limit itself passes: points 3 and 4 apart
// on the two axes are near at a tolerance of 5. The unit is that of the points, pixels wherever
// this test calls it.
bool near(const QPointF &a, const QPointF &b, qreal tolerance)
{
    return QLineF(a, b).length() <= tolerance;
}

QString text(const QPointF &p)
{
    return QStringLiteral("(%1, %2)").arg(p.x()).arg(p.y());
}

// The frame's point of a scale handle, in the decoration's coordinates.
QPointF framePoint(const QRectF &frame, const QString &name)
{
    if (name == QLatin1String("top_left_handle"))
        return frame.topLeft();
    if (name == QLatin1String("top_right_handle"))
        return frame.topRight();
    if (name == QLatin1String("bottom_left_handle"))
        return frame.bottomLeft();
    // Every name not matched above lands here, edge handles and the knob included, so callers must
    // let only corner names through.
    return frame.bottomRight();
}

// The topmost of the test's boxes at a scene point, passing over the decoration's own items.
QGraphicsItem *firstBoxAt(const QGraphicsScene &scene, const QPointF &p)
{
    // The scene lists items topmost first, so the first Box met in the loop is the one that shows.
    const QList<QGraphicsItem *> under = scene.items(p);
    for (QGraphicsItem *item : under) {
        // A plain item gives a null graphics object, and the cast of null stays null, so such
        // items are passed over without a check of their own.
        if (dynamic_cast<Box *>(item->toGraphicsObject()))
            return item;
    }
    return nullptr;
}

const QStringList scaleHandleNames = {
    QStringLiteral("left_handle"),   QStringLiteral("top_left_handle"),
    QStringLiteral("top_handle"),    QStringLiteral("top_right_handle"),
    QStringLiteral("right_handle"),  QStringLiteral("bottom_right_handle"),
    QStringLiteral("bottom_handle"), QStringLiteral("bottom_left_handle")};

} // namespace

// Qt Test runs each slot once per row of the slot with the same name plus "_data", so the two
// names must stay paired and the column types must match those fetched. Scene, view and decorator
// are locals of the test body: no row sees what another one selected or moved.
class tst_SelectionReach : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void handleWinsPressOverNeighbours_data();
    void handleWinsPressOverNeighbours();
    void handlesKeepScreenSizeInEveryView_data();
    void handlesKeepScreenSizeInEveryView();
    void hostViewScaleKeepsItsEffect();
    void resizeKeepsCornerUnderPointer_data();
    void resizeKeepsCornerUnderPointer();
    void pressInsideSmallFrameDrags_data();
    void pressInsideSmallFrameDrags();
    void rotationKnobKeepsItsWholeDisc_data();
    void rotationKnobKeepsItsWholeDisc();
    void pressReachesUnselectedItemInsideFrame_data();
    void pressReachesUnselectedItemInsideFrame();
    void itemBetweenMembersShowsBelowBoth();
    void pressOnFrameAreaDragsGroup_data();
    void pressOnFrameAreaDragsGroup();
};

void tst_SelectionReach::handleWinsPressOverNeighbours_data()
{
    QTest::addColumn<qreal>("neighbourZ");
    QTest::addColumn<double>("angle");
    QTest::newRow("higher z neighbour, upright") << 1.0 << 0.0;
    QTest::newRow("higher z neighbour, turned 30") << 1.0 << 30.0;
    // With z equal to the member's, only the order of insertion puts the neighbour on top; the
    // rows above get there by z.
    QTest::newRow("later equal z neighbour, upright") << 0.0 << 0.0;
    QTest::newRow("later equal z neighbour, turned 30") << 0.0 << 30.0;
}

void tst_SelectionReach::handleWinsPressOverNeighbours()
{
    QFETCH(qreal, neighbourZ);
    QFETCH(double, angle);
    ViewedSelection fixture;
    SelectionDecorator *decorator = fixture.decorator;
    Box *member = fixture.addBox(QPointF(-50, -30));
    // Added after the member: among equal z it stacks above.
    Box *neighbour = fixture.addBox(QPointF(250, 150), QSizeF(80, 80));
    neighbour->setZValue(neighbourZ);
    QVERIFY(fixture.show());
    member->setSelected(true);
    // The turn comes before the handle's place is read, so neighbour and press both go to where
    // the turned corner stands.
    decorator->tool<RotationTool>()->setAngle(angle);
    AbstractHandle *handle = handleNamed(decorator, QStringLiteral("bottom_right_handle"));
    QVERIFY(handle);

    // The neighbour covers the handle, as a shape beside the selected one does.
    neighbour->setPos(handle->parentItem()->mapToScene(handle->pos()) - QPointF(40, 40));
    const QPointF neighbourPos = neighbour->pos();
    // The area of the upright box around the member serves turned rows too, because only the ratio
    // of after to before is judged.
    const qreal areaBefore =
        member->sceneBoundingRect().width() * member->sceneBoundingRect().height();
    const QPoint at = pixelOnScreen(handle, fixture.view);
    // Checked before the press, so a handle that is covered fails here and not as a puzzling drag
    // result later.
    QCOMPARE(itemUnderPointer(fixture.view, at), handle);

    GroupDecoration *decoration = decorator->decoration();
    // The drag runs from the frame's centre out through the handle, which enlarges the frame at
    // any angle. Upright, the 100 by 60 member gives (50, 30), a unit vector of about (0.86, 0.51)
    // and a drag of (34, 21) pixels.
    QPointF out =
        QPointF(at) - onScreen(decoration, fixture.view, decoration->itemsRect().center());
    out /= QLineF(QPointF(), out).length();
    fixture.drag(at, at + (out * 40).toPoint(), 5);
    // An unmoved, unselected neighbour and an unchanged decorated list show together that the
    // press went to the handle alone.
    QCOMPARE(neighbour->pos(), neighbourPos);
    QVERIFY(!neighbour->isSelected());
    QCOMPARE(decorator->decoratedItems(), QList<QGraphicsItem *>{member});
    const qreal areaAfter =
        member->sceneBoundingRect().width() * member->sceneBoundingRect().height();
    QVERIFY2(areaAfter > areaBefore * 1.2, qPrintable(QString::number(areaAfter / areaBefore)));
}

void tst_SelectionReach::handlesKeepScreenSizeInEveryView_data()
{
    // The followed view is the one handed to the decorator; the other merely shows the same scene.
    QTest::addColumn<QTransform>("followed");
    QTest::addColumn<QTransform>("other");
    QTest::newRow("followed at 1, other at 1/32")
        << QTransform() << QTransform::fromScale(1 / 32.0, 1 / 32.0);
    QTest::newRow("followed at 1/32, other at 1")
        << QTransform::fromScale(1 / 32.0, 1 / 32.0) << QTransform();
    QTest::newRow("other turned 30 at 1/4")
        << QTransform() << QTransform().rotate(30).scale(0.25, 0.25);
    // The widest gap of the rows: one scene unit is 2 pixels in one view and 1/32 in the other, so
    // a size fixed in scene units would differ 64 times between them.
    QTest::newRow("followed turned 30 at 2, other at 1/32")
        << QTransform().rotate(30).scale(2, 2) << QTransform::fromScale(1 / 32.0, 1 / 32.0);
}

void tst_SelectionReach::handlesKeepScreenSizeInEveryView()
{
    QFETCH(QTransform, followed);
    QFETCH(QTransform, other);
    // An overview beside a detail view of one large document.
    QGraphicsScene scene(-4000, -3000, 8000, 6000);
    QGraphicsView views[2];
    const QTransform transforms[2] = {followed, other};
    for (int i = 0; i < 2; ++i) {
        views[i].setScene(&scene);
        views[i].resize(400, 300);
        views[i].setTransform(transforms[i]);
        views[i].show();
        // Sizes are read only once the window is really on screen, with its viewport laid out.
        QVERIFY(QTest::qWaitForWindowExposed(&views[i]));
    }
    auto *decorator = new SelectionDecorator(&scene, &views[0], &scene);
    // At 1/32 this box still measures 100 by 60 pixels. At 1 its corners lie far outside the 400
    // by 300 viewport, which does no harm, as the expected points come from the transform and need
    // not be visible.
    Box *member = addBox(&scene, QPointF(-1600, -960), QSizeF(3200, 1920));
    member->setSelected(true);
    // A repaint happens at once, where an update would wait for the event loop, so the followed
    // view has painted the decoration before anything is measured.
    views[0].viewport()->repaint();
    GroupDecoration *decoration = decorator->decoration();
    QVERIFY(decoration);

    for (const QGraphicsView &view : views) {
        for (const QString &name : scaleHandleNames) {
            AbstractHandle *handle = handleNamed(decorator, name);
            QVERIFY(handle);
            const QSizeF size = sizeOnScreen(handle, view);
            // Both views must show the same 20 pixels; the half pixel leaves room for rounding in
            // the transforms.
            QVERIFY2(std::abs(size.width() - 20) < 0.5 && std::abs(size.height() - 20) < 0.5,
                     qPrintable(QStringLiteral("%1 is %2 by %3 pixels")
                                    .arg(name)
                                    .arg(size.width())
                                    .arg(size.height())));
            // The leading underscore matters: "top_left_handle" contains "_left", but
            // "left_handle" does not, so edge handles stop here and never reach framePoint, which
            // would take them for the bottom right corner.
            if (!name.contains(QLatin1String("_left")) && !name.contains(QLatin1String("_right")))
                continue;
            // Corners stand on the frame's corners on screen.
            const QPointF expected = view.viewportTransform().map(
                decoration->mapToScene(framePoint(decoration->itemsRect(), name)));
            QVERIFY2(near(onScreen(handle, view), expected, 1),
                     qPrintable(name + QLatin1Char(' ') + text(onScreen(handle, view))
                                + QStringLiteral(" != ") + text(expected)));
        }
        // The knob is not in the list of scale handles, so its size is checked apart; its position
        // is not compared.
        AbstractHandle *knob = handleNamed(decorator, QStringLiteral("rotation_handle"));
        QVERIFY(knob);
        const QSizeF size = sizeOnScreen(knob, view);
        QVERIFY2(std::abs(size.width() - 20) < 0.5 && std::abs(size.height() - 20) < 0.5,
                 qPrintable(QStringLiteral("knob %1 by %2").arg(size.width()).arg(size.height())));
    }
}

void tst_SelectionReach::hostViewScaleKeepsItsEffect()
{
    // A single-view host that sizes the handles itself: twice their size on screen at any zoom.
    ViewedSelection fixture;
    SelectionDecorator *decorator = fixture.decorator;
    Box *member = fixture.addBox(QPointF(-50, -30));
    fixture.view.setTransform(QTransform::fromScale(4, 4));
    QVERIFY(fixture.show());
    member->setSelected(true);
    fixture.view.viewport()->repaint();
    // The handle size is divided by this value: 20 / 0.5 gives the 40 pixels expected below. The
    // view's zoom of 4 must not enter into it.
    decorator->decoration()->setViewScale(0.5);
    AbstractHandle *handle = handleNamed(decorator, QStringLiteral("top_left_handle"));
    QVERIFY(handle);
    const QSizeF size = sizeOnScreen(handle, fixture.view);
    QVERIFY2(std::abs(size.width() - 40) < 0.5, qPrintable(QString::number(size.width())));
    // A larger handle still has to stand on the member's corner. The view rounds the mapped point
    // to whole pixels, hence the tolerance of 1.
    QVERIFY(near(onScreen(handle, fixture.view),
                 fixture.view.mapFromScene(member->mapToScene(QPointF(0, 0))), 1));
}

void tst_SelectionReach::resizeKeepsCornerUnderPointer_data()
{
    QTest::addColumn<QTransform>("view");
    QTest::addColumn<QSizeF>("size");
    QTest::newRow("at 1") << QTransform() << QSizeF(200, 120);
    QTest::newRow("at 2") << QTransform::fromScale(2, 2) << QSizeF(200, 120);
    // The larger box makes up for the zoom: 800 by 480 at 1/4 covers 200 by 120 pixels, as in the
    // first row.
    QTest::newRow("at 1/4") << QTransform::fromScale(0.25, 0.25) << QSizeF(800, 480);
    QTest::newRow("turned 30 at 1.5")
        << QTransform().rotate(30).scale(1.5, 1.5) << QSizeF(200, 120);
}

void tst_SelectionReach::resizeKeepsCornerUnderPointer()
{
    QFETCH(QTransform, view);
    QFETCH(QSizeF, size);
    ViewedSelection fixture;
    Box *member = fixture.addBox(QPointF(-size.width() / 2, -size.height() / 2), size);
    fixture.view.setTransform(view);
    QVERIFY(fixture.show());
    member->setSelected(true);
    fixture.view.viewport()->repaint();
    AbstractHandle *handle = handleNamed(fixture.decorator, QStringLiteral("bottom_right_handle"));
    QVERIFY(handle);

    // Grabbed off its centre, as users do: that point of it stays under the pointer.
    const QPoint at = pixelOnScreen(handle, fixture.view, QPointF(4, 3));
    // The offset is measured back from the pixel actually pressed, since rounding to a whole pixel
    // can shift it from the (4, 3) asked for.
    const QPointF grab = QPointF(at) - onScreen(handle, fixture.view);
    const QPoint to = at + QPoint(40, 30);
    fixture.drag(at, to, 6);
    // The corner is taken from the member and not from the handle, so a handle that follows the
    // pointer while the item lags behind still fails.
    const QPointF corner = fixture.view.viewportTransform().map(
        member->mapToScene(member->boundingRect().bottomRight()));
    // With a grab of (4, 3) and a drag of (40, 30), the corner must end (40, 30) from where the
    // handle's centre was, not jump to the pointer.
    QVERIFY2(near(corner, QPointF(to) - grab, 1.5),
             qPrintable(text(corner) + QStringLiteral(" != ") + text(QPointF(to) - grab)));
}

void tst_SelectionReach::pressInsideSmallFrameDrags_data()
{
    QTest::addColumn<QSizeF>("size");
    QTest::addColumn<qreal>("zoom");
    QTest::newRow("12 by 12 at 1") << QSizeF(12, 12) << 1.0;
    QTest::newRow("30 by 30 at 1") << QSizeF(30, 30) << 1.0;
    // On screen this frame is about 3 by 2 pixels, far smaller than one handle.
    QTest::newRow("100 by 60 at 1/32") << QSizeF(100, 60) << 1 / 32.0;
    QTest::newRow("100 by 60 at 1/8") << QSizeF(100, 60) << 1 / 8.0;
    // Thin in one direction only: a 20-pixel handle centred on either long edge would cover the
    // frame's centre as well.
    QTest::newRow("200 by 8 at 1") << QSizeF(200, 8) << 1.0;
    QTest::newRow("8 by 200 at 1") << QSizeF(8, 200) << 1.0;
}

void tst_SelectionReach::pressInsideSmallFrameDrags()
{
    QFETCH(QSizeF, size);
    QFETCH(qreal, zoom);
    ViewedSelection fixture;
    SelectionDecorator *decorator = fixture.decorator;
    Box *member = fixture.addBox(QPointF(-size.width() / 2, -size.height() / 2), size);
    fixture.view.setTransform(QTransform::fromScale(zoom, zoom));
    QVERIFY(fixture.show());
    member->setSelected(true);
    fixture.view.viewport()->repaint();
    QVERIFY(decorator->decoration());
    const QRectF before = member->sceneBoundingRect();

    const QPoint at = fixture.toViewport(before.center());
    fixture.drag(at, at + QPoint(40, 0), 8);
    const QRectF after = member->sceneBoundingRect();
    // An unchanged size tells a move from a resize, which a handle taking the press would have
    // caused.
    QVERIFY2(
        std::abs(after.width() - before.width()) < 1e-6
            && std::abs(after.height() - before.height()) < 1e-6,
        qPrintable(QStringLiteral("resized to %1 by %2").arg(after.width()).arg(after.height())));
    // The drag is 40 pixels, so the distance in the scene depends on the zoom: at 1/32 it is 1280
    // units, with a tolerance of 48.
    QVERIFY2(std::abs(after.left() - before.left() - 40 / zoom) < 1.5 / zoom
                 && std::abs(after.top() - before.top()) < 1.5 / zoom,
             qPrintable(QStringLiteral("moved by ") + text(after.topLeft() - before.topLeft())));
    QCOMPARE(decorator->decoratedItems(), QList<QGraphicsItem *>{member});
}

void tst_SelectionReach::rotationKnobKeepsItsWholeDisc_data()
{
    // In the knob's coordinates: the disc of a 20-unit handle size is centred at (0, -10).
    QTest::addColumn<QPointF>("point");
    // The points of these rows lie 5 to about 7.1 units from the disc's centre, inside its radius
    // of 10; three of them are in the half nearer the knob's origin.
    QTest::newRow("upper half") << QPointF(0, -15);
    QTest::newRow("lower middle") << QPointF(0, -3);
    QTest::newRow("lower left") << QPointF(-5, -5);
    QTest::newRow("lower right") << QPointF(5, -5);
}

void tst_SelectionReach::rotationKnobKeepsItsWholeDisc()
{
    QFETCH(QPointF, point);
    ViewedSelection fixture;
    SelectionDecorator *decorator = fixture.decorator;
    PaletteStyling styling;
    // The rows' points are worked out for this size, so it is fixed here, before the selection
    // brings up the decoration.
    styling.setHandleSize(20);
    decorator->setStylingObject(&styling);
    Box *member = fixture.addBox(QPointF(-50, -30));
    QVERIFY(fixture.show());
    member->setSelected(true);
    AbstractHandle *knob = handleNamed(decorator, QStringLiteral("rotation_handle"));
    QVERIFY(knob);
    const QSizeF size = member->sceneBoundingRect().size();

    const QPoint at = pixelOnScreen(knob, fixture.view, point);
    QCOMPARE(itemUnderPointer(fixture.view, at), knob);
    fixture.drag(at, at + QPoint(60, 0), 6);
    // Only the amount of turn counts, not its direction.
    QVERIFY2(std::abs(decorator->tool<RotationTool>()->angle()) > 5,
             qPrintable(QString::number(decorator->tool<RotationTool>()->angle())));
    // Turning widens the upright box: at 5 degrees a 100 by 60 member already spans about 104.8
    // across.
    QVERIFY(member->sceneBoundingRect().size() != size);
    // Turned, not resized: the member keeps its extent along its own axes.
    QCOMPARE(member->boundingRect().size(), QSizeF(100, 60));
    // A pure rotation has determinant 1, so any scaling slipped into the transform would show
    // here.
    QVERIFY(qFuzzyCompare(std::abs(member->sceneTransform().determinant()), 1.0));
}

void tst_SelectionReach::pressReachesUnselectedItemInsideFrame_data()
{
    QTest::addColumn<qreal>("connectorZ");
    QTest::addColumn<bool>("addedFirst");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<int>("selectedAfter");
    // A plain click replaces the selection, leaving the connector alone; with Ctrl, in the last
    // row, it joins the two members and makes 3.
    QTest::newRow("below both members") << -1.0 << false << Qt::KeyboardModifiers() << 1;
    QTest::newRow("between the members in z") << 1.0 << false << Qt::KeyboardModifiers() << 1;
    QTest::newRow("equal z, added before them") << 0.0 << true << Qt::KeyboardModifiers() << 1;
    QTest::newRow("above both members") << 5.0 << false << Qt::KeyboardModifiers() << 1;
    QTest::newRow("below both members, Ctrl")
        << -1.0 << false << Qt::KeyboardModifiers(Qt::ControlModifier) << 3;
}

void tst_SelectionReach::pressReachesUnselectedItemInsideFrame()
{
    QFETCH(qreal, connectorZ);
    QFETCH(bool, addedFirst);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(int, selectedAfter);
    ViewedSelection fixture;
    SelectionDecorator *decorator = fixture.decorator;
    // A connector between two shapes, inside the frame around both.
    Box *connector = addedFirst ? fixture.addBox(QPointF(-100, -5), QSizeF(200, 10)) : nullptr;
    Box *a = fixture.addBox(QPointF(-200, -30));
    Box *b = fixture.addBox(QPointF(100, -30));
    if (!connector)
        connector = fixture.addBox(QPointF(-100, -5), QSizeF(200, 10));
    // The members now stand at z 0 and 2, which is what puts the rows' connector values of -1, 1
    // and 5 below, between and above them.
    b->setZValue(2);
    connector->setZValue(connectorZ);
    QVERIFY(fixture.show());
    a->setSelected(true);
    b->setSelected(true);
    QCOMPARE(asSet(decorator->decoratedItems()), asSet({a, b}));
    const QPointF aPos = a->scenePos();

    // The origin lies on the connector but on neither member: they end at x -100 and begin at x
    // 100. Only the decoration can compete for this press.
    const QPoint at = fixture.toViewport(QPointF(0, 0));
    fixture.press(at, Qt::LeftButton, modifiers);
    fixture.release(at, Qt::LeftButton, modifiers);
    QVERIFY(connector->isSelected());
    QCOMPARE(fixture.scene.selectedItems().size(), selectedAfter);
    QVERIFY(decorator->decoratedItems().contains(connector));
    QCOMPARE(decorator->decoratedItems().size(), selectedAfter);
    // The click must not nudge the former member. Scene positions are compared because its parent
    // may change along with the selection.
    QCOMPARE(a->scenePos(), aPos);
}

void tst_SelectionReach::itemBetweenMembersShowsBelowBoth()
{
    // The known limit: while selected, the members are one group, stacked where the topmost
    // of them stands.
    ViewedSelection fixture;
    Box *a = fixture.addBox(QPointF(-200, -30));
    Box *between = fixture.addBox(QPointF(-150, -10), QSizeF(200, 20));
    Box *b = fixture.addBox(QPointF(0, -30));
    between->setZValue(1);
    b->setZValue(2);
    QVERIFY(fixture.show());
    // Inside both a, which spans x -200 to -100, and the item between, which starts at -150, but
    // clear of b.
    const QPointF overA(-120, 0);
    QCOMPARE(firstBoxAt(fixture.scene, overA), between);
    a->setSelected(true);
    b->setSelected(true);
    QVERIFY(fixture.decorator->decoration());
    // Though a has z 0 and the other item z 1, a now shows on top, because it is stacked with b at
    // z 2.
    QCOMPARE(firstBoxAt(fixture.scene, overA), a);
    fixture.scene.clearSelection();
    // Clearing the selection must bring back the stacking the items had before.
    QCOMPARE(firstBoxAt(fixture.scene, overA), between);
}

void tst_SelectionReach::pressOnFrameAreaDragsGroup_data()
{
    QTest::addColumn<QPointF>("point");
    // Within the frame, which reaches down to y 30, but below the connector, which ends at y 5,
    // and between the two members.
    QTest::newRow("empty frame area") << QPointF(50, 20);
    QTest::newRow("member") << QPointF(-150, 0);
    QTest::newRow("frame line") << QPointF(60, 29);
    // A label that neither selects nor moves lets the press through, as without a decoration.
    QTest::newRow("inert item below the members") << QPointF(-40, -20);
}

void tst_SelectionReach::pressOnFrameAreaDragsGroup()
{
    QFETCH(QPointF, point);
    ViewedSelection fixture;
    SelectionDecorator *decorator = fixture.decorator;
    Box *a = fixture.addBox(QPointF(-200, -30));
    Box *b = fixture.addBox(QPointF(100, -30));
    // Above the members in z, outside the press point.
    Box *connector = fixture.addBox(QPointF(-100, -5), QSizeF(200, 10));
    connector->setZValue(3);
    // Empty flags make the item neither selectable nor movable; it covers x -60 to -20 and y -28
    // to -12, around the last row's press point.
    Box *inert =
        fixture.addBox(QPointF(-60, -28), QSizeF(40, 16), QGraphicsItem::GraphicsItemFlags());
    inert->setZValue(-1);
    QVERIFY(fixture.show());
    a->setSelected(true);
    b->setSelected(true);

    const QPoint at = fixture.toViewport(point);
    fixture.drag(at, at + QPoint(0, 50), 5);
    // Both members go from y -30 to 20, the full 50 pixels of the drag at scale 1, wherever in the
    // frame the press fell.
    QCOMPARE(a->scenePos(), QPointF(-200, 20));
    QCOMPARE(b->scenePos(), QPointF(100, 20));
    QCOMPARE(connector->scenePos(), QPointF(-100, -5));
    QCOMPARE(inert->scenePos(), QPointF(-60, -28));
    QCOMPARE(asSet(decorator->decoratedItems()), asSet({a, b}));
}

// The macro supplies a main function with the application object that the views need. The moc
// output is included below because the Q_OBJECT class is declared in a source file.
QTEST_MAIN(tst_SelectionReach)
#include "tst_selectionreach.moc"
