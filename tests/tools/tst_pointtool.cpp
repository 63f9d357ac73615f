// SPDX-License-Identifier: MIT
#include <gvdecor/decoration/GroupDecoration.h>
#include <gvdecor/handles/PointHandle.h>
#include <gvdecor/tools/PointTool.h>

#include "MoveEater.h"
#include "RecordingStyling.h"
#include "SceneMouse.h"
#include "TestItems.h"
#include "ViewFixture.h"

#include <QGraphicsScene>
#include <QPainter>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QtMath>

#include <memory>

namespace {

// Where the target sits in the decoration: position, rotation and scale, as item properties.
struct Placement
{
    // Given in the decoration's coordinates. ToolScene maps it to the scene before placing the
    // target, so (70, 30) becomes (100, 50) in the scene.
    QPointF pos;
    qreal rotation = 0;
    qreal scale = 1;

    // The target's coordinates to the decoration's, worked out by hand.
    QTransform transform() const
    {
        // QTransform applies the last call first, so a point is scaled, then turned, then shifted,
        // with the target's origin as the pivot. At 45 degrees and scale 2, (10, 5) becomes (20,
        // 10), then about (7.07, 21.21), and with the position (70, 30) added about (77.07,
        // 51.21).
        return QTransform().translate(pos.x(), pos.y()).rotate(rotation).scale(scale, scale);
    }
};

// A decoration at (30, 20) in the scene wrapping the target and a second item (so that the
// decoration keeps the identity transform), with a PointTool on the target.
struct ToolScene
{
    // Builds the scene in the order the tests rely on: the items are placed first, then the tool
    // is handed over, then the items are wrapped. With withTarget false the target is still
    // wrapped by the decoration, but the tool gets a null target.
    explicit ToolScene(const Placement &placement, const QRectF &allowed, const QPointF &point,
                       bool withTarget = true)
        : decoration(new GroupDecoration)
        , target(new SizedObject(QSizeF(100, 50)))
        , other(new PlainObject(QRectF(0, 0, 10, 10)))
        , mouse(&scene)
    {
        scene.addItem(decoration);
        decoration->setPos(30, 20);
        scene.addItem(target);
        // The placement is set before setItems(), while the target's position still counts in the
        // scene, hence the mapping from the decoration's coordinates.
        target->setPos(decoration->mapToScene(placement.pos));
        target->setRotation(placement.rotation);
        target->setScale(placement.scale);
        scene.addItem(other);
        other->setPos(-200, -200);

        tool = new PointTool(withTarget ? target.data() : nullptr, allowed, point);
        decoration->setTools({tool});
        decoration->setStylingObject(&styling);
        decoration->setItems({target, other});
        // A tool has no handles until a decoration has taken it, so this must come after
        // setTools(). The handle stays null unless there is exactly one and it is a PointHandle,
        // which lets a single null check cover both the count and the type.
        const QSet<AbstractHandle *> handles = tool->handles();
        if (handles.size() == 1)
            handle = qobject_cast<PointHandle *>(*handles.begin());

        // The spies come last so that signals from the setup are not counted. They also connect
        // ahead of the slots a test adds, and Qt calls slots in connection order, so a report is
        // recorded before such a slot can destroy anything.
        pointSpy.reset(new QSignalSpy(tool, &PointTool::positionChanged));
        cycleSpy.reset(new QSignalSpy(decoration, &GroupDecoration::geometryChanged));
        editSpy.reset(new QSignalSpy(decoration, &GroupDecoration::contentEdited));
    }
    // The decoration does not delete its tools, so the tool is deleted here, before the members
    // and with them the scene go. If a test has deleted it already, the QPointer is null and the
    // delete does nothing.
    ~ToolScene() { delete tool; }

    // The scene position of the handle's origin, from its position in the decoration.
    QPointF handleScenePos() const { return decoration->mapToScene(handle->pos()); }
    // Needs at least one recorded report, since last() must not be called on an empty spy.
    QPointF lastPoint() const { return pointSpy->last().at(0).toPointF(); }
    // Restarts the counts in the middle of a test, so that later checks cover only what follows.
    void clearSpies()
    {
        pointSpy->clear();
        cycleSpy->clear();
        editSpy->clear();
    }

