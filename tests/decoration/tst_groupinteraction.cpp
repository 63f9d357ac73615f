// SPDX-License-Identifier: MIT
#include "GroupScene.h"
#include "MoveEater.h"
#include "RecordingStyling.h"
#include "SceneMouse.h"
#include "TestItems.h"
#include "ViewFixture.h"

#include <gvdecor/decoration/GroupDecoration.h>
#include <gvdecor/styling/StylingObject.h>
#include <gvdecor/tools/RotationTool.h>
#include <gvdecor/tools/ScaleTool.h>

#include <QGraphicsLineItem>
#include <QGraphicsSceneMouseEvent>
#include <QImage>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>

namespace {

// An item under the decoration that takes every press and double-click offered to it.
class PressRecorder : public PlainObject
{
    Q_OBJECT
public:
    using PlainObject::PlainObject;

    // In order of arrival. The scene can turn a double-click into a press for a lower item, so the
    // two lists show which of the handlers was called.
    QList<Qt::MouseButton> presses;
    QList<Qt::MouseButton> doubleClicks;

protected:
    // Neither handler calls the base class, which would ignore the event for an item that is
    // neither movable nor selectable. The event stays accepted, and the scene makes this item its
    // mouse grabber.
    void mousePressEvent(QGraphicsSceneMouseEvent *event) override { presses << event->button(); }
    void mouseDoubleClickEvent(QGraphicsSceneMouseEvent *event) override
    {
        doubleClicks << event->button();
    }
};

// Two wrapped items, (-50, -50) to (250, 150) in the scene: the frame.
struct FramedScene : GroupScene
{
    // The items cover (-50, -50) to (50, 0) and (150, 100) to (250, 150). The frame's centre,
    // (100, 50), therefore lies on neither of them, and a press there meets the frame itself.
    FramedScene()
    {
        decoration->setItems({addObject(QPointF(-50, -50)), addObject(QPointF(150, 100))});
    }
};

// Used both for the upper frame pen and for the pixel that is read back.
const QRgb frameColour = qRgb(255, 0, 0);

// A connector line from a fixed point to the centre of the item it follows, as a diagram's
// edge follows its node.
class Connector : public QGraphicsLineItem
{
public:
    // The line is set first for the sake of its start point, because follow() keeps p1 and
    // replaces p2. The node is borrowed and must exist whenever follow() runs.
    Connector(const QPointF &from, QGraphicsItem *node)
        : m_node(node)
    {
        setLine(QLineF(from, QPointF()));
        follow();
    }

    // Takes the centre in scene coordinates and uses it as the line's own. That holds while the
    // connector has no parent and stays untransformed at the origin.
    void follow()
    {
        setLine(QLineF(line().p1(), m_node->mapToScene(m_node->boundingRect().center())));
        ++follows;
    }

    // Counts the constructor's call as well, so a test sets it to 0 before the step it wants to
    // measure.
    int follows = 0;

private:
    QGraphicsItem *m_node;
};

// A node that moves its connector whenever its place in the scene changes, or a label, its
// child, that does it for the node: Qt tells both when an ancestor moves.
class Follower : public QGraphicsRectItem
{
public:
    Follower(const QRectF &rect, QGraphicsItem *parent = nullptr)
        : QGraphicsRectItem(rect, parent)
    {
        // Qt sends ItemScenePositionHasChanged to items with this flag; without it itemChange()
        // would not hear of an ancestor's move.
        setFlag(ItemSendsScenePositionChanges);
    }

    // Null until the test has built the connector, which in turn needs the node; moves made before
    // that are skipped.
    Connector *connector = nullptr;

protected:
    QVariant itemChange(GraphicsItemChange change, const QVariant &value) override
    {
        // The "has changed" notice comes after the move, so follow() reads the new place. The
        // notice before a change would leave the line one step behind.
        if (change == ItemScenePositionHasChanged && connector)
            connector->follow();
        return QGraphicsRectItem::itemChange(change, value);
    }
};

} // namespace

