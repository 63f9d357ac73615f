// SPDX-License-Identifier: MIT
#include "GroupScene.h"
#include "RecordingStyling.h"
#include "RecordingTool.h"
#include "TestItems.h"

#include <gvdecor/decoration/GroupDecoration.h>
#include <gvdecor/handles/AbstractHandle.h>
#include <gvdecor/transform/TransformHelpers.h>

#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QLineF>
#include <QSignalBlocker>
#include <QSignalSpy>
#include <QTest>

#include <cmath>
#include <functional>

namespace {

// A decoration at the top level of a scene with one recording tool installed.
struct ToolFixture : GroupScene
{
    explicit ToolFixture(int handleCount = 2)
        : tool(handleCount)
    {
        // Installing the tool already runs one cycle, so tool.updates holds an entry before a test
        // begins. Tests that count updates clear the list first.
        decoration->setTools({&tool});
    }

    // As a member of the derived struct, the tool is destroyed before the GroupScene part. The
    // decoration therefore outlives its tool at the end of a test and has to cope with that.
    RecordingTool tool;
};

// The changes by which a wrapped object announces itself, each as a setter call.
const QList<QPair<QString, std::function<void(SizedObject *)>>> &changes()
{
    // Built once, on the first call. Data rows carry an index into this list instead of the
    // function itself, and the string serves as the row's label.
    static const QList<QPair<QString, std::function<void(SizedObject *)>>> list = {
        {QStringLiteral("enabledChanged"),
         [](SizedObject *o) {
             // Toggled rather than set, since Qt emits enabledChanged only when the value really
             // changes. The fixed values further down rely on differing from the item's current
             // ones for the same reason.
             o->setEnabled(!o->isEnabled());
         }},
        {QStringLiteral("opacityChanged"),
         [](SizedObject *o) {
             o->setOpacity(0.5);
         }},
        {QStringLiteral("rotationChanged"),
         [](SizedObject *o) {
             o->setRotation(10);
         }},
        {QStringLiteral("scaleChanged"),
         [](SizedObject *o) {
             o->setScale(2);
         }},
        {QStringLiteral("visibleChanged"),
         [](SizedObject *o) {
             o->setVisible(false);
         }},
        {QStringLiteral("xChanged"),
         [](SizedObject *o) {
             // Just one axis moves. A move along both would emit xChanged and yChanged, and so run
             // two cycles where the test expects one per listing.
             o->setX(o->x() + 7);
         }},
        {QStringLiteral("yChanged"),
         [](SizedObject *o) {
             o->setY(o->y() + 7);
         }},
        {QStringLiteral("zChanged"),
         [](SizedObject *o) {
             o->setZValue(3);
         }},
        {QStringLiteral("geometryChanged"),
         [](SizedObject *o) {
             // The eight entries above go through setters of QGraphicsObject. The size is the
             // item's own property, so its change reaches the decoration by a separate signal.
             o->setSize(QSizeF(80, 90));
         }},
    };
    return list;
}

} // namespace

// Checks the decoration's update cycle: the handles get their transforms, the tools update, the
// bounds are measured and geometryChanged is emitted, in that order. The recording tools and items
// log what they are handed, and the tests compare those logs with a signal spy's count. Every test
// builds its own scene, so none depends on another. A slot ending in _data supplies the rows for
// the slot of the same name.
class tst_GroupUpdateCycle : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void startsEmpty();
    void handleTransformKeepsHandlesUndeformed_data();
    void handleTransformKeepsHandlesUndeformed();
    void placesHandlesBeforeToolsUpdate();
    void runsOneCyclePerTrigger_data();
    void runsOneCyclePerTrigger();
    void runsCycleOnEveryChangeSignal_data();
    void runsCycleOnEveryChangeSignal();
    void plainItemRefreshesNothing();
    void setItemsTwiceKeepsOneConnection();
    void nestedDecorationForwardsScaleAndGeometry();
    void installsToolsOnce();
    void refusesToolOfAnotherDecoration();
    void emptyToolListLeavesSetToolsUsable();
    void skipsNullTools();
    void skipsToolsDestroyedEarlier();
    void survivesHandleDestroyedByHost();
    void stylingReachesOnlyInstalledTools();
    void viewScaleReachesItemsEveryTime();
    void refusesAnUnusableViewScale_data();
    void refusesAnUnusableViewScale();
    void repaintsWhatTheCycleChanged_data();
    void repaintsWhatTheCycleChanged();
};

