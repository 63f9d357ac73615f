// SPDX-License-Identifier: MIT
// Values at the ends of the doubles, and where Qt itself gives way: refused with a warning,
// never carried into the group for good.
#include "GroupScene.h"
#include "RecordingPaintDevice.h"
#include "RecordingStyling.h"
#include "SceneMouse.h"
#include "TestItems.h"

#include <gvdecor/decoration/GroupDecoration.h>
#include <gvdecor/handles/PointHandle.h>
#include <gvdecor/handles/ScaleHandle.h>
#include <gvdecor/tools/PointTool.h>
#include <gvdecor/tools/SizeTool.h>

#include <QGraphicsScene>
#include <QPainter>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

#include <cmath>
#include <limits>

namespace {

// Still finite, so a check for infinity or NaN alone would let it through; only a limit on
// magnitude can refuse it.
const qreal nearMax = std::numeric_limits<qreal>::max() / 2;

} // namespace

// Pushes infinite, NaN and far-out values through handle signals and mouse drags, paints a hugely
// zoomed frame, and offers a group an item from another scene. Qt Test runs each slot once per row
// of the matching _data slot, so the QFETCH names must match the column names. The refusal tests
// announce the expected warning just before the triggering call, and a warning that doesn't arrive
// fails the test. They then compare the item, group or handle with its earlier state. Each run
// builds its own scene, so rows share nothing.
class tst_ExtremeInput : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void refusesAnUnusableScaleStep_data();
    void refusesAnUnusableScaleStep();
    void refusesAnUnusablePointDrag_data();
    void refusesAnUnusablePointDrag();
    void refusesAnUnusableFrameDrag_data();
    void refusesAnUnusableFrameDrag();
    void strokesOnlyTheVisiblePartOfAHugeFrame();
    void refusesAnItemOfAnotherScene_data();
    void refusesAnItemOfAnotherScene();
};

// The shared rows run against both tools. With an anchor near 4.5e307 and a factor of 1e-6,
// scaling about the anchor lands almost on the anchor itself, so the result is finite but far
// outside any scene.
void tst_ExtremeInput::refusesAnUnusableScaleStep_data()
{
    QTest::addColumn<bool>("sizeTool");
    QTest::addColumn<QPointF>("anchor");
    QTest::addColumn<QSizeF>("factor");
    for (bool sizeTool : {true, false}) {
        const char *tool = sizeTool ? "size tool" : "scale tool";
        QTest::addRow("%s, infinite anchor", tool)
            << sizeTool << QPointF(qInf(), 10) << QSizeF(2, 1);
        QTest::addRow("%s, NaN anchor", tool) << sizeTool << QPointF(qQNaN(), 10) << QSizeF(2, 1);
        // Finite and invertible, but it carries the group past every scene position.
        QTest::addRow("%s, anchor near the largest double", tool)
            << sizeTool << QPointF(nearMax / 2, 1e6) << QSizeF(1e-6, 100);
        QTest::addRow("%s, infinite factor", tool)
            << sizeTool << QPointF(10, 10) << QSizeF(qInf(), 1);
    }
    // The item is 100 wide: 100 * 1e307 overflows to infinity although the factor itself is
    // finite.
    QTest::newRow("size tool, factor to an infinite width")
        << true << QPointF(10, 10) << QSizeF(1e307, 1);
    // Here 100 * 1e14 gives 1e16, which is finite, so this row needs the range limit and not just
    // a finiteness check.
    QTest::newRow("size tool, factor past the usable width")
        << true << QPointF(10, 10) << QSizeF(1e14, 1);
}

void tst_ExtremeInput::refusesAnUnusableScaleStep()
{
    // A host that emits the handle's signal itself hands the tool whatever it likes.
    QFETCH(bool, sizeTool);
    QFETCH(QPointF, anchor);
    QFETCH(QSizeF, factor);
    GroupScene s;
    ScaleTool scale({Qt::RightSection}, ScaleTool::IgnoreAspect);
    SizeTool size({Qt::RightSection}, ScaleTool::IgnoreAspect);
    s.decoration->setTools({sizeTool ? &size : &scale});
    SizedObject *item = s.addObject(QPointF(10, 10));
    s.decoration->setItems({item});
    auto *handle = handleNamed<ScaleHandle>(s.decoration, QStringLiteral("right_handle"));
    // QVERIFY leaves the test on failure, so the emit below can't dereference a null handle.
    QVERIFY(handle);

    // The pattern may match anywhere in the message, so the scale tool's shorter text accepts
    // whatever follows it.
    QTest::ignoreMessage(QtWarningMsg,
                         QRegularExpression(sizeTool ? "SizeTool::applyScale: ignoring a step "
                                                       "that would give the item a non-finite "
                                                       "or far-out size or position"
                                                     : "ScaleTool::applyScale: ignoring a step"));
    Q_EMIT handle->scaleChanged(anchor, factor);
    // A step applied halfway would show in one of these: a resized item, a moved item, a changed
    // group transform, or a handle placed at a non-finite position.
    QVERIFY(item->sizeCalls.isEmpty());
    QCOMPARE(item->pos(), QPointF(10, 10));
    QCOMPARE(s.decoration->transform(), QTransform());
    QVERIFY(fuzzyEqual(s.decoration->itemsRect(), QRectF(10, 10, 100, 50)));
    QVERIFY(isFinite(handle->sceneTransform()));
}