// Drives the decoration with mouse events, through a real view or straight into the scene, and
// checks three things: what moves, what is announced and what is painted.
class tst_GroupInteraction : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void dragsGroupThroughView_data();
    void dragsGroupThroughView();
    void clickThroughViewEditsNothing();
    void dragMovesSelectedItemsOnce_data();
    void dragMovesSelectedItemsOnce();
    void editsOnlyAfterRealMove_data();
    void editsOnlyAfterRealMove();
    void ignoresReleaseOfOtherButtonDuringDrag();
    void editsNothingWhenMovesAreTakenElsewhere();
    void announcesSceneGeometryOnEveryDragStep();
    void connectorsFollowWrappedItems_data();
    void connectorsFollowWrappedItems();
    void announcesSceneGeometryAfterEachChange_data();
    void announcesSceneGeometryAfterEachChange();
    void toolStepsAnnounceSceneGeometryOnceAfterTheirCycle_data();
    void toolStepsAnnounceSceneGeometryOnceAfterTheirCycle();
    void reportsScenePositionsOnlyWhileSomeoneListens();
    void lettingLeftDoubleClicksThrough_data();
    void lettingLeftDoubleClicksThrough();
    void paintsFrameOnlyWhenVisible_data();
    void paintsFrameOnlyWhenVisible();
    void repaintsOnEveryBoundsVisibility();
};

// The area inside the frame has to take the drag whether or not its lines are drawn.
void tst_GroupInteraction::dragsGroupThroughView_data()
{
    QTest::addColumn<bool>("visible");
    QTest::newRow("frame shown") << true;
    QTest::newRow("frame hidden") << false;
}

void tst_GroupInteraction::dragsGroupThroughView()
{
    QFETCH(bool, visible);
    ViewFixture fixture;
    auto *decoration = new GroupDecoration;
    fixture.scene.addItem(decoration);
    RecordingStyling styling;
    decoration->setStylingObject(&styling);
    decoration->setBoundsVisible(visible);

    // A selected movable item would move a second time on its own if Qt saw it movable.
    auto *movable = new SizedObject(QSizeF(60, 40));
    fixture.scene.addItem(movable);
    movable->setPos(-150, -100);
    movable->setFlags(QGraphicsItem::ItemIsMovable | QGraphicsItem::ItemIsSelectable);
    movable->setSelected(true);
    auto *fixed = new SizedObject(QSizeF(100, 50));
    fixture.scene.addItem(fixed);
    fixed->setPos(50, 40);
    decoration->setItems({movable, fixed});
    QVERIFY(fixture.show());

    // Read after wrapping, so that the differences below come from the drag alone.
    const QPointF decorationPos = decoration->pos();
    const QPointF movableAt = movable->scenePos();
    const QPointF fixedAt = fixed->scenePos();
    QSignalSpy edits(decoration, &GroupDecoration::contentEdited);
    QSignalSpy cycles(decoration, &GroupDecoration::geometryChanged);

    // Into the gap between the items, inside the frame.
    const QPoint from = fixture.toViewport(QPointF(0, 0));
    const QPoint to = from + QPoint(60, 40);
    fixture.press(from);
    for (int i = 1; i <= 6; ++i) {
        // Scaling a QPoint rounds to whole pixels: y goes 7, 13, 20, 27, 33, 40. The sixth step
        // lands exactly on `to`.
        fixture.move(from + (to - from) * (i / 6.0));
        // The flags must look untouched to a host during the drag too, not just after it.
        QVERIFY(movable->flags() & QGraphicsItem::ItemIsMovable);
        QVERIFY(!(fixed->flags() & QGraphicsItem::ItemIsMovable));
        QCOMPARE(edits.count(), 0);
    }
    fixture.release(to);

    const QPointF travel = fixture.view.mapToScene(to) - fixture.view.mapToScene(from);
    // Pins the view to one pixel per scene unit, so the travel in the comparisons below equals the
    // pixels dragged.
    QCOMPARE(travel, QPointF(60, 40));
    QCOMPARE(decoration->pos(), decorationPos + travel);
    QCOMPARE(movable->scenePos(), movableAt + travel);
    QCOMPARE(fixed->scenePos(), fixedAt + travel);
    QVERIFY(movable->isSelected());
    QCOMPARE(movable->parentItem(), decoration);
    QCOMPARE(edits.count(), 1);
    // The drag moves the decoration and leaves the items' places inside it alone, so there is
    // nothing to measure again.
    QCOMPARE(cycles.count(), 0);
}