void tst_GroupUpdateCycle::startsEmpty()
{
    QGraphicsScene scene;
    // The scene owns the decoration once it is added, which is why nothing here deletes it.
    auto *decoration = new GroupDecoration;
    scene.addItem(decoration);
    QVERIFY(decoration->tools().isEmpty());
    QCOMPARE(decoration->viewScale(), 1.0);
    QCOMPARE(decoration->stylingObject(), nullptr);
    QVERIFY(!decoration->isBoundsVisible());
    QVERIFY(decoration->transform().isIdentity());
    QCOMPARE(decoration->boundingRect(), QRectF());
    QVERIFY(decoration->flags() & QGraphicsItem::ItemIsMovable);
    QVERIFY(!(decoration->flags() & QGraphicsItem::ItemIsSelectable));

    // Nothing to hand out, and still a cycle.
    QSignalSpy cycles(decoration, &GroupDecoration::geometryChanged);
    decoration->updateDecoration();
    QCOMPARE(cycles.count(), 1);
    QCOMPARE(decoration->boundingRect(), QRectF());
}

void tst_GroupUpdateCycle::handleTransformKeepsHandlesUndeformed_data()
{
    QTest::addColumn<QTransform>("transform");
    QTest::addColumn<qreal>("viewScale");
    QTest::addColumn<qreal>("angle");

    QTest::newRow("identity, view scale 2") << QTransform() << qreal(2) << qreal(0);
    // Four angles, two scalings and three view scales make 24 rows. The uneven scaling 3 by 0.5
    // matters most: a handle that merely inherited it would come out stretched.
    for (qreal angle : {0.0, 30.0, 135.0, -60.0}) {
        for (const QSizeF &scale : {QSizeF(1, 1), QSizeF(3, 0.5)}) {
            for (qreal viewScale : {1.0, 2.0, 0.25}) {
                // Scaled, then turned, then moved: the tools' own order of composing.
                const QTransform t = QTransform::fromScale(scale.width(), scale.height())
                    * QTransform().rotate(angle) * QTransform::fromTranslate(40, -25);
                const QString name = QStringLiteral("rotated %1, scaled %2x%3, view scale %4")
                                         .arg(angle)
                                         .arg(scale.width())
                                         .arg(scale.height())
                                         .arg(viewScale);
                QTest::newRow(qPrintable(name)) << t << viewScale << angle;
            }
        }
    }
    // This matrix maps (x, y) to (x + 0.5y + 10, y), so (0, 10) lands on (15, 10). The x axis
    // stays horizontal while the y axis leans, hence the expected angle 0.
    QTest::newRow("sheared, view scale 1.5")
        << QTransform(1, 0, 0.5, 1, 10, 0) << qreal(1.5) << qreal(0);
}