void tst_ExtremeInput::refusesAnUnusablePointDrag_data()
{
    QTest::addColumn<QPointF>("to");
    QTest::addColumn<QString>("warning");
    // The position is matched by a wildcard because its printed form differs from row to row.
    const QString pointer = QStringLiteral("AbstractHandle::mouseMoveEvent: ignoring a pointer "
                                           "at .*, beyond the usable coordinates");
    QTest::newRow("infinite") << QPointF(qInf(), 0) << pointer;
    QTest::newRow("NaN") << QPointF(0, qQNaN()) << pointer;
    QTest::newRow("near the largest double") << QPointF(nearMax, nearMax) << pointer;
    // The pointer is fine; the group's tiny scale carries the handle out of range.
    QTest::newRow("far out through a shrunk group")
        << QPointF(1e14, 0)
        << QStringLiteral("PointHandle::mouseMoveEvent: ignoring a move to .*, beyond the "
                          "usable coordinates");
}

void tst_ExtremeInput::refusesAnUnusablePointDrag()
{
    QFETCH(QPointF, to);
    QFETCH(QString, warning);
    GroupScene s;
    SizedObject *item = s.addObject(QPointF(10, 10));
    // Null bounds: nothing holds the handle.
    PointTool tool(item, QRectF(), QPointF(5, 5));
    s.decoration->setTools({&tool});
    s.decoration->setItems({item});
    // The tag must equal the row's name exactly, or the group keeps its normal scale. At 1e-3, a
    // scene x of 1e14 becomes 1e17 in the group's coordinates: the pointer passes the first check
    // and the handle's move fails the second.
    if (QTest::currentDataTag() == QLatin1String("far out through a shrunk group"))
        s.decoration->setTransform(QTransform::fromScale(1e-3, 1e-3));
    auto *handle = handleNamed<PointHandle>(s.decoration, QStringLiteral("point_handle"));
    QVERIFY(handle);
    QSignalSpy moved(&tool, &PointTool::positionChanged);
    // Read after the transform is set, since shrinking the group moves the handle in the scene and
    // the press has to hit it.
    const QPointF grab = handle->scenePos();

    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(warning));
    SceneMouse mouse(&s.scene);
    mouse.press(grab);
    mouse.move(to);
    // Releasing at the grab point leaves the move as the only unusable input.
    mouse.release(grab);
    QCOMPARE(moved.count(), 0);
    QCOMPARE(tool.point(), QPointF(5, 5));
    QVERIFY(isFinite(s.decoration->boundingRect()));
    QCOMPARE(handle->scenePos(), grab);
}

void tst_ExtremeInput::refusesAnUnusableFrameDrag_data()
{
    QTest::addColumn<QPointF>("to");
    QTest::newRow("infinite") << QPointF(-qInf(), 40);
    QTest::newRow("NaN") << QPointF(qQNaN(), qQNaN());
    QTest::newRow("near the largest double") << QPointF(nearMax, 0);
}

void tst_ExtremeInput::refusesAnUnusableFrameDrag()
{
    QFETCH(QPointF, to);
    GroupScene s(QPointF(5, 5));
    SizedObject *item = s.addObject(QPointF(10, 10));
    s.decoration->setItems({item});
    // Taken once the item is wrapped, so the final comparison measures the drag alone.
    const QTransform before = item->sceneTransform();

    QTest::ignoreMessage(QtWarningMsg,
                         QRegularExpression("GroupDecoration::mouseMoveEvent: ignoring a pointer "
                                            "at .*, beyond the usable coordinates"));
    SceneMouse mouse(&s.scene);
    // Inside the item, which covers (10, 10) to (110, 60). From here to the valid move at x = 60
    // is 10 units, so the group goes from (5, 5) to (15, 5).
    mouse.press(QPointF(50, 30));
    mouse.move(to);
    mouse.move(QPointF(60, 30));
    mouse.release(QPointF(60, 30));
    // The refused step changed nothing; the next one moved the group as usual.
    QCOMPARE(s.decoration->pos(), QPointF(15, 5));
    QVERIFY(fuzzyEqual(item->sceneTransform(), before * QTransform::fromTranslate(10, 0)));
}

