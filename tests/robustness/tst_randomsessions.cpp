// SPDX-License-Identifier: MIT
#include "FrameSections.h"
#include "RandomSession.h"

#include "MessageCounter.h"
#include "SceneMouse.h"
#include "TestItems.h"
#include "TestRows.h"

#include <gvdecor/decoration/GroupDecoration.h>
#include <gvdecor/handles/AbstractHandle.h>
#include <gvdecor/tools/PointTool.h>
#include <gvdecor/tools/RotationTool.h>
#include <gvdecor/tools/ScaleTool.h>
#include <gvdecor/tools/SizeTool.h>

#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>

using namespace RandomSessions;

// One test runs seeded random sessions and checks what each leaves behind; the others build a
// single situation by hand. In those, the items go to a QGraphicsScene on the stack, which owns
// and deletes them, while the tools are the test's own to destroy.
class tst_RandomSessions : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void keepsInvariantsThroughRandomSessions_data();
    void keepsInvariantsThroughRandomSessions();
    // Cases the sessions found, kept by name.
    void refusesAViewScaleTooLargeForTheHandles();
    void settlesWhenTwoDecorationsWrapEachOthersParts();
    void survivesAToolDestroyedWhileItPlacesAWrappedHandle_data();
    void survivesAToolDestroyedWhileItPlacesAWrappedHandle();
    void refusesAScaleDragBeyondABillionfold();
};

void tst_RandomSessions::keepsInvariantsThroughRandomSessions_data()
{
    addSeedRows("seed");
}

void tst_RandomSessions::keepsInvariantsThroughRandomSessions()
{
    QFETCH(quint32, seed);
    QString failure;
    QString history;
    int failedStep = -1;
    MessageCounter::Log log;
    {
        // The counter outlives the session by one scope, so messages sent while the session is
        // torn down are caught as well. Its log is copied out before the counter goes too.
        MessageCounter counter;
        {
            Session session(seed);
            // Stops after the first step that reports a failure, which leaves failedStep at that
            // step. The history has to be fetched below while the session still exists.
            for (int i = 0; i < stepsPerSession && failure.isEmpty(); ++i) {
                session.step(i);
                failure = session.failure();
                failedStep = i;
            }
            history = session.history();
        }
        log = counter.log;
    }
    // The step number goes in first, then failure and history in one arg() call, so a %3 within
    // the failure text is not taken for a placeholder.
    QVERIFY2(failure.isEmpty(),
             qPrintable(QStringLiteral("step %1: %2\nlast operations:\n  %3")
                            .arg(failedStep)
                            .arg(failure, history)));
    QVERIFY2(log.failures.isEmpty(), qPrintable(log.failures.join(QLatin1Char('\n'))));
    QVERIFY2(HostSession::liveItems().isEmpty(), "host items outlived their scene");
}

void tst_RandomSessions::refusesAViewScaleTooLargeForTheHandles()
{
    QGraphicsScene scene;
    auto *group = new GroupDecoration;
    scene.addItem(group);
    RotationTool rotation;
    group->setTools({&rotation});
    auto *item = new SizedObject;
    scene.addItem(item);
    group->setItems({item});
    group->setViewScale(1e6);

    // Announced before the call, and Qt Test fails the test if this very text does not arrive. The
    // refused value is the largest double, about 1.79769e+308.
    QTest::ignoreMessage(QtWarningMsg,
                         "GroupDecoration::setViewScale: ignoring 1.79769e+308, "
                         "the view scale must lie between 1e-06 and 1e+06");
    group->setViewScale(std::numeric_limits<qreal>::max());
    QCOMPARE(group->viewScale(), 1e6);
    QVERIFY(isFinite(group->boundingRect()));
    // The item was told of the accepted scale alone; the refused one must not reach it.
    QCOMPARE(item->viewScaleCalls, QList<qreal>{1e6});
}

void tst_RandomSessions::settlesWhenTwoDecorationsWrapEachOthersParts()
{
    // The outer decoration wraps the inner one, which the host made wrap the outer's rotation
    // handle: every placement of the handle changes the inner frame, which changes the outer.
    QGraphicsScene scene;
    auto *outer = new GroupDecoration;
    auto *inner = new GroupDecoration;
    scene.addItem(outer);
    scene.addItem(inner);
    RotationTool rotation;
    outer->setTools({&rotation});
    auto *item = new PlainObject(QRectF(0, 0, 40, 30));
    scene.addItem(item);
    QGraphicsItem *handle = childNamed(outer, QStringLiteral("rotation_handle"));
    QVERIFY(handle);
    inner->setItems({item, handle});
    // The spy is in place before the next line closes the loop between the two decorations, so the
    // cycles of that one call are counted.
    QSignalSpy outerCycles(outer, &GroupDecoration::geometryChanged);
    outer->setItems({inner});

    // Without a bound the cycles recursed until the stack ran out.
    QVERIFY(!outerCycles.isEmpty());
    QVERIFY2(outerCycles.size() <= 10, qPrintable(QString::number(outerCycles.size())));
    QVERIFY(isFinite(outer->boundingRect()));
    QVERIFY(isFinite(inner->boundingRect()));
}