void tst_GroupUpdateCycle::handleTransformKeepsHandlesUndeformed()
{
    QFETCH(QTransform, transform);
    QFETCH(qreal, viewScale);
    QFETCH(qreal, angle);

    ToolFixture f;
    f.decoration->setItems({f.addObject(QPointF(0, 0))});
    f.decoration->setTransform(transform);
    // The view scale comes last because setting it runs a cycle, and that cycle must see the
    // transform set just before.
    f.decoration->setViewScale(viewScale);

    // Qt applies the left factor first, so this is the wanted scene placement followed by the
    // inverse of the group's transform, which cancels when the decoration applies its own. With
    // scaling 3 by 0.5, no rotation and view scale 2, the handle gets 2/3 by 4; the group then
    // multiplies by 3 and 0.5, leaving 2 by 2.
    const QTransform expected = QTransform::fromScale(viewScale, viewScale)
        * QTransform().rotate(Tessel::ExtractRotation(transform))
        * QTransform::fromTranslate(transform.dx(), transform.dy()) * transform.inverted();
    for (AbstractHandle *handle : f.tool.handleList()) {
        QVERIFY2(fuzzyEqual(handle->transform(), expected),
                 qPrintable(describe(handle->transform())));
        // Siblings stack by z value, so this keeps the handles above everything in the decoration
        // that has a lower one.
        QCOMPARE(handle->zValue(), 1000.0);
        // In scene units, a handle's own unit vectors come out view-scale long and turned by
        // the group's angle, whatever the decoration's scaling and shear.
        const QPointF origin = handle->mapToScene(QPointF(0, 0));
        const QLineF xAxis(origin, handle->mapToScene(QPointF(10, 0)));
        const QLineF yAxis(origin, handle->mapToScene(QPointF(0, 10)));
        QVERIFY(qAbs(xAxis.length() - 10 * viewScale) < 1e-9);
        QVERIFY(qAbs(yAxis.length() - 10 * viewScale) < 1e-9);
        // QLineF measures angles counter-clockwise, so a y axis pointing down from a rightward x
        // axis gives 270. A mirrored handle would give 90, a sheared one something in between or
        // beyond.
        QVERIFY(qAbs(xAxis.angleTo(yAxis) - 270) < 1e-9); // y stays a right angle clockwise
        // QLineF counts counter-clockwise from 0 to 360 while QTransform::rotate turns clockwise
        // on screen, hence the minus sign. For a group turned by 30 the line's angle is 330, and
        // -330 - 30 = -360, which the remainder folds to 0.
        const qreal turned = std::remainder(-xAxis.angle() - angle, 360.0);
        QVERIFY2(qAbs(turned) < 1e-9, qPrintable(QString::number(turned)));
        // The position, set by the tool in the decoration's coordinates, follows the group.
        QVERIFY((origin - f.decoration->mapToScene(handle->pos())).manhattanLength() < 1e-9);
    }
    // Without this count, an empty handle list would skip the loop and pass.
    QCOMPARE(f.tool.handleList().size(), 2);
}

void tst_GroupUpdateCycle::placesHandlesBeforeToolsUpdate()
{
    QGraphicsScene scene;
    auto *decoration = new GroupDecoration;
    scene.addItem(decoration);
    // Set before any tool exists, so that the very first update can show whether the handles were
    // already scaled by then.
    decoration->setViewScale(2);
    RecordingTool tool(2);
    decoration->setTools({&tool});

    // Installing the tool has run exactly one cycle. Its record holds the handles' transforms and
    // z values as they were when the tool was called, not as they are now.
    QCOMPARE(tool.updates.size(), 1);
    const RecordingTool::Update &first = tool.updates.first();
    QCOMPARE(first.transforms.size(), 2);
    for (int i = 0; i < 2; ++i) {
        QVERIFY2(fuzzyEqual(first.transforms[i], QTransform::fromScale(2, 2)),
                 qPrintable(describe(first.transforms[i])));
        QCOMPARE(first.zValues[i], 1000.0);
    }

    // A later change of the group's transform reaches the handles before the tool, too.
    decoration->setTransform(QTransform().rotate(90));
    decoration->updateDecoration();
    const QTransform expected = QTransform::fromScale(2, 2);
    // The recorded transforms are relative to the decoration, so each is multiplied by the
    // decoration's own transform before the comparison.
    for (const QTransform &seen : tool.updates.last().transforms)
        QVERIFY2(fuzzyEqual(seen * decoration->transform(), expected * QTransform().rotate(90)),
                 qPrintable(describe(seen)));
}

void tst_GroupUpdateCycle::runsOneCyclePerTrigger_data()
{
    QTest::addColumn<QString>("trigger");
    QTest::addColumn<int>("cycles");
    QTest::newRow("updateDecoration") << "updateDecoration" << 1;
    QTest::newRow("setViewScale") << "setViewScale" << 1;
    QTest::newRow("clear") << "clear" << 1;
    // The release and the adoption share one cycle.
    QTest::newRow("setItems") << "setItems" << 1;
}