    // Declared before the mouse, which is constructed with its address, and destroyed after it.
    // The scene deletes the items still in it.
    QGraphicsScene scene;
    RecordingStyling styling;
    // The QPointers turn null when their object dies, whoever deleted it. The tests use that to
    // see what went down with what, and to delete an object again without harm.
    QPointer<GroupDecoration> decoration;
    QPointer<SizedObject> target;
    QPointer<PlainObject> other;
    QPointer<PointTool> tool;
    QPointer<PointHandle> handle;
    SceneMouse mouse;
    std::unique_ptr<QSignalSpy> pointSpy;
    std::unique_ptr<QSignalSpy> cycleSpy;
    std::unique_ptr<QSignalSpy> editSpy;
};

// In the target's coordinates: x from -50 to 50 and y from -40 to 40, so the origin is its centre
// and startPoint lies inside.
const QRectF allowedRect(-50, -40, 100, 80);
const QPointF startPoint(10, 5);
const Placement translated{QPointF(70, 30)};
const Placement turnedAndScaled{QPointF(70, 30), 45, 2};

// A host item whose shape is a polygon the host edits, telling the decoration when it changed.
class PolygonObject : public QGraphicsObject
{
    Q_OBJECT
public:
    explicit PolygonObject(const QPolygonF &polygon)
        : m_polygon(polygon)
    {
    }

    QRectF boundingRect() const override { return m_polygon.boundingRect(); }
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *) override
    {
        painter->drawPolygon(m_polygon);
    }
    QPolygonF polygon() const { return m_polygon; }

    // The index must name an existing vertex; nothing is appended.
    void setVertex(int index, const QPointF &point)
    {
        // Must come before the vertex changes: boundingRect() is computed from the polygon, and
        // the scene has to learn of the change while the old rectangle is still the one returned.
        prepareGeometryChange();
        m_polygon[index] = point;
        // Sent after the change, so that whoever measures the item in response sees the new
        // polygon.
        Q_EMIT geometryChanged();
    }

Q_SIGNALS:
    void geometryChanged();

private:
    QPolygonF m_polygon;
};

} // namespace

// Lets a Placement travel through a QVariant, which the test data columns need. The macro has to
// stand outside any namespace.
Q_DECLARE_METATYPE(Placement)

class tst_PointTool : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs the private slots as tests. A slot ending in _data fills the table for the slot
    // it is named after, which then runs once per row.
    void createsOneNamedHandle();
    void waitsForItsDecoration();
    void reportsThePointInTheTargetsCoordinates_data();
    void reportsThePointInTheTargetsCoordinates();
    void reachesTheBoxCornersOutsideTheAllowedRect_data();
    void reachesTheBoxCornersOutsideTheAllowedRect();
    void placesAnUnclampedStartPointAsGiven();
    void followsTheTargetsGeometry();
    void stepsTheBoundsStopRunNoUpdateCycle();
    void clickEditsNothing();
    void editsOnlyWhenThePointMoved_data();
    void editsOnlyWhenThePointMoved();
    void deadTargetOrToolLeavesTheHandleInert_data();
    void deadTargetOrToolLeavesTheHandleInert();
    void deadHandleIsLeftAlone();
    void deadDecorationIsLeftAlone_data();
    void deadDecorationIsLeftAlone();
    void hostMayDestroyFromItsSlot_data();
    void hostMayDestroyFromItsSlot();
    void survivesDestructionInAnyOrder_data();
    void survivesDestructionInAnyOrder();
    void hostMovesAPolygonVertexThroughTheView();
    void hostsEditOfTheTargetSharesTheStepsCycle();
    void refusesANullDecoration();
};

void tst_PointTool::createsOneNamedHandle()
{
    ToolScene s(translated, allowedRect, startPoint);
    QVERIFY(s.handle);
    QCOMPARE(s.handle->objectName(), QStringLiteral("point_handle"));
    // The square is centred on the handle's origin, so the handle's position is the point itself,
    // and the grips a few units off centre used in other tests still hit it.
    QCOMPARE(s.handle->boundingRect(), QRectF(-10, -10, 20, 20));
    QCOMPARE(s.handle->parentItem(), s.decoration.data());
    QCOMPARE(s.handle->zValue(), 1000.0);
    // The styling was set on the decoration alone; both the handle and the tool must have received
    // it from there.
    QCOMPARE(s.handle->stylingObject(), &s.styling);
    QCOMPARE(s.tool->stylingObject(), &s.styling);
    // The handle is a child of the decoration but must not count as wrapped content.
    QVERIFY(!s.decoration->items().contains(s.handle.data()));

    QCOMPARE(s.tool->metaObject()->className(), "PointTool");
    QCOMPARE(s.tool->metaObject()->superClass(), &AbstractTool::staticMetaObject);
    // Subtracting the method offset turns the absolute index into one within PointTool itself.
    // Zero means the signal is the first method the class declares; an inherited or absent signal
    // would give a negative number.
    QCOMPARE(s.tool->metaObject()->indexOfSignal("positionChanged(QPointF)")
                 - s.tool->metaObject()->methodOffset(),
             0);

    // Placing the handle reports nothing.
    s.decoration->updateDecoration();
    QCOMPARE(s.pointSpy->count(), 0);
}