void tst_GroupInteraction::dragMovesSelectedItemsOnce_data()
{
    QTest::addColumn<int>("depth"); // of the selected movable item below the decoration
    QTest::newRow("a wrapped item") << 1;
    QTest::newRow("a wrapped item's child") << 2;
    QTest::newRow("a wrapped item's grandchild") << 3;
}

void tst_GroupInteraction::dragMovesSelectedItemsOnce()
{
    QFETCH(int, depth);
    GroupScene f;
    SceneMouse mouse(&f.scene);
    SizedObject *a = f.addObject(QPointF(-50, -50));
    SizedObject *b = f.addObject(QPointF(150, 100));
    QGraphicsItem *selected = a;
    // Depth 1 runs no round and keeps the wrapped item itself. Depth 3 runs two, and the innermost
    // child becomes the selected one.
    for (int level = 1; level < depth; ++level) {
        auto *child = new SizedObject(QSizeF(20, 10), selected);
        child->setPos(5, 5);
        selected = child;
    }
    selected->setFlags(QGraphicsItem::ItemIsMovable | QGraphicsItem::ItemIsSelectable);
    selected->setSelected(true);
    f.decoration->setItems({a, b});
    // Taken after setItems(), which makes the items children of the decoration, so both values
    // describe the state just before the drag.
    const QPointF before = selected->scenePos();
    const QPointF inParent = selected->pos();

    // Into the gap between the items, inside the frame.
    const QPointF from(100, 25);
    mouse.drag(from, from + QPointF(30, 20), 3);

    QCOMPARE(f.decoration->pos(), QPointF(30, 20));
    // An item that also moved by itself would be off by twice the distance, (60, 40). The
    // unchanged pos() below rules out the same thing from within its parent.
    QCOMPARE(selected->scenePos(), before + QPointF(30, 20));
    QCOMPARE(selected->pos(), inParent);
    QVERIFY(selected->flags() & QGraphicsItem::ItemIsMovable);
    QVERIFY(selected->isSelected());
}

void tst_GroupInteraction::clickThroughViewEditsNothing()
{
    ViewFixture fixture;
    auto *decoration = new GroupDecoration;
    fixture.scene.addItem(decoration);
    auto *item = new SizedObject;
    fixture.scene.addItem(item);
    decoration->setItems({item});
    QVERIFY(fixture.show());
    QSignalSpy edits(decoration, &GroupDecoration::contentEdited);

    // Pressed on the wrapped item, not in a gap: a press and release at one point must not count
    // as an edit there either.
    const QPoint at = fixture.toViewport(item, QPointF(50, 25));
    fixture.press(at);
    fixture.release(at);
    QCOMPARE(edits.count(), 0);
    QCOMPARE(decoration->pos(), QPointF());
}

// `moves` are the move events sent between press and release, and `edits` is how often
// contentEdited is expected. The release has a column of its own because its position may differ
// from the last move.
void tst_GroupInteraction::editsOnlyAfterRealMove_data()
{
    QTest::addColumn<QPointF>("press");
    QTest::addColumn<QList<QPointF>>("moves");
    QTest::addColumn<QPointF>("release");
    QTest::addColumn<int>("button");
    QTest::addColumn<int>("edits");

    // The centre of the frame, with no item beneath it.
    const QPointF p(100, 50);
    QTest::newRow("click") << p << QList<QPointF>() << p << int(Qt::LeftButton) << 0;
    QTest::newRow("drag") << p << QList<QPointF>({QPointF(130, 60), QPointF(160, 80)})
                          << QPointF(160, 80) << int(Qt::LeftButton) << 1;
    // The decoration does move on the way, but the net travel is zero, so the release has no edit
    // to report.
    QTest::newRow("drag back to the start")
        << p << QList<QPointF>({QPointF(160, 80), p}) << p << int(Qt::LeftButton) << 0;
    QTest::newRow("release within fuzzy equality")
        << p << QList<QPointF>() << QPointF(100 + 1e-11, 50) << int(Qt::LeftButton) << 0;
    // The decoration moves only on move events: a release elsewhere alone edits nothing.
    QTest::newRow("release elsewhere without a move")
        << p << QList<QPointF>() << QPointF(130, 60) << int(Qt::LeftButton) << 0;
    // Qt compares doubles with a relative tolerance of 1e-12, which at 100 is 1e-10. A step of
    // 1e-9 is above that and counts as a move, while the 1e-11 of the row before last is below it.
    QTest::newRow("tiny move") << p << QList<QPointF>({QPointF(100 + 1e-9, 50)})
                               << QPointF(100 + 1e-9, 50) << int(Qt::LeftButton) << 1;
    // At zero there is no magnitude for a relative tolerance to work with, so 1e-11, too small to
    // matter at 100, is a real move here.
    QTest::newRow("zero coordinate, tiny move")
        << QPointF(0, 50) << QList<QPointF>({QPointF(1e-11, 50)}) << QPointF(1e-11, 50)
        << int(Qt::LeftButton) << 1;
    QTest::newRow("right-button drag")
        << p << QList<QPointF>({QPointF(160, 80)}) << QPointF(160, 80) << int(Qt::RightButton) << 0;
}