void tst_GroupUpdateCycle::runsOneCyclePerTrigger()
{
    QFETCH(QString, trigger);
    QFETCH(int, cycles);

    ToolFixture f;
    SizedObject *a = f.addObject(QPointF(0, 0));
    SizedObject *b = f.addObject(QPointF(150, 100));
    f.decoration->setItems({a, b});
    // Drops the updates from installing the tool and from adopting the items, so the counts below
    // belong to the trigger alone. The spy is created this late for the same reason.
    f.tool.updates.clear();
    QSignalSpy spy(f.decoration, &GroupDecoration::geometryChanged);
    // Each emission comes at the end of its cycle: after the tools' update and with the
    // bounds already measured.
    QList<int> updatesAtEmission;
    QList<bool> measuredAtEmission;
    connect(f.decoration, &GroupDecoration::geometryChanged, this, [&]() {
        updatesAtEmission << f.tool.updates.size();
        // The decoration keeps its measured bounds between cycles. They match the children's live
        // bounds here only if the measuring came before the signal.
        measuredAtEmission << (f.decoration->boundingRect()
                               == f.decoration->childrenBoundingRect());
    });

    if (trigger == QLatin1String("updateDecoration"))
        f.decoration->updateDecoration();
    else if (trigger == QLatin1String("setViewScale"))
        f.decoration->setViewScale(2.0);
    else if (trigger == QLatin1String("clear"))
        f.decoration->clear();
    else
        f.decoration->setItems({a});

    QCOMPARE(spy.count(), cycles);
    QCOMPARE(f.tool.updates.size(), cycles);
    // For one cycle this is {1}: the tool had recorded one update when the signal arrived. A
    // signal sent before the tools' update would have logged 0.
    QList<int> expected;
    for (int i = 1; i <= cycles; ++i)
        expected << i;
    QCOMPARE(updatesAtEmission, expected);
    QCOMPARE(measuredAtEmission.count(true), cycles);
    // The tool must be given the frame as it stands after the trigger, also when items were
    // released.
    QCOMPARE(f.tool.updates.last().rect, f.decoration->itemsRect());
}

void tst_GroupUpdateCycle::runsCycleOnEveryChangeSignal_data()
{
    QTest::addColumn<int>("change");
    QTest::addColumn<int>("listings");
    // Nine changes, each with the item listed once and twice, give 18 rows.
    for (int i = 0; i < changes().size(); ++i) {
        for (int listings : {1, 2}) {
            const QString name = QStringLiteral("%1, listed %2")
                                     .arg(changes()[i].first)
                                     .arg(listings == 1 ? "once" : "twice");
            QTest::newRow(qPrintable(name)) << i << listings;
        }
    }
}

void tst_GroupUpdateCycle::runsCycleOnEveryChangeSignal()
{
    QFETCH(int, change);
    QFETCH(int, listings);

    ToolFixture f;
    SizedObject *item = f.addObject(QPointF(20, 30));
    SizedObject *other = f.addObject(QPointF(300, 200));
    QList<QGraphicsItem *> list;
    for (int i = 0; i < listings; ++i)
        list << item;
    list << other;
    f.decoration->setItems(list);
    // Listed twice, adopted once.
    QCOMPARE(f.decoration->items().size(), 2);
    const QRectF frameBefore = f.decoration->itemsRect();
    f.tool.updates.clear();
    QSignalSpy cycles(f.decoration, &GroupDecoration::geometryChanged);

    changes()[change].second(item);

    // A repeated listing also repeats the refresh: with the item listed twice, one change runs two
    // cycles and two tool updates, although the item was adopted only once.
    QCOMPARE(cycles.count(), listings);
    QCOMPARE(f.tool.updates.size(), listings);
    QCOMPARE(f.tool.updates.last().rect, f.decoration->itemsRect());
    // Changes such as opacity leave the frame alone. Where it did change, the measured bounds must
    // have followed it within the same cycle.
    if (f.decoration->itemsRect() != frameBefore)
        QVERIFY(f.decoration->boundingRect().contains(f.decoration->itemsRect()));
}

void tst_GroupUpdateCycle::plainItemRefreshesNothing()
{
    ToolFixture f;
    // A QGraphicsRectItem is no QObject and has no signals, so the decoration cannot notice when
    // it moves or turns.
    auto *plain = new QGraphicsRectItem(0, 0, 40, 30);
    f.scene.addItem(plain);
    f.decoration->setItems({plain});
    const QRectF bounds = f.decoration->boundingRect();
    QSignalSpy cycles(f.decoration, &GroupDecoration::geometryChanged);

    plain->setPos(100, 100);
    plain->setRotation(20);
    QCOMPARE(cycles.count(), 0);
    QCOMPARE(f.decoration->boundingRect(), bounds); // stale until the next cycle

    f.decoration->updateDecoration();
    QCOMPARE(cycles.count(), 1);
    // At view scale 1 the tool's handles reach 10 units past the frame on every side.
    QVERIFY(fuzzyEqual(f.decoration->boundingRect(),
                       f.decoration->itemsRect().adjusted(-10, -10, 10, 10)));
    // Lies inside the moved rectangle: undoing the shift to (100, 100) and the turn by 20 degrees
    // gives about (12.8, 6.0), well within 40 by 30. The frame from before the move ended far
    // short of it.
    QVERIFY(f.decoration->itemsRect().contains(QPointF(110, 110)));
}