// A tool that no decoration has taken yet has no handle, but must still accept an update and a
// styling object, and must keep its point through both.
void tst_PointTool::waitsForItsDecoration()
{
    SizedObject target;
    RecordingStyling styling;
    PointTool tool(&target, allowedRect, startPoint);
    QVERIFY(tool.handles().isEmpty());
    tool.update(QRectF(0, 0, 10, 10));
    tool.setStylingObject(&styling);
    QCOMPARE(tool.stylingObject(), &styling);
    QCOMPARE(tool.point(), startPoint);
}

void tst_PointTool::reportsThePointInTheTargetsCoordinates_data()
{
    QTest::addColumn<Placement>("placement");
    QTest::addColumn<QPointF>("step"); // in the decoration's coordinates
    QTest::addColumn<QPointF>("pointStep"); // in the target's coordinates

    const qreal h = 10 * qSqrt(0.5); // 10 turned by 45 degrees, along either axis
    QTest::newRow("translated") << translated << QPointF(10, -4) << QPointF(10, -4);
    // Ten units in the decoration cover five in an item drawn at twice its size.
    QTest::newRow("scaled by 2") << Placement{QPointF(70, 30), 0, 2} << QPointF(10, 0)
                                 << QPointF(5, 0);
    QTest::newRow("rotated 45") << Placement{QPointF(70, 30), 45} << QPointF(10, 0)
                                << QPointF(h, -h);
    QTest::newRow("translated, rotated 45 and scaled by 2")
        << turnedAndScaled << QPointF(10, 0) << QPointF(h / 2, -h / 2);
    // After a turn by 90 degrees the target's x axis points down in the decoration, so a step of
    // (0, 10) runs along x, and the scale halves it to (5, 0).
    QTest::newRow("rotated 90 and scaled by 2, stepping down")
        << Placement{QPointF(-20, 60), 90, 2} << QPointF(0, 10) << QPointF(5, 0);
}

// Drives one step through the scene and compares the report with positions mapped by
// Placement::transform(), which does not depend on the tool's own mapping.
void tst_PointTool::reportsThePointInTheTargetsCoordinates()
{
    QFETCH(Placement, placement);
    QFETCH(QPointF, step);
    QFETCH(QPointF, pointStep);

    ToolScene s(placement, allowedRect, startPoint);
    const QTransform t = placement.transform();
    // With the translated placement the handle is at (80, 35) and its bounds run from (20, -10) to
    // (120, 70).
    QCOMPARE(s.handle->pos(), t.map(startPoint));
    // The axis-aligned bounding box of the allowed rectangle as it lies in the decoration.
    QCOMPARE(s.handle->bounds(), t.mapRect(allowedRect));

    // The grip is off the handle's centre on purpose. The handle has to move by the step and keep
    // this offset; if it jumped to the pointer, the reported point would be off by the grip.
    const QPointF press = s.handleScenePos() + QPointF(2, -3);
    s.mouse.press(press);
    s.mouse.move(press + step);
    QCOMPARE(s.pointSpy->count(), 1);
    QCOMPARE(s.lastPoint(), startPoint + pointStep);
    QCOMPARE(s.tool->point(), startPoint + pointStep);
    // Checks the distance apart from the direction: turning keeps a length, and the scale divides
    // it.
    QCOMPARE(QLineF(QPointF(), s.lastPoint() - startPoint).length(),
             QLineF(QPointF(), step).length() / placement.scale);
    QCOMPARE(s.cycleSpy->count(), 1);
    QCOMPARE(s.handle->pos(), t.map(startPoint + pointStep));
    // A step reports the point and runs an update cycle, but the edit is announced at the release,
    // which in turn reports no further point.
    QCOMPARE(s.editSpy->count(), 0);
    s.mouse.release(press + step);
    QCOMPARE(s.editSpy->count(), 1);
    QCOMPARE(s.pointSpy->count(), 1);
}