void tst_GroupInteraction::editsOnlyAfterRealMove()
{
    QFETCH(QPointF, press);
    QFETCH(QList<QPointF>, moves);
    QFETCH(QPointF, release);
    QFETCH(int, button);
    QFETCH(int, edits);

    FramedScene f;
    const QPointF start = f.decoration->pos();
    QSignalSpy spy(f.decoration, &GroupDecoration::contentEdited);
    SceneMouse mouse(&f.scene);
    const auto mouseButton = static_cast<Qt::MouseButton>(button);
    QVERIFY(mouse.press(press, mouseButton));
    // The decoration takes the press of either button, so a right-button drag is also delivered to
    // it and has to be left without effect.
    QCOMPARE(f.scene.mouseGrabberItem(), f.decoration);
    for (const QPointF &to : moves)
        mouse.move(to);
    mouse.release(release, mouseButton);

    QCOMPARE(spy.count(), edits);
    // Only the left button drags, by the pointer's travel since the press.
    const QPointF travel =
        mouseButton == Qt::LeftButton && !moves.isEmpty() ? moves.last() - press : QPointF();
    QCOMPARE(f.decoration->pos(), start + travel);
}

void tst_GroupInteraction::ignoresReleaseOfOtherButtonDuringDrag()
{
    FramedScene f;
    QSignalSpy edits(f.decoration, &GroupDecoration::contentEdited);
    SceneMouse mouse(&f.scene);
    // Only the release of the button that began the drag may end it. The right button's press and
    // release in between must neither report the edit early nor stop the left button's release
    // from reporting it.
    mouse.press(QPointF(100, 50));
    mouse.move(QPointF(160, 80));
    mouse.press(QPointF(160, 80), Qt::RightButton);
    mouse.release(QPointF(170, 90), Qt::RightButton);
    QCOMPARE(edits.count(), 0);
    mouse.release(QPointF(170, 90));
    QCOMPARE(edits.count(), 1);
    // The travel up to the last move, (160, 80) - (100, 50). The releases at (170, 90) add
    // nothing, as no move event went there.
    QCOMPARE(f.decoration->pos(), QPointF(60, 30));
}

void tst_GroupInteraction::editsNothingWhenMovesAreTakenElsewhere()
{
    FramedScene f;
    // Has to exist before the drag starts and for as long as it lasts.
    const MoveEater eater(&f.scene);
    QSignalSpy edits(f.decoration, &GroupDecoration::contentEdited);
    SceneMouse mouse(&f.scene);
    mouse.drag(QPointF(100, 50), QPointF(160, 80), 5);

    // All five steps were taken, so the decoration saw a press and a release (60, 30) apart. That
    // distance alone must not count as an edit.
    QCOMPARE(eater.eaten, 5);
    QCOMPARE(f.decoration->pos(), QPointF());
    QCOMPARE(edits.count(), 0);
}

void tst_GroupInteraction::announcesSceneGeometryOnEveryDragStep()
{
    FramedScene f;
    QSignalSpy scene(f.decoration, &GroupDecoration::sceneGeometryChanged);
    QSignalSpy cycles(f.decoration, &GroupDecoration::geometryChanged);
    QList<QPointF> seen;
    // Reads the position inside the signal: an announcement sent before the move would record the
    // previous step's place.
    connect(f.decoration, &GroupDecoration::sceneGeometryChanged, f.decoration,
            [&]() { seen << f.decoration->scenePos(); });

    SceneMouse mouse(&f.scene);
    mouse.press(QPointF(100, 50));
    // The press by itself announces nothing. The five announcements below belong to the five
    // moves, and the release adds none.
    QCOMPARE(scene.count(), 0);
    for (int i = 1; i <= 5; ++i)
        mouse.move(QPointF(100 + 10 * i, 50 + 4 * i));
    mouse.release(QPointF(150, 70));

    // A frame drag runs no update cycle, yet every step is announced, with the step done.
    QCOMPARE(cycles.count(), 0);
    QCOMPARE(scene.count(), 5);
    QCOMPARE(seen.first(), QPointF(10, 4));
    QCOMPARE(seen.last(), QPointF(50, 20));
}