void tst_GroupUpdateCycle::setItemsTwiceKeepsOneConnection()
{
    ToolFixture f;
    SizedObject *sized = f.addObject(QPointF(0, 0));
    auto *plainObject = new PlainObject;
    f.scene.addItem(plainObject);
    const QList<QGraphicsItem *> list = {sized, plainObject};
    f.decoration->setItems(list);
    // The second call must replace the connections of the first. If they piled up, each change
    // below would run two cycles instead of one.
    f.decoration->setItems(list);
    QSignalSpy cycles(f.decoration, &GroupDecoration::geometryChanged);

    sized->setX(5);
    QCOMPARE(cycles.count(), 1);
    sized->setSize(QSizeF(10, 10));
    QCOMPARE(cycles.count(), 2);
    plainObject->setY(5);
    QCOMPARE(cycles.count(), 3);
}

void tst_GroupUpdateCycle::nestedDecorationForwardsScaleAndGeometry()
{
    ToolFixture f;
    auto *inner = new GroupDecoration;
    f.scene.addItem(inner);
    SizedObject *innerItem = f.addObject(QPointF(0, 0));
    inner->setItems({innerItem});
    SizedObject *outerItem = f.addObject(QPointF(200, 0));
    // The inner decoration is wrapped like any other item, after it has adopted its own, so a
    // change deep inside has to climb two levels.
    f.decoration->setItems({inner, outerItem});
    QSignalSpy outerCycles(f.decoration, &GroupDecoration::geometryChanged);

    f.decoration->setViewScale(3);
    QCOMPARE(inner->viewScale(), 3.0);
    // A single entry shows that the scale is passed down once per call, through the inner
    // decoration, and that adoption itself had sent none.
    QCOMPARE(innerItem->viewScaleCalls, QList<qreal>({3.0}));
    QCOMPARE(outerItem->viewScaleCalls, QList<qreal>({3.0}));
    // The inner cycle's announcement and the outer's own cycle are one.
    QCOMPARE(outerCycles.count(), 1);

    innerItem->setSize(QSizeF(400, 300));
    // The resize runs the inner cycle, whose geometryChanged in turn runs one outer cycle, raising
    // the count from 1 to 2.
    QCOMPARE(outerCycles.count(), 2);
    QVERIFY(f.decoration->itemsRect().contains(
        f.decoration->mapRectFromItem(innerItem, innerItem->boundingRect())));
}

void tst_GroupUpdateCycle::installsToolsOnce()
{
    QGraphicsScene scene;
    auto *decoration = new GroupDecoration;
    scene.addItem(decoration);
    RecordingTool first(1);
    RecordingTool second(1);
    QSignalSpy cycles(decoration, &GroupDecoration::geometryChanged);

    decoration->setTools({&first});
    QCOMPARE(cycles.count(), 1);
    QCOMPARE(first.setupCalls, QList<GroupDecoration *>({decoration}));

    // The expected text has to be registered before the call that prints it. Qt Test fails the
    // test if the message never comes, so this also checks that the warning is given.
    QTest::ignoreMessage(QtWarningMsg,
                         "GroupDecoration::setTools: tools are installed once; ignoring the new "
                         "list");
    // The list is refused as a whole: the new tool is not set up, the installed one is not set up
    // again, and no cycle runs.
    decoration->setTools({&second, &first});
    QCOMPARE(cycles.count(), 1);
    QVERIFY(second.setupCalls.isEmpty());
    QCOMPARE(first.setupCalls.size(), 1);
    QCOMPARE(decoration->tools(), QList<AbstractTool *>({&first}));
    // Only handles of an installed tool are kept out of the wrapped items.
    QCOMPARE(decoration->items().size(), 0);
}