void tst_PointTool::reachesTheBoxCornersOutsideTheAllowedRect_data()
{
    QTest::addColumn<QPointF>("direction");
    QTest::newRow("top left") << QPointF(-1, -1);
    QTest::newRow("top right") << QPointF(1, -1);
    QTest::newRow("bottom right") << QPointF(1, 1);
    QTest::newRow("bottom left") << QPointF(-1, 1);
}

// The handle is limited by the upright box around the turned rectangle, not by the rectangle
// itself, so in the box's corners the reported point lies outside the allowed rectangle.
void tst_PointTool::reachesTheBoxCornersOutsideTheAllowedRect()
{
    QFETCH(QPointF, direction);

    const QRectF allowed(0, 0, 40, 20);
    ToolScene s(turnedAndScaled, allowed, allowed.center());
    const QTransform t = turnedAndScaled.transform();
    // The box runs from about (41.72, 30) to (126.57, 114.85). Its top left corner is (-10, 10) in
    // the target's coordinates, left of the allowed x range from 0 to 40.
    const QRectF box = t.mapRect(allowed);
    const QPointF corner(direction.x() < 0 ? box.left() : box.right(),
                         direction.y() < 0 ? box.top() : box.bottom());

    const QPointF press = s.handleScenePos();
    // A distance of 500 along both axes is far beyond the box, so both coordinates end up clamped.
    s.mouse.drag(press, press + direction * 500, 4);
    QCOMPARE(s.handle->pos(), corner);
    const QPointF expected = t.inverted().map(corner);
    QCOMPARE(s.lastPoint(), expected);
    QVERIFY(!allowed.contains(s.lastPoint()));
    QCOMPARE(s.editSpy->count(), 1);
}

// The tool takes a start point outside the allowed rectangle unchanged: (200, -50) shifted by (70,
// 30) puts the handle at (270, -20). Clamping waits for the first step.
void tst_PointTool::placesAnUnclampedStartPointAsGiven()
{
    const QRectF allowed(0, 0, 40, 20);
    ToolScene s(translated, allowed, QPointF(200, -50));
    QCOMPARE(s.handle->pos(), QPointF(270, -20));
    QCOMPARE(s.tool->point(), QPointF(200, -50));

    // The first step, even one that keeps the pointer still, puts the point inside.
    const QPointF press = s.handleScenePos();
    s.mouse.press(press);
    s.mouse.move(press);
    // The bounds run from (70, 30) to (110, 50), so (270, -20) is pulled to (110, 30), which is
    // (40, 0) for the target.
    QCOMPARE(s.handle->pos(), QPointF(110, 30));
    QCOMPARE(s.pointSpy->count(), 1);
    QCOMPARE(s.lastPoint(), QPointF(40, 0));
    s.mouse.release(press);
    // The clamped point was reported, yet no edit is expected from a press and release on the same
    // spot.
    QCOMPARE(s.editSpy->count(), 0);
}

// Moving, turning and scaling the target must carry the handle and its bounds along. The point is
// fixed in the target's coordinates and does not change, so nothing is reported.
void tst_PointTool::followsTheTargetsGeometry()
{
    ToolScene s(translated, allowedRect, startPoint);
    s.target->setPos(s.target->pos() + QPointF(15, -25));
    s.target->setRotation(30);
    s.target->setScale(0.5);
    // The position is (70, 30) plus the shift of (15, -25).
    const Placement moved{QPointF(85, 5), 30, 0.5};
    QCOMPARE(s.handle->pos(), moved.transform().map(startPoint));
    QCOMPARE(s.handle->bounds(), moved.transform().mapRect(allowedRect));
    QCOMPARE(s.pointSpy->count(), 0);

    // A drag now works in the new geometry.
    const QPointF press = s.handleScenePos();
    s.mouse.drag(press, press + QPointF(0, 10), 2);
    // Subtracting the mapped origin removes the translation and leaves the step alone. Here (0,
    // 10) turns into (5, 8.66) and, at scale 0.5, into about (10, 17.32).
    QCOMPARE(s.lastPoint(),
             startPoint + moved.transform().inverted().map(QPointF(0, 10))
                 - moved.transform().inverted().map(QPointF()));
}