void tst_RandomSessions::survivesAToolDestroyedWhileItPlacesAWrappedHandle_data()
{
    QTest::addColumn<QString>("handleName");
    QTest::addColumn<bool>("byHiding");
    QTest::newRow("scale tool, update cycle") << QStringLiteral("top_left_handle") << false;
    QTest::newRow("scale tool, setAvailableHandles") << QStringLiteral("top_left_handle") << true;
    QTest::newRow("rotation tool, update cycle") << QStringLiteral("rotation_handle") << false;
    QTest::newRow("point tool, update cycle") << QStringLiteral("point_handle") << false;
}

void tst_RandomSessions::survivesAToolDestroyedWhileItPlacesAWrappedHandle()
{
    // The host wrapped one of the tool's handles in another decoration and destroys the tool
    // when that one changes: the tool must not go on with its handles afterwards.
    QFETCH(QString, handleName);
    QFETCH(bool, byHiding);
    QGraphicsScene scene;
    auto *group = new GroupDecoration;
    auto *other = new GroupDecoration;
    scene.addItem(group);
    scene.addItem(other);
    auto *item = new SizedObject;
    scene.addItem(item);
    auto *scale = new ScaleTool(allScaleSections(), ScaleTool::IgnoreAspect);
    // A QPointer turns null when its tool is destroyed. That is how the test sees that the tool
    // went, and why deleting what is left at the end cannot delete a tool twice.
    QPointer<AbstractTool> tools[] = {scale, new RotationTool,
                                      new PointTool(item, QRectF(0, 0, 50, 50), QPointF(5, 5))};
    group->setTools({tools[0].data(), tools[1].data(), tools[2].data()});
    QGraphicsItem *handle = childNamed(group, handleName);
    QVERIFY(handle);
    other->setItems({handle});
    QPointer<AbstractTool> victim;
    // The tool to destroy is the one that lists the wrapped handle among its own. The cast serves
    // to compare pointers and nothing else.
    for (const QPointer<AbstractTool> &tool : tools) {
        if (tool->handles().contains(static_cast<AbstractHandle *>(handle->toGraphicsObject())))
            victim = tool;
    }
    QVERIFY(victim);
    // If the signal comes again after the first time, victim is null by then and the delete does
    // nothing.
    connect(other, &GroupDecoration::geometryChanged, this, [&victim]() { delete victim.data(); });

    // The group has no items up to here, so in the update cycle rows the setItems() below is the
    // first to fit it around one. In the byHiding row, taking the handles away has to set off the
    // signal instead.
    item->setPos(30, 20);
    if (byHiding)
        scale->setAvailableHandles({});
    else
        group->setItems({item});
    // Shows that the deletion really happened inside the call above; otherwise the test would have
    // proved nothing.
    QVERIFY(!victim);
    // The decoration goes on without that tool.
    group->setItems({item});
    QCOMPARE(group->items(), QList<QGraphicsItem *>{item});
    for (const QPointer<AbstractTool> &tool : tools)
        delete tool.data();
}

void tst_RandomSessions::refusesAScaleDragBeyondABillionfold()
{
    ScaleTool tool(allScaleSections(), ScaleTool::IgnoreAspect);
    QGraphicsScene scene;
    auto *group = new GroupDecoration;
    scene.addItem(group);
    group->setTools({&tool});
    auto *item = new SizedObject(QSizeF(10, 10));
    scene.addItem(item);
    group->setItems({item});
    QGraphicsItem *corner = childNamed(group, QStringLiteral("bottom_right_handle"));
    QVERIFY(corner);
    const QTransform before = item->sceneTransform();

    QTest::ignoreMessage(QtWarningMsg,
                         "ScaleTool::applyScale: ignoring a step that would scale "
                         "the decoration more than a billionfold");
    SceneMouse mouse(&scene);
    // An item 10 wide pulled out to 1e11 would grow by a factor of about 1e10, ten times the
    // billion at which the tool refuses. Neither frame nor item may change then.
    mouse.drag(corner->mapToScene(QPointF(0, 0)), QPointF(1e11, 1e11), 1);
    QCOMPARE(group->transform(), QTransform());
    QCOMPARE(item->sceneTransform(), before);
}

QTEST_MAIN(tst_RandomSessions)
#include "tst_randomsessions.moc"