void tst_GroupInteraction::connectorsFollowWrappedItems_data()
{
    QTest::addColumn<bool>("byChildLabel");
    QTest::newRow("the node tells its connector") << false;
    QTest::newRow("a child label tells the connector") << true;
}

void tst_GroupInteraction::connectorsFollowWrappedItems()
{
    QFETCH(bool, byChildLabel);

    // Declared before the scene, so the tool outlives the decoration that uses it.
    RotationTool rotation;
    GroupScene f;
    f.decoration->setTools({&rotation});
    Follower *node = nullptr;
    QGraphicsRectItem *plainNode = nullptr;
    // The label is the one that hears of scene position changes, yet the plain rectangle is the
    // item that is wrapped and whose centre the line must meet.
    if (byChildLabel) {
        plainNode = f.scene.addRect(QRectF(0, 0, 100, 50));
        node = new Follower(QRectF(10, 10, 20, 10), plainNode);
    } else {
        node = new Follower(QRectF(0, 0, 100, 50));
        f.scene.addItem(node);
    }
    QGraphicsItem *followed = byChildLabel ? static_cast<QGraphicsItem *>(plainNode) : node;
    followed->setPos(50, 40);
    auto *connector = new Connector(QPointF(-200, -200), followed);
    f.scene.addItem(connector);
    node->connector = connector;
    f.decoration->setItems({followed, f.addObject(QPointF(300, 40))});
    // Evaluated anew at each call, since wrapping, dragging and turning all change the mapping.
    const auto centre = [followed]() {
        return followed->mapToScene(followed->boundingRect().center());
    };
    QCOMPARE(connector->line().p2(), centre());

    // A frame drag in the gap between the two items, then a turn by the rotation knob.
    SceneMouse mouse(&f.scene);
    connector->follows = 0;
    // The items end at x = 150 and begin at x = 300, so the press at 200 meets the frame.
    mouse.drag(QPointF(200, 60), QPointF(240, 90), 5);
    QCOMPARE(f.decoration->pos(), QPointF(40, 30));
    // One call per step: each move of the decoration reaches the node once, without repeats.
    QCOMPARE(connector->follows, 5);
    QCOMPARE(connector->line().p2(), centre());

    QGraphicsItem *knob = nullptr;
    // The knob is found by its object name. Wrapped items are children too and may be no QObjects,
    // hence the null test first.
    for (QGraphicsItem *child : f.decoration->childItems()) {
        if (child->toGraphicsObject()
            && child->toGraphicsObject()->objectName() == QLatin1String("rotation_handle"))
            knob = child;
    }
    QVERIFY(knob);
    const QPointF grip = knob->mapToScene(0, -10);
    // Read after the frame drag, which has shifted the frame's centre by (40, 30).
    const QPointF pivot = f.decoration->mapToScene(f.decoration->itemsRect().center());
    const QPointF before = centre();
    connector->follows = 0;
    // The target is the grip turned by 40 degrees about the frame's centre, so the pointer keeps
    // its distance from the pivot at the end of the drag.
    mouse.drag(grip, pivot + QTransform().rotate(40).map(grip - pivot), 4);
    QVERIFY(rotation.angle() != 0.0);
    QVERIFY(connector->follows > 0);
    // Shows that the turn really carried the node away; otherwise the last comparison would hold
    // with a line that had not followed.
    QVERIFY(QLineF(before, centre()).length() > 1);
    QCOMPARE(connector->line().p2(), centre());
}