void tst_PointTool::stepsTheBoundsStopRunNoUpdateCycle()
{
    // The point starts on the allowed rectangle's right edge.
    ToolScene s(translated, allowedRect, QPointF(50, 0));
    const QPointF press = s.handleScenePos();
    s.mouse.press(press);
    // The handle is already at x = 120, the right end of its bounds, so both moves to the right
    // leave it in place, and without a change there is neither a report nor a cycle.
    s.mouse.move(press + QPointF(30, 0));
    s.mouse.move(press + QPointF(60, 0));
    QCOMPARE(s.pointSpy->count(), 0);
    QCOMPARE(s.cycleSpy->count(), 0);
    QCOMPARE(s.handle->pos(), QPointF(120, 30));
    // The vertical part of the move is free even while x is held, so the point becomes (50, 7).
    s.mouse.move(press + QPointF(60, 7));
    QCOMPARE(s.pointSpy->count(), 1);
    QCOMPARE(s.lastPoint(), QPointF(50, 7));
    QCOMPARE(s.cycleSpy->count(), 1);
    s.mouse.release(press + QPointF(60, 7));
    QCOMPARE(s.editSpy->count(), 1);
}

// The press is off centre, so this also shows that grabbing the handle does not pull its centre to
// the pointer.
void tst_PointTool::clickEditsNothing()
{
    ToolScene s(translated, allowedRect, startPoint);
    const QPointF press = s.handleScenePos() + QPointF(4, 4);
    s.mouse.press(press);
    s.mouse.release(press);
    QCOMPARE(s.pointSpy->count(), 0);
    QCOMPARE(s.cycleSpy->count(), 0);
    QCOMPARE(s.editSpy->count(), 0);
    QCOMPARE(s.handle->pos(), translated.transform().map(startPoint));
}

void tst_PointTool::editsOnlyWhenThePointMoved_data()
{
    QTest::addColumn<bool>("eatMoves");
    QTest::addColumn<QList<QPointF>>("moves"); // from the press
    QTest::addColumn<int>("edits");

    QTest::newRow("drag") << false << QList<QPointF>({QPointF(10, 6), QPointF(20, 12)}) << 1;
    QTest::newRow("moves taken by the host") << true << QList<QPointF>({QPointF(20, 12)}) << 0;
    // Both moves are taken as steps, but the point ends where it began, and the edit depends on
    // the net change.
    QTest::newRow("out and back, released elsewhere")
        << false << QList<QPointF>({QPointF(20, 12), QPointF(0, 0)}) << 0;
}

void tst_PointTool::editsOnlyWhenThePointMoved()
{
    QFETCH(bool, eatMoves);
    QFETCH(QList<QPointF>, moves);
    QFETCH(int, edits);

    ToolScene s(translated, allowedRect, startPoint);
    // Declared after the fixture, so it is destroyed before the scene it was given. It stays null
    // in the rows that let the moves through.
    std::unique_ptr<MoveEater> eater(eatMoves ? new MoveEater(&s.scene) : nullptr);
    const QPointF press = s.handleScenePos();
    s.mouse.press(press);
    for (const QPointF &offset : moves)
        s.mouse.move(press + offset);
    // The release is away from the last move. If it moved the point, the row that goes out and
    // back would end with an edit.
    s.mouse.release(press + QPointF(3, 30));
    QCOMPARE(s.editSpy->count(), edits);
    QCOMPARE(s.tool->point() != startPoint, edits > 0);
}

void tst_PointTool::deadTargetOrToolLeavesTheHandleInert_data()
{
    QTest::addColumn<QString>("victim"); // empty: the tool was given no target
    QTest::addColumn<bool>("midDrag"); // the victim dies after the first step
    QTest::addColumn<bool>("edits"); // whether the release still ends an edit

    // Only a drag that moved the reported point is an edit.
    QTest::newRow("no target given") << QString() << false << false;
    QTest::newRow("target deleted before the drag") << "target" << false << false;
    // The tool outlives the target and its point has already moved by (10, 10), so the release
    // still ends an edit. When the tool itself dies during the drag, none is expected.
    QTest::newRow("target deleted during the drag") << "target" << true << true;
    QTest::newRow("tool deleted before the drag") << "tool" << false << false;
    QTest::newRow("tool deleted during the drag") << "tool" << true << false;
}