void tst_ExtremeInput::strokesOnlyTheVisiblePartOfAHugeFrame()
{
    // A dashed frame zoomed in a billionfold is billions of device pixels long.
    GroupScene s;
    SizedObject *item = s.addObject(QPointF(0, 0));
    s.decoration->setItems({item});
    RecordingStyling styling;
    // Both frame roles get a dashed pen, because the loop below recognises frame strokes by their
    // dash style.
    styling.pens[StylingObject::FrameOverRole] = QPen(Qt::black, 1, Qt::DashLine);
    styling.pens[StylingObject::FrameUnderRole] = QPen(Qt::white, 1, Qt::DashLine);
    s.decoration->setStylingObject(&styling);
    s.decoration->setBoundsVisible(true);

    RecordingPaintDevice device(QSize(200, 100));
    QPainter painter(&device);
    // The frame's left edge runs through the middle of the device.
    const qreal zoom = 1e9;
    // A source 2e-7 wide fills 200 pixels, so one scene unit is 1e9 pixels and the 50-unit left
    // edge is 5e10 long. Starting at y = 25 keeps the top and bottom edges far out of view.
    s.scene.render(&painter, QRectF(0, 0, 200, 100),
                   QRectF(-100 / zoom, 25, 200 / zoom, 100 / zoom));
    painter.end();

    int framePaths = 0;
    for (const DrawCall &call : device.calls()) {
        if (call.kind != DrawCall::Path || call.pen.style() != Qt::DashLine)
            continue;
        ++framePaths;
        // Paths are recorded in the painter's local coordinates; the call's own transform takes
        // them to device pixels, where the limit applies. The allowed rectangle reaches two device
        // widths or heights beyond each side.
        const QRectF shown = call.transform.mapRect(call.path.boundingRect());
        // Within a view's margin around the device, never the whole frame.
        QVERIFY2(QRectF(-400, -200, 1000, 500).contains(shown),
                 qPrintable(QStringLiteral("%1 x %2").arg(shown.width()).arg(shown.height())));
    }
    // Without this, a render that drew no dashed path at all would pass the loop unchecked.
    QVERIFY(framePaths > 0);
}

void tst_ExtremeInput::refusesAnItemOfAnotherScene_data()
{
    QTest::addColumn<bool>("throughSetItems");
    QTest::newRow("setItems") << true;
    QTest::newRow("addItem") << false;
}

// Reaches the protected addItem, as a host's subclass would.
class AddingDecoration : public GroupDecoration
{
public:
    using GroupDecoration::addItem;
};

// Through setItems a local item follows the foreign one, which shows that the refusal skips one
// entry and doesn't abandon the rest of the list.
void tst_ExtremeInput::refusesAnItemOfAnotherScene()
{
    QFETCH(bool, throughSetItems);
    QGraphicsScene scene;
    QGraphicsScene other;
    auto *group = new AddingDecoration;
    scene.addItem(group);
    auto *item = new SizedObject;
    // A position away from the origin, so that a reset or remapped position would be noticed.
    item->setPos(30, 40);
    other.addItem(item);
    auto *local = new SizedObject;
    scene.addItem(local);

    // Given as a plain string, the expected message must match in full, unlike the patterns used
    // above.
    QTest::ignoreMessage(QtWarningMsg,
                         "QGraphicsItemGroup::addToGroup: cannot add an item of another scene");
    if (throughSetItems)
        group->setItems({item, local});
    else
        group->addItem(item);
    // The refused item must stay in its own scene, without a parent and at its old position.
    QCOMPARE(item->scene(), &other);
    QVERIFY(!item->parentItem());
    QCOMPARE(item->pos(), QPointF(30, 40));
    if (throughSetItems)
        QCOMPARE(group->items(), QList<QGraphicsItem *>{local});
}

// The class uses Q_OBJECT inside a .cpp file, so the moc output has to be included after it.
QTEST_MAIN(tst_ExtremeInput)
#include "tst_extremeinput.moc"