void tst_GroupUpdateCycle::refusesToolOfAnotherDecoration()
{
    // A tool places its handles for one decoration; set up again for a second, it would leave
    // the first one's handles where they stood.
    QGraphicsScene scene;
    const auto added = [&scene] {
        auto *decoration = new GroupDecoration;
        scene.addItem(decoration);
        return decoration;
    };
    GroupDecoration *first = added();
    GroupDecoration *second = added();
    RecordingTool shared(1);
    RecordingTool own(1);
    first->setTools({&shared});

    QTest::ignoreMessage(QtWarningMsg,
                         "GroupDecoration::setTools: skipping a tool that another decoration "
                         "installed");
    // Only the offending entry is skipped; the other tool in the same list is still installed.
    second->setTools({&shared, &own});
    QCOMPARE(shared.setupCalls, QList<GroupDecoration *>({first}));
    QCOMPARE(second->tools(), QList<AbstractTool *>({&own}));
    QCOMPARE(first->tools(), QList<AbstractTool *>({&shared}));

    // Once that decoration is gone, the tool may serve another.
    delete first;
    GroupDecoration *third = added();
    third->setTools({&shared});
    // One setup for the first decoration and one for the third. The refused attempt by the second
    // left no trace.
    QCOMPARE(shared.setupCalls.size(), 2);
    QCOMPARE(shared.setupCalls.last(), third);
    QCOMPARE(third->tools(), QList<AbstractTool *>({&shared}));
}

void tst_GroupUpdateCycle::emptyToolListLeavesSetToolsUsable()
{
    QGraphicsScene scene;
    auto *decoration = new GroupDecoration;
    scene.addItem(decoration);
    QSignalSpy cycles(decoration, &GroupDecoration::geometryChanged);

    // An empty list runs a cycle but does not count as the one installation, so the call with a
    // real tool below is still accepted.
    decoration->setTools({});
    QCOMPARE(cycles.count(), 1);
    QVERIFY(decoration->tools().isEmpty());

    RecordingTool tool(2);
    decoration->setTools({&tool});
    QCOMPARE(cycles.count(), 2);
    QCOMPARE(decoration->tools(), QList<AbstractTool *>({&tool}));
    QCOMPARE(tool.updates.size(), 1);
}

void tst_GroupUpdateCycle::skipsNullTools()
{
    QGraphicsScene scene;
    auto *decoration = new GroupDecoration;
    scene.addItem(decoration);
    RecordingTool a(1);
    RecordingTool b(1);
    QTest::ignoreMessage(QtWarningMsg, "GroupDecoration::setTools: skipping a null tool");
    // With nothing but a null in it, the list installs no tool and so leaves setTools open for the
    // next call.
    decoration->setTools({nullptr});
    QVERIFY(decoration->tools().isEmpty());

    QTest::ignoreMessage(QtWarningMsg, "GroupDecoration::setTools: skipping a null tool");
    QTest::ignoreMessage(QtWarningMsg, "GroupDecoration::setTools: skipping a null tool");
    // Each null prints its own warning, hence the two expected messages. The remaining tools keep
    // their order.
    decoration->setTools({nullptr, &a, nullptr, &b});
    QCOMPARE(decoration->tools(), QList<AbstractTool *>({&a, &b}));
    QCOMPARE(a.updates.size(), 1);
    QCOMPARE(b.updates.size(), 1);
    RecordingStyling styling;
    decoration->setStylingObject(&styling);
    QCOMPARE(a.stylingCalls, QList<StylingObject *>({&styling}));
    QCOMPARE(b.stylingCalls, QList<StylingObject *>({&styling}));
}

void tst_GroupUpdateCycle::skipsToolsDestroyedEarlier()
{
    QGraphicsScene scene;
    auto *decoration = new GroupDecoration;
    scene.addItem(decoration);
    auto *doomed = new RecordingTool(1);
    RecordingTool survivor(1);
    decoration->setTools({doomed, &survivor});
    // Deleted while installed. The decoration has to drop it by itself, since no call tells it
    // that the tool is gone.
    delete doomed;

    QCOMPARE(decoration->tools(), QList<AbstractTool *>({&survivor}));
    decoration->updateDecoration();
    // One update from installing the tools and one from the call above.
    QCOMPARE(survivor.updates.size(), 2);
    RecordingStyling styling;
    decoration->setStylingObject(&styling);
    QCOMPARE(survivor.stylingCalls, QList<StylingObject *>({&styling}));
    // Its handle is still a child and still a handle: never a wrapped item.
    QVERIFY(decoration->items().isEmpty());
    QCOMPARE(decoration->childItems().size(), 2);
}