// Without a live tool and target the handle can still be dragged, but no point is reported and no
// update cycle runs.
void tst_PointTool::deadTargetOrToolLeavesTheHandleInert()
{
    QFETCH(QString, victim);
    QFETCH(bool, midDrag);
    QFETCH(bool, edits);

    ToolScene s(translated, allowedRect, startPoint, !victim.isEmpty());
    // Does nothing for an empty victim, where the tool never had a target.
    const auto kill = [&] {
        if (victim == QLatin1String("target"))
            delete s.target;
        else if (victim == QLatin1String("tool"))
            delete s.tool;
    };
    const QPointF press = s.handleScenePos();
    // Read before the victim dies, because the tool may be the one to go.
    const QPointF reported = s.tool->point();
    if (!midDrag)
        kill();
    s.mouse.press(press);
    s.mouse.move(press + QPointF(10, 10));
    if (midDrag) {
        QCOMPARE(s.pointSpy->count(), 1);
        kill();
        s.clearSpies();
    }
    const QPointF before = s.handle->pos();
    s.mouse.move(press + QPointF(25, 15));
    // The second move goes from (10, 10) to (25, 15) relative to the press, so the handle follows
    // by (15, 5).
    QCOMPARE(s.handle->pos(), before + QPointF(15, 5));
    QCOMPARE(s.pointSpy->count(), 0);
    QCOMPARE(s.cycleSpy->count(), 0);
    // A tool that lost its target keeps the last point it reported: unchanged if the target died
    // before the drag, or (20, 15) after the first step.
    if (s.tool)
        QCOMPARE(s.tool->point(), midDrag ? reported + QPointF(10, 10) : reported);
    s.mouse.release(press + QPointF(25, 15));
    QCOMPARE(s.editSpy->count(), edits ? 1 : 0);

    // Later update cycles leave the handle where the drag put it.
    s.decoration->updateDecoration();
    // With no target to place it from, the handle must not be put back to an older position by the
    // cycle.
    QCOMPARE(s.handle->pos(), before + QPointF(15, 5));
    QCOMPARE(s.cycleSpy->count(), 1);
}

// Once its handle is deleted, the tool lists no handles, but still takes a new styling object and
// runs through updates.
void tst_PointTool::deadHandleIsLeftAlone()
{
    ToolScene s(translated, allowedRect, startPoint);
    delete s.handle;
    QVERIFY(s.tool->handles().isEmpty());

    RecordingStyling other;
    s.decoration->setStylingObject(&other);
    QCOMPARE(s.tool->stylingObject(), &other);
    s.target->setX(s.target->x() + 5); // runs an update cycle
    // A direct call updates the tool alone, so the count below stays at the one cycle caused by
    // moving the target.
    s.tool->update(s.decoration->itemsRect());
    QCOMPARE(s.cycleSpy->count(), 1);
    QCOMPARE(s.decoration->items().size(), 2);
    QCOMPARE(s.pointSpy->count(), 0);
}

void tst_PointTool::deadDecorationIsLeftAlone_data()
{
    QTest::addColumn<bool>("clearFirst"); // the target is given back and survives
    QTest::addColumn<bool>("midDrag");
    QTest::newRow("with its items") << false << false;
    QTest::newRow("after giving its items back") << true << false;
    QTest::newRow("during a drag") << false << true;
}

void tst_PointTool::deadDecorationIsLeftAlone()
{
    QFETCH(bool, clearFirst);
    QFETCH(bool, midDrag);

    ToolScene s(translated, allowedRect, startPoint);
    const QPointF press = s.handleScenePos();
    if (midDrag) {
        s.mouse.press(press);
        s.mouse.move(press + QPointF(5, 5));
    }
    // Giving the items back first keeps the target alive. Otherwise it is a child of the
    // decoration and dies with it, as the handle does in both cases.
    if (clearFirst)
        s.decoration->clear();
    delete s.decoration;
    QVERIFY(!s.handle);
    QCOMPARE(bool(s.target), clearFirst);
    if (midDrag) {
        // The handle that was being dragged no longer exists; the remaining mouse events must pass
        // without reaching it.
        s.mouse.move(press + QPointF(9, 9));
        s.mouse.release(press + QPointF(9, 9));
    }
    // The step before the deletion may have reported a point. Clearing leaves the last check to
    // the calls made on the tool without a decoration.
    s.pointSpy->clear();

    QVERIFY(s.tool->handles().isEmpty());
    s.tool->update(QRectF(0, 0, 100, 100));
    RecordingStyling other;
    s.tool->setStylingObject(&other);
    QCOMPARE(s.tool->stylingObject(), &other);
    QCOMPARE(s.pointSpy->count(), 0);
}