// A move or transform of the decoration or of an ancestor needs no new measuring, so it counts 0
// cycles but 1 announcement. A change to the contents runs a cycle, and that one is followed by a
// single announcement.
void tst_GroupInteraction::announcesSceneGeometryAfterEachChange_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<int>("cycles");
    QTest::addColumn<int>("announcements");

    QTest::newRow("update cycle") << QStringLiteral("update") << 1 << 1;
    QTest::newRow("wrapped item moved") << QStringLiteral("item") << 1 << 1;
    QTest::newRow("decoration moved") << QStringLiteral("move") << 0 << 1;
    QTest::newRow("decoration rotated") << QStringLiteral("rotate") << 0 << 1;
    QTest::newRow("decoration scaled") << QStringLiteral("scale") << 0 << 1;
    QTest::newRow("decoration transformed") << QStringLiteral("transform") << 0 << 1;
    QTest::newRow("ancestor moved") << QStringLiteral("ancestor") << 0 << 1;
    QTest::newRow("unrelated item moved") << QStringLiteral("other") << 0 << 0;
}

void tst_GroupInteraction::announcesSceneGeometryAfterEachChange()
{
    QFETCH(QString, change);
    QFETCH(int, cycles);
    QFETCH(int, announcements);

    QGraphicsScene scene;
    auto *ancestor = new PlainObject;
    scene.addItem(ancestor);
    // The decoration and the item share an ancestor, so one row can move both without touching the
    // decoration's own position.
    auto *decoration = new GroupDecoration(ancestor);
    auto *item = new SizedObject;
    item->setParentItem(ancestor);
    auto *other = new SizedObject;
    scene.addItem(other);
    decoration->setItems({item});

    // Attached after setItems(), so what wrapping itself sends is not counted.
    QSignalSpy cycleSpy(decoration, &GroupDecoration::geometryChanged);
    QSignalSpy sceneSpy(decoration, &GroupDecoration::sceneGeometryChanged);
    QStringList order;
    connect(decoration, &GroupDecoration::geometryChanged, decoration,
            [&]() { order << QStringLiteral("geometry"); });
    connect(decoration, &GroupDecoration::sceneGeometryChanged, decoration,
            [&]() { order << QStringLiteral("scene"); });

    if (change == QLatin1String("update"))
        decoration->updateDecoration();
    else if (change == QLatin1String("item"))
        item->setX(item->x() + 5);
    else if (change == QLatin1String("move"))
        decoration->setPos(7, 3);
    else if (change == QLatin1String("rotate"))
        decoration->setRotation(30);
    else if (change == QLatin1String("scale"))
        decoration->setScale(1.5);
    else if (change == QLatin1String("transform"))
        decoration->setTransform(QTransform::fromScale(2, 1));
    else if (change == QLatin1String("ancestor"))
        ancestor->setPos(20, 10);
    else
        other->setPos(20, 10);

    QCOMPARE(cycleSpy.count(), cycles);
    QCOMPARE(sceneSpy.count(), announcements);
    // The cycle must be finished before the scene geometry is announced, so that a listener to the
    // second signal finds the new measurements.
    if (cycles > 0)
        QCOMPARE(order, QStringList({QStringLiteral("geometry"), QStringLiteral("scene")}));
}

void tst_GroupInteraction::toolStepsAnnounceSceneGeometryOnceAfterTheirCycle_data()
{
    // Apart from "apply", the value is also the object name by which childNamed() finds the
    // handle.
    QTest::addColumn<QString>("step");
    QTest::newRow("applyTransform") << QStringLiteral("apply");
    QTest::newRow("scale handle drag") << QStringLiteral("bottom_right_handle");
    QTest::newRow("rotation handle drag") << QStringLiteral("rotation_handle");
}