void tst_GroupUpdateCycle::survivesHandleDestroyedByHost()
{
    ToolFixture f;
    f.decoration->setItems({f.addObject(QPointF(0, 0))});
    QList<AbstractHandle *> handles = f.tool.handleList();
    // Taken out of the local copy first, so handles.first() below is the surviving handle and not
    // the deleted one.
    delete handles.takeFirst();
    f.decoration->setViewScale(2);
    QCOMPARE(f.decoration->items().size(), 1);
    QVERIFY(fuzzyEqual(handles.first()->transform(), QTransform::fromScale(2, 2)));
    QVERIFY(fuzzyEqual(f.decoration->boundingRect(),
                       f.decoration->itemsRect().united(
                           handles.first()->mapRectToParent(handles.first()->boundingRect()))));
}

void tst_GroupUpdateCycle::stylingReachesOnlyInstalledTools()
{
    QGraphicsScene scene;
    auto *decoration = new GroupDecoration;
    scene.addItem(decoration);
    RecordingStyling styling;
    decoration->setStylingObject(&styling);
    QCOMPARE(decoration->stylingObject(), &styling);

    RecordingTool tool(2);
    decoration->setTools({&tool});
    // The styling set earlier is not handed on when tools are installed. A host has to call
    // setStylingObject after setTools for the tools to receive it.
    QVERIFY(tool.stylingCalls.isEmpty());
    QCOMPARE(tool.stylingObject(), nullptr);
    for (AbstractHandle *handle : tool.handleList())
        QCOMPARE(handle->stylingObject(), nullptr);

    // The same object again, yet it must be passed on: skipping an unchanged value would leave
    // tools installed in between without styling.
    decoration->setStylingObject(&styling);
    QCOMPARE(tool.stylingCalls, QList<StylingObject *>({&styling}));
    QCOMPARE(tool.stylingObject(), &styling);
    for (AbstractHandle *handle : tool.handleList())
        QCOMPARE(handle->stylingObject(), &styling);

    decoration->setStylingObject(nullptr);
    QCOMPARE(tool.stylingCalls.last(), nullptr);
    QCOMPARE(decoration->stylingObject(), nullptr);

    auto *shortLived = new RecordingStyling;
    decoration->setStylingObject(shortLived);
    // The decoration does not own the styling object and must forget it once it is destroyed,
    // rather than return a dangling pointer.
    delete shortLived;
    QCOMPARE(decoration->stylingObject(), nullptr);
}

void tst_GroupUpdateCycle::viewScaleReachesItemsEveryTime()
{
    ToolFixture f;
    SizedObject *sized = f.addObject(QPointF(0, 0));
    auto *plainObject = new PlainObject;
    f.scene.addItem(plainObject);
    auto *plain = new QGraphicsRectItem(0, 0, 5, 5);
    f.scene.addItem(plain);
    f.decoration->setItems({sized, plainObject, plain});
    QSignalSpy cycles(f.decoration, &GroupDecoration::geometryChanged);

    // Equal to the scale already in force, and still delivered to the item with a cycle of its
    // own. Nothing is skipped for being unchanged.
    f.decoration->setViewScale(1.0);
    f.decoration->setViewScale(1.0);
    f.decoration->setViewScale(0.5);
    QCOMPARE(sized->viewScaleCalls, QList<qreal>({1.0, 1.0, 0.5}));
    QCOMPARE(cycles.count(), 3);
    QCOMPARE(f.decoration->viewScale(), 0.5);
    // Through the slot, as a host's view would call it.
    QVERIFY(QMetaObject::invokeMethod(f.decoration, "setViewScale", Q_ARG(qreal, 4.0)));
    QCOMPARE(sized->viewScaleCalls.last(), 4.0);
    QCOMPARE(f.decoration->viewScale(), 4.0);
}