void tst_PointTool::hostMayDestroyFromItsSlot_data()
{
    QTest::addColumn<QString>("victim");
    QTest::addColumn<int>("cycles"); // update cycles that follow the report
    QTest::newRow("tool") << "tool" << 1;
    QTest::newRow("target") << "target" << 1;
    QTest::newRow("decoration") << "decoration" << 0;
}

void tst_PointTool::hostMayDestroyFromItsSlot()
{
    QFETCH(QString, victim);
    QFETCH(int, cycles);

    ToolScene s(translated, allowedRect, startPoint);
    // The slot destroys an object in the middle of the tool's own signal, so the tool and the
    // decoration have to cope with its absence when the emission returns.
    connect(s.tool, &PointTool::positionChanged, s.tool, [&] {
        if (victim == QLatin1String("tool"))
            delete s.tool;
        else if (victim == QLatin1String("target"))
            delete s.target;
        else
            delete s.decoration;
    });
    const QPointF press = s.handleScenePos();
    s.mouse.drag(press, press + QPointF(8, 8), 2);
    // The drag has two steps. The first report destroys the victim, so the second step has nothing
    // left to report, and the cycle that may follow belongs to the first.
    QCOMPARE(s.pointSpy->count(), 1);
    QCOMPARE(s.cycleSpy->count(), cycles);
}

void tst_PointTool::survivesDestructionInAnyOrder_data()
{
    QTest::addColumn<QString>("order");
    QTest::newRow("tool, decoration") << "tool decoration";
    QTest::newRow("decoration, tool") << "decoration tool";
    QTest::newRow("target, tool, decoration") << "target tool decoration";
    QTest::newRow("target, decoration, tool") << "target decoration tool";
    QTest::newRow("handle, tool, decoration") << "handle tool decoration";
    QTest::newRow("handle, decoration, tool") << "handle decoration tool";
    QTest::newRow("handle, target, decoration, tool") << "handle target decoration tool";
    QTest::newRow("tool, handle, target, decoration") << "tool handle target decoration";
}

// Deletes the named objects one after another and, after each deletion, exercises whatever is
// still alive.
void tst_PointTool::survivesDestructionInAnyOrder()
{
    QFETCH(QString, order);

    ToolScene s(translated, allowedRect, startPoint);
    for (const QString &victim : order.split(QLatin1Char(' '))) {
        if (victim == QLatin1String("tool"))
            delete s.tool;
        else if (victim == QLatin1String("decoration"))
            delete s.decoration;
        else if (victim == QLatin1String("target"))
            delete s.target;
        else
            delete s.handle;

        // Whatever is left still works and touches nothing dead.
        if (s.decoration) {
            RecordingStyling styling;
            s.decoration->setStylingObject(&styling);
            s.decoration->updateDecoration();
            // The styling object lives only in this block, so the decoration must let go of it
            // before the block ends.
            s.decoration->setStylingObject(nullptr);
        }
        if (s.tool) {
            s.tool->update(QRectF());
            s.tool->setStylingObject(nullptr);
            // The handle also dies with the decoration, so the list must be empty exactly when the
            // QPointer is null.
            QCOMPARE(s.tool->handles().isEmpty(), !s.handle);
        }
        if (s.handle) {
            // A live handle implies a live decoration, its parent, which handleScenePos() needs.
            // The drag must move the handle whether or not the tool and the target still exist.
            const QPointF before = s.handle->pos();
            const QPointF press = s.handleScenePos();
            s.mouse.drag(press, press + QPointF(3, 4), 1);
            QCOMPARE(s.handle->pos(), before + QPointF(3, 4));
        }
    }
    QVERIFY(!s.tool && !s.decoration && !s.handle);
}