void tst_GroupInteraction::toolStepsAnnounceSceneGeometryOnceAfterTheirCycle()
{
    QFETCH(QString, step);

    RotationTool rotation;
    ScaleTool scale(QSet<Qt::WindowFrameSection>{Qt::BottomRightSection}, ScaleTool::IgnoreAspect);
    QGraphicsScene scene;
    auto *ancestor = new PlainObject;
    scene.addItem(ancestor);
    auto *decoration = new GroupDecoration(ancestor);
    decoration->setTools({&rotation, &scale});
    auto *item = new SizedObject;
    item->setParentItem(ancestor);
    decoration->setItems({item});

    QStringList order;
    connect(decoration, &GroupDecoration::geometryChanged, decoration,
            [&]() { order << QStringLiteral("geometry"); });
    connect(decoration, &GroupDecoration::sceneGeometryChanged, decoration, [&]() {
        // Announced with the handles already in their new places.
        QCOMPARE(decoration->boundingRect(), decoration->childrenBoundingRect());
        order << QStringLiteral("scene");
    });
    const QTransform before = decoration->sceneTransform();
    // The number of edits the row makes: 1 for a direct call, or one per mouse move of the drag.
    int steps = 1;
    if (step == QLatin1String("apply")) {
        decoration->applyTransform(QTransform::fromScale(2, 1.5));
        QCOMPARE(decoration->transform(), QTransform::fromScale(2, 1.5));
    } else {
        QGraphicsItem *handle = childNamed(decoration, step);
        QVERIFY(handle);
        // Gripped at its centre in scene coordinates, wherever the tool has placed it.
        const QPointF grip = handle->mapToScene(handle->boundingRect().center());
        SceneMouse mouse(&scene);
        steps = 4;
        mouse.drag(grip, grip + QPointF(40, 30), steps);
    }
    // Guards against a drag that missed the handle and changed nothing.
    QVERIFY(decoration->sceneTransform() != before);
    QStringList expected;
    // Strict pairs: a drag of four steps expects eight entries. Announcing both the transform and
    // the cycle it causes would put a second "scene" into each step.
    for (int i = 0; i < steps; ++i)
        expected << QStringLiteral("geometry") << QStringLiteral("scene");
    QCOMPARE(order, expected);

    // Moves of an ancestor are still announced afterwards.
    order.clear();
    ancestor->setPos(20, 10);
    // A tool step must not leave the announcements suppressed, and moving the ancestor changes no
    // measurements, so a lone "scene" is expected.
    QCOMPARE(order, QStringList{QStringLiteral("scene")});
}

void tst_GroupInteraction::reportsScenePositionsOnlyWhileSomeoneListens()
{
    QGraphicsScene scene;
    auto *ancestor = new PlainObject;
    scene.addItem(ancestor);
    auto *decoration = new GroupDecoration(ancestor);
    // The flag makes Qt report every move of an ancestor, a cost the decoration should carry only
    // for a listener.
    const auto reporting = [decoration]() {
        return decoration->flags().testFlag(QGraphicsItem::ItemSendsScenePositionChanges);
    };
    QVERIFY(!reporting());

    int announced = 0;
    QMetaObject::Connection first = connect(decoration, &GroupDecoration::sceneGeometryChanged,
                                            decoration, [&announced]() { ++announced; });
    QMetaObject::Connection second = connect(decoration, &GroupDecoration::sceneGeometryChanged,
                                             decoration, [&announced]() { ++announced; });
    QVERIFY(reporting());
    QObject::disconnect(first);
    // One of two receivers is left, so the reports have to go on; the ancestor's move then reaches
    // exactly that one.
    QVERIFY(reporting());
    ancestor->setPos(5, 0);
    QCOMPARE(announced, 1);
    // Once nobody listens, the next step stops the reports.
    QObject::disconnect(second);
    // Disconnecting is not expected to clear the flag by itself. This edit gives the decoration
    // the occasion to notice that nobody is connected.
    decoration->applyTransform(QTransform::fromTranslate(1, 0));
    QVERIFY(!reporting());
    QCOMPARE(announced, 1);

    // A receiver that comes later hears of the next move.
    QSignalSpy spy(decoration, &GroupDecoration::sceneGeometryChanged);
    // The spy connects to the signal like any receiver, which is enough to switch the reports on
    // again.
    QVERIFY(reporting());
    ancestor->setPos(10, 0);
    QCOMPARE(spy.count(), 1);
}

void tst_GroupInteraction::lettingLeftDoubleClicksThrough_data()
{
    QTest::addColumn<int>("button");
    QTest::newRow("left button: offered to the item below") << int(Qt::LeftButton);
    QTest::newRow("right button: stays accepted") << int(Qt::RightButton);
}