void tst_GroupUpdateCycle::refusesAnUnusableViewScale_data()
{
    QTest::addColumn<qreal>("scale");
    QTest::addColumn<QByteArray>("shown");
    QTest::newRow("zero") << 0.0 << QByteArray("0");
    QTest::newRow("negative") << -2.0 << QByteArray("-2");
    // NaN compares false with both limits, so a check that merely asks whether the value is too
    // small or too large would let it through.
    QTest::newRow("NaN") << qQNaN() << QByteArray("nan");
    QTest::newRow("infinite, as 1 / zoom 0") << qInf() << QByteArray("inf");
    // Handles of 1e-8 units crashed Qt's path clipper when hit-tested.
    QTest::newRow("below a millionth") << 5e-10 << QByteArray("5e-10");
    QTest::newRow("above a million") << 2e6 << QByteArray("2e+06");
}

void tst_GroupUpdateCycle::refusesAnUnusableViewScale()
{
    QFETCH(qreal, scale);
    QFETCH(QByteArray, shown);
    ToolFixture f;
    SizedObject *sized = f.addObject(QPointF(0, 0));
    f.decoration->setItems({sized});
    // A valid value other than the default 1, so that keeping the old scale can be told apart from
    // falling back to the default.
    f.decoration->setViewScale(2);
    const QRectF bounds = f.decoration->boundingRect();
    QSignalSpy cycles(f.decoration, &GroupDecoration::geometryChanged);

    QTest::ignoreMessage(QtWarningMsg,
                         QByteArray("GroupDecoration::setViewScale: ignoring " + shown
                                    + ", the view scale must lie between 1e-06 and 1e+06")
                             .constData());
    f.decoration->setViewScale(scale);
    // A refused value changes nothing at all: not the stored scale, the item's log, the number of
    // cycles or the bounds.
    QCOMPARE(f.decoration->viewScale(), 2.0);
    QCOMPARE(sized->viewScaleCalls, QList<qreal>({2.0}));
    QCOMPARE(cycles.count(), 0);
    QCOMPARE(f.decoration->boundingRect(), bounds);
}

void tst_GroupUpdateCycle::repaintsWhatTheCycleChanged_data()
{
    QTest::addColumn<QPointF>("moveTo"); // of the small item, unannounced
    QTest::addColumn<bool>("repaints");
    QTest::newRow("nothing changed") << QPointF(20, 20) << false;
    // The small item then ends at (180, 120): outside the big item's 100 by 50, so the frame
    // grows, but inside the bounds, which the child stretches to about (310, 210).
    QTest::newRow("the frame grew inside the bounds") << QPointF(150, 100) << true;
    QTest::newRow("the bounds grew") << QPointF(400, 300) << true;
}

void tst_GroupUpdateCycle::repaintsWhatTheCycleChanged()
{
    QFETCH(QPointF, moveTo);
    QFETCH(bool, repaints);

    // The big item's child reaches far beyond the frame: the bounds cover more than it.
    GroupScene f;
    SizedObject *big = f.addObject(QPointF(0, 0), QSizeF(100, 50));
    auto *child = new PlainObject(QRectF(0, 0, 10, 10), big);
    child->setPos(300, 200);
    SizedObject *small = f.addObject(QPointF(20, 20), QSizeF(30, 20));
    f.decoration->setItems({big, small});
    // The frame is drawn only when it is switched on, and without it a grown frame would leave
    // nothing to repaint. No tool is installed either, so no handle can cause a repaint.
    f.decoration->setBoundsVisible(true);
    const QRectF boundsBefore = f.decoration->sceneBoundingRect();
    {
        // Keeps the move from reaching the decoration, so that no cycle runs until the explicit
        // call below.
        const QSignalBlocker blocker(small);
        small->setPos(moveTo);
    }
    // The scene reports changes from the event loop. Processing events here uses up the repaints
    // of the setup and the move, leaving only those of the cycle for the spy.
    QCoreApplication::processEvents();
    QSignalSpy changed(&f.scene, &QGraphicsScene::changed);

    f.decoration->updateDecoration();
    QCoreApplication::processEvents();

    QCOMPARE(changed.count(), repaints ? 1 : 0);
    if (repaints) {
        // The signal carries a list of rectangles, which may cover the repainted area in pieces,
        // so they are united before the comparison.
        QRectF united;
        for (const QRectF &rect : changed.first().first().value<QList<QRectF>>())
            united |= rect;
        // The frame is painted anywhere in the bounds, old or new.
        QVERIFY(united.contains(boundsBefore));
        QVERIFY(united.contains(f.decoration->sceneBoundingRect()));
    }
}

QTEST_MAIN(tst_GroupUpdateCycle)
#include "tst_groupupdatecycle.moc"