// Runs the whole loop with a shown view: a step reports a point, the host writes it into the
// polygon, and the changed polygon makes the decoration measure again.
void tst_PointTool::hostMovesAPolygonVertexThroughTheView()
{
    ViewFixture fx;
    auto *polygon = new PolygonObject(QPolygonF({QPointF(0, 0), QPointF(100, 0), QPointF(50, 80)}));
    auto *decoration = new GroupDecoration;
    fx.scene.addItem(polygon);
    fx.scene.addItem(decoration);
    // Both items stay at the origin without a turn or scale, so the polygon's, the decoration's
    // and the scene's coordinates agree. The tool starts on the third vertex, (50, 80).
    PointTool tool(polygon, QRectF(-200, -200, 400, 400), polygon->polygon().at(2));
    RecordingStyling styling;
    decoration->setTools({&tool});
    decoration->setStylingObject(&styling);
    decoration->setItems({polygon});
    // The host applies each new point to its vertex; the polygon's signal re-measures.
    connect(&tool, &PointTool::positionChanged, polygon,
            [polygon](const QPointF &point) { polygon->setVertex(2, point); });
    QCOMPARE(decoration->itemsRect(), QRectF(0, 0, 100, 80));
    QSignalSpy edited(decoration, &GroupDecoration::contentEdited);
    QVERIFY(fx.show());

    const auto *handle = static_cast<const PointHandle *>(*tool.handles().begin());
    const QPoint from = fx.toViewport(handle) + QPoint(3, -2);
    const QPoint to = from + QPoint(40, 30);
    fx.press(from);
    // Eight moves along the way. Pixel positions are rounded, since 30 / 8 is not whole, but the
    // last move falls exactly on the end.
    for (int i = 1; i <= 8; ++i)
        fx.move(from + (to - from) * (i / 8.0));
    QCOMPARE(edited.count(), 0);
    fx.release(to);

    // The vertex moved by the pointer's (40, 30), from (50, 80) to (90, 110). With (100, 0) still
    // the rightmost vertex, the items' rectangle grows in height only, to 100 x 110.
    QCOMPARE(polygon->polygon().at(2), QPointF(90, 110));
    QCOMPARE(tool.point(), QPointF(90, 110));
    QCOMPARE(decoration->itemsRect(), QRectF(0, 0, 100, 110));
    QCOMPARE(handle->pos(), QPointF(90, 110));
    QVERIFY(decoration->boundingRect().contains(QRectF(0, 0, 100, 110)));
    QCOMPARE(edited.count(), 1);
}

void tst_PointTool::hostsEditOfTheTargetSharesTheStepsCycle()
{
    QGraphicsScene scene;
    SceneMouse mouse(&scene);
    auto *polygon = new PolygonObject(QPolygonF({QPointF(0, 0), QPointF(100, 0), QPointF(50, 80)}));
    auto *decoration = new GroupDecoration;
    scene.addItem(polygon);
    scene.addItem(decoration);
    PointTool tool(polygon, QRectF(-200, -200, 400, 400), polygon->polygon().at(2));
    decoration->setTools({&tool});
    decoration->setItems({polygon});
    // The vertex moves twice per step: its signal's cycle and the tool's are one.
    connect(&tool, &PointTool::positionChanged, polygon, [polygon](const QPointF &point) {
        polygon->setVertex(2, point);
        polygon->setVertex(1, point + QPointF(10, 0));
    });
    // Created after the setup, so it counts the drag's cycles alone.
    QSignalSpy cycles(decoration, &GroupDecoration::geometryChanged);

    const QPointF press = decoration->mapToScene(polygon->polygon().at(2));
    mouse.drag(press, press + QPointF(40, 30), 4);

    // Four steps change the polygon eight times, yet one cycle per step is expected.
    QCOMPARE(cycles.count(), 4);
    // The drag ends with the vertices (0, 0), (100, 110) and (90, 110).
    QCOMPARE(decoration->itemsRect(), QRectF(0, 0, 100, 110));
    QCOMPARE(decoration->boundingRect(), decoration->childrenBoundingRect());
}

void tst_PointTool::refusesANullDecoration()
{
    PlainObject target;
    PointTool tool(&target, QRectF(0, 0, 10, 10), QPointF(5, 5));
    // Has to be registered before the call that warns. The test also fails if the warning never
    // comes.
    QTest::ignoreMessage(QtWarningMsg, "PointTool::setupGroup: no decoration to install on");
    tool.setupGroup(nullptr);
    // After the refusal the tool is as it was before: no handle, and the later calls are accepted
    // without changing its point.
    QVERIFY(tool.handles().isEmpty());
    RecordingStyling styling;
    tool.setStylingObject(&styling);
    tool.update(QRectF(0, 0, 10, 10));
    QCOMPARE(tool.point(), QPointF(5, 5));
}

// The moc include that follows is needed because classes with Q_OBJECT are defined in this source
// file.
QTEST_MAIN(tst_PointTool)
#include "tst_pointtool.moc"