void tst_GroupInteraction::lettingLeftDoubleClicksThrough()
{
    QFETCH(int, button);
    const auto mouseButton = static_cast<Qt::MouseButton>(button);
    FramedScene f;
    auto *below = new PressRecorder(QRectF(-100, -100, 400, 300));
    f.scene.addItem(below);
    // Beneath the decoration and larger than the frame, so it would get whatever the decoration
    // lets through at this point.
    below->setZValue(-1);
    SceneMouse mouse(&f.scene);
    const QPointF at(100, 50);

    mouse.press(at, mouseButton);
    mouse.release(at, mouseButton);
    // The first click is over and nothing holds the mouse, so the scene looks for a receiver
    // afresh when the double-click comes.
    QCOMPARE(f.scene.mouseGrabberItem(), nullptr);
    QVERIFY(below->presses.isEmpty());
    QVERIFY(mouse.doubleClick(at, mouseButton));

    if (mouseButton == Qt::LeftButton) {
        // Ignored by the decoration, so the scene hands it on; to the next item it is a press.
        QCOMPARE(below->presses, QList<Qt::MouseButton>({Qt::LeftButton}));
        // The item that accepted the press now holds the mouse, so the rest of the gesture is its
        // own.
        QCOMPARE(f.scene.mouseGrabberItem(), below);
    } else {
        QVERIFY(below->presses.isEmpty());
        // Both lists have to be empty, since a double-click passed on could arrive as either kind
        // of event.
        QVERIFY(below->doubleClicks.isEmpty());
        QCOMPARE(f.scene.mouseGrabberItem(), f.decoration);
    }
    QCOMPARE(f.decoration->pos(), QPointF());
}

void tst_GroupInteraction::paintsFrameOnlyWhenVisible_data()
{
    QTest::addColumn<bool>("visible");
    QTest::newRow("shown") << true;
    QTest::newRow("hidden") << false;
}

void tst_GroupInteraction::paintsFrameOnlyWhenVisible()
{
    QFETCH(bool, visible);
    FramedScene f;
    RecordingStyling styling;
    // The wide pen goes beneath the narrow one, so the middle of the line shows the upper pen's
    // red, which is the colour looked for below.
    styling.pens[StylingObject::FrameUnderRole] = QPen(Qt::blue, 5);
    styling.pens[StylingObject::FrameOverRole] = QPen(QColor(frameColour), 3);
    f.decoration->setStylingObject(&styling);
    f.decoration->setBoundsVisible(visible);
    QCOMPARE(f.decoration->isBoundsVisible(), visible);

    // Scene (-100, -100) lands on pixel (0, 0).
    QImage image(400, 300, QImage::Format_ARGB32);
    // White stands for "nothing painted here" in the pixel checks.
    image.fill(Qt::white);
    QPainter painter(&image);
    f.scene.render(&painter, QRectF(0, 0, 400, 300), QRectF(-100, -100, 400, 300));
    painter.end();

    // Both frame pens must have been asked for. A hidden frame should not even request them, which
    // the pixels alone could not show.
    const bool framePainted = styling.log.contains(QStringLiteral("pen(2,false)"))
        && styling.log.contains(QStringLiteral("pen(3,false)"));
    QCOMPARE(framePainted, visible);
    // The frame's top edge where no item covers it, and an item that paints either way.
    QCOMPARE(image.pixel(250, 50) == frameColour, visible);
    // This pixel is scene point (150, -30), 20 units below the top edge and outside both items:
    // the frame is an outline without a fill.
    QCOMPARE(image.pixel(250, 70), qRgb(255, 255, 255));
    // Scene point (0, -25), inside the first item.
    QCOMPARE(QColor(image.pixel(100, 75)), QColor(Qt::gray));
}

void tst_GroupInteraction::repaintsOnEveryBoundsVisibility()
{
    FramedScene f;
    // The scene gathers its changes and emits changed() from the event loop. This round uses up
    // what the set-up caused, before the spy listens.
    QCoreApplication::processEvents();
    QSignalSpy changed(&f.scene, &QGraphicsScene::changed);
    QCoreApplication::processEvents();
    // Confirms that the scene has come to rest, so the one signal counted below comes from
    // setBoundsVisible().
    QCOMPARE(changed.count(), 0);

    // Also when the value stays what it was.
    f.decoration->setBoundsVisible(false);
    QCoreApplication::processEvents();
    QCOMPARE(changed.count(), 1);
    const QList<QRectF> region = changed.first().first().value<QList<QRectF>>();
    // The region may arrive in several pieces, so they are joined before asking whether the whole
    // decoration, handles included, is repainted.
    QRectF united;
    for (const QRectF &rect : region)
        united |= rect;
    QVERIFY(united.contains(f.decoration->sceneBoundingRect()));
}

QTEST_MAIN(tst_GroupInteraction)
#include "tst_groupinteraction.moc"
