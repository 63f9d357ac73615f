// SPDX-License-Identifier: MIT
#include "GroupScene.h"
#include "RecordingTool.h"
#include "TestItems.h"

#include <gvdecor/decoration/GroupDecoration.h>

#include <QGraphicsRectItem>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>

#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

// Checked when the test is built. Because a batch cannot be copied, the tests below keep it in a
// unique_ptr wherever a row decides whether, or how many, batches are opened.
static_assert(!std::is_copy_constructible<GroupDecoration::UpdateBatch>::value,
              "a batch is a scoped guard");
static_assert(!std::is_copy_assignable<GroupDecoration::UpdateBatch>::value,
              "a batch is a scoped guard");

namespace {

// A decoration with a recording tool, wrapping `count` objects in a row.
struct BatchFixture : GroupScene
{
    // Wraps items at (0, 0), (120, 10), (240, 20) and so on. A count of 0 leaves the decoration
    // with its tool but no items, for tests that wrap their own. The updates caused by this setup
    // are cleared, so a test counts from zero.
    explicit BatchFixture(int count = 3)
    {
        decoration->setTools({&tool});
        QList<QGraphicsItem *> list;
        for (int i = 0; i < count; ++i) {
            SizedObject *item = addObject(QPointF(120 * i, 10 * i));
            items.append(item);
            list.append(item);
        }
        decoration->setItems(list);
        tool.updates.clear();
    }

    // Moves every item along both axes: two change signals each.
    void moveAll(qreal by = 5)
    {
        // The pointers are checked because items can be destroyed along with the decoration that
        // wraps them.
        for (const QPointer<SizedObject> &item : std::as_const(items)) {
            if (item)
                item->setPos(item->pos() + QPointF(by, by));
        }
    }

    // The decoration is in step with its items, as after a cycle of its own.
    bool inStep() const
    {
        // The empty check comes first because last() needs an entry. A skipped final cycle shows
        // up as a recorded rectangle that differs from the current one.
        return !tool.updates.isEmpty() && tool.updates.last().rect == decoration->itemsRect()
            && decoration->boundingRect() == decoration->childrenBoundingRect();
    }

    RecordingTool tool;
    // Guarded pointers: they turn null when an item is destroyed, which the tests of destruction
    // rely on.
    QList<QPointer<SizedObject>> items;
};

using Batches = std::vector<std::unique_ptr<GroupDecoration::UpdateBatch>>;

// The first element is the outermost batch, so callers end them with pop_back(), innermost first.
// A depth of 0 gives an empty vector and defers nothing.
Batches openBatches(GroupDecoration *decoration, int depth)
{
    Batches batches;
    for (int i = 0; i < depth; ++i)
        batches.push_back(std::make_unique<GroupDecoration::UpdateBatch>(decoration));
    return batches;
}

} // namespace

// The tests count cycles in two ways, by geometryChanged() emissions and by the updates the
// recording tool receives, and compare the counts while a batch is open and after it has ended.
class tst_GroupUpdateBatch : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void runsOneCycleWhenTheOutermostBatchEnds_data();
    void runsOneCycleWhenTheOutermostBatchEnds();
    void runsNoCycleWhenNothingChanged_data();
    void runsNoCycleWhenNothingChanged();
    void defersOnlyItsOwnDecoration();
    void survivesTheDecorationDestroyedWhileOpen_data();
    void survivesTheDecorationDestroyedWhileOpen();
    void survivesAWrappedItemDestroyedWhileOpen();
    void worksInsideAGeometryChangedSlot_data();
    void worksInsideAGeometryChangedSlot();
    void libraryCallsRunOneCycle_data();
    void libraryCallsRunOneCycle();
    void refusesANullDecoration();
};

void tst_GroupUpdateBatch::runsOneCycleWhenTheOutermostBatchEnds_data()
{
    QTest::addColumn<int>("depth");
    QTest::addColumn<bool>("explicitUpdate");
    QTest::addColumn<int>("cycles");

    // Five items moved along both axes: ten change signals.
    QTest::newRow("no batch") << 0 << false << 10;
    // The explicit call adds a cycle to the ten from the signals. Inside a batch it is folded into
    // the single cycle at the end.
    QTest::newRow("no batch, with updateDecoration") << 0 << true << 11;
    QTest::newRow("one batch") << 1 << false << 1;
    QTest::newRow("one batch, with updateDecoration") << 1 << true << 1;
    QTest::newRow("three nested batches") << 3 << false << 1;
    QTest::newRow("three nested batches, with updateDecoration") << 3 << true << 1;
}

void tst_GroupUpdateBatch::runsOneCycleWhenTheOutermostBatchEnds()
{
    QFETCH(int, depth);
    QFETCH(bool, explicitUpdate);
    QFETCH(int, cycles);

    BatchFixture f(5);
    QSignalSpy spy(f.decoration, &GroupDecoration::geometryChanged);
    Batches batches = openBatches(f.decoration, depth);
    f.moveAll();
    if (explicitUpdate)
        f.decoration->updateDecoration();

    // Until the outermost batch ends, nothing runs; inner ones end without a cycle.
    while (batches.size() > 1) {
        // With a depth of 3 this ends the two inner batches and leaves the outermost one for the
        // block below.
        batches.pop_back();
        QCOMPARE(spy.count(), 0);
    }
    // Without a batch the cycles have already run during moveAll(), so these checks for zero would
    // fail.
    if (depth > 0) {
        QCOMPARE(spy.count(), 0);
        QVERIFY(f.tool.updates.isEmpty());
        batches.pop_back();
    }

    QCOMPARE(spy.count(), cycles);
    QCOMPARE(f.tool.updates.size(), cycles);
    QVERIFY(f.inStep());

    // Ended means ended: the next change runs its cycle at once again.
    f.items.first()->setX(f.items.first()->x() + 1);
    // A change along x alone is one signal, hence exactly one more cycle.
    QCOMPARE(spy.count(), cycles + 1);
}

void tst_GroupUpdateBatch::runsNoCycleWhenNothingChanged_data()
{
    QTest::addColumn<QString>("change");
    QTest::newRow("nothing") << "nothing";
    QTest::newRow("a setter that keeps the value") << "same value";
    QTest::newRow("an unwrapped item moved") << "unwrapped";
    QTest::newRow("a plain child moved") << "plain child";
}

void tst_GroupUpdateBatch::runsNoCycleWhenNothingChanged()
{
    QFETCH(QString, change);

    BatchFixture f;
    SizedObject *outside = f.addObject(QPointF(0, 300));
    // A plain item has no change signals: it refreshes nothing until a cycle runs.
    auto *plain = new QGraphicsRectItem(0, 0, 10, 10, f.decoration);
    // Clears whatever adding the two extra items may have recorded, before the batch opens.
    f.tool.updates.clear();
    QSignalSpy spy(f.decoration, &GroupDecoration::geometryChanged);
    {
        // The inner scope ends the batch before the checks, so a cycle run needlessly at its end
        // would be counted.
        const GroupDecoration::UpdateBatch batch(f.decoration);
        if (change == QLatin1String("same value"))
            f.items.first()->setPos(f.items.first()->pos());
        else if (change == QLatin1String("unwrapped"))
            outside->setX(outside->x() + 10);
        else if (change == QLatin1String("plain child"))
            plain->setX(40);
    }
    QCOMPARE(spy.count(), 0);
    QVERIFY(f.tool.updates.isEmpty());
}

void tst_GroupUpdateBatch::defersOnlyItsOwnDecoration()
{
    BatchFixture f;
    auto *other = new GroupDecoration;
    f.scene.addItem(other);
    SizedObject *otherItem = f.addObject(QPointF(0, 400));
    other->setItems({otherItem});
    QSignalSpy spy(f.decoration, &GroupDecoration::geometryChanged);
    QSignalSpy otherSpy(other, &GroupDecoration::geometryChanged);
    {
        const GroupDecoration::UpdateBatch batch(f.decoration);
        f.moveAll();
        otherItem->setX(otherItem->x() + 3);
        // The other decoration runs its cycle at once, while the batch on the first one is still
        // open. One axis moved means one signal, so the count stays at 1 to the end.
        QCOMPARE(otherSpy.count(), 1);
        QCOMPARE(spy.count(), 0);
    }
    QCOMPARE(spy.count(), 1);
    QCOMPARE(otherSpy.count(), 1);
}

void tst_GroupUpdateBatch::survivesTheDecorationDestroyedWhileOpen_data()
{
    QTest::addColumn<bool>("fromSlot");
    QTest::newRow("deleted by the host") << false;
    QTest::newRow("deleted from a wrapped item's change slot") << true;
}

void tst_GroupUpdateBatch::survivesTheDecorationDestroyedWhileOpen()
{
    QFETCH(bool, fromSlot);

    BatchFixture f;
    // f.decoration dangles once the decoration is deleted; this guarded pointer tells that it is
    // gone.
    QPointer<GroupDecoration> decoration(f.decoration);
    QSignalSpy spy(f.decoration, &GroupDecoration::geometryChanged);
    if (fromSlot) {
        // The sender is a child of the decoration, so it is destroyed while its own signal is
        // being delivered. The slot deletes through the guarded pointer, which makes a second call
        // harmless.
        connect(f.items.last().data(), &SizedObject::geometryChanged, this,
                [&decoration]() { delete decoration.data(); });
    }
    {
        // Two batches, so that both an inner and an outermost one end after the decoration is
        // gone. Neither may run a cycle, even though moveAll() left changes pending.
        const GroupDecoration::UpdateBatch outer(f.decoration);
        const GroupDecoration::UpdateBatch inner(f.decoration);
        f.moveAll();
        // The decoration dies, and the items with it.
        if (fromSlot)
            f.items.last()->setSize(QSizeF(10, 10));
        else
            delete f.decoration;
        QVERIFY(!decoration);
        QVERIFY(f.items.first().isNull());
        QCOMPARE(spy.count(), 0);
    }
    QCOMPARE(spy.count(), 0);
    // Nothing may be left behind in the scene, neither items nor the decoration's own children.
    QVERIFY(f.scene.items().isEmpty());
}

void tst_GroupUpdateBatch::survivesAWrappedItemDestroyedWhileOpen()
{
    BatchFixture f(0);
    auto *noisy = new NoisyObject(QSizeF(100, 50));
    f.scene.addItem(noisy);
    SizedObject *kept = f.addObject(QPointF(200, 0));
    f.decoration->setItems({noisy, kept});
    f.tool.updates.clear();
    QSignalSpy spy(f.decoration, &GroupDecoration::geometryChanged);
    {
        const GroupDecoration::UpdateBatch batch(f.decoration);
        // Leaves a change pending before the other item dies, so a cycle is due at the end in any
        // case.
        kept->setX(kept->x() + 10);
        // It announces a change and moves while it dies.
        delete noisy;
        // The list drops the destroyed item at once; it is the cycle that waits for the batch.
        QCOMPARE(f.decoration->items(), QList<QGraphicsItem *>({kept}));
        QCOMPARE(spy.count(), 0);
    }
    QCOMPARE(spy.count(), 1);
    // The wrapped item is a child of the decoration, so mapping to its parent gives the
    // decoration's coordinates, those of the recorded rectangle. The destroyed item must no longer
    // count in it.
    QCOMPARE(f.tool.updates.last().rect, kept->mapRectToParent(kept->boundingRect()));
    QVERIFY(f.inStep());
}

void tst_GroupUpdateBatch::worksInsideAGeometryChangedSlot_data()
{
    QTest::addColumn<bool>("batched");
    QTest::addColumn<bool>("changes");
    QTest::addColumn<int>("cycles");

    // The slot's changes replay the running cycle once, batched or not.
    QTest::newRow("moves without a batch") << false << true << 2;
    QTest::newRow("moves inside a batch") << true << true << 2;
    QTest::newRow("a batch with no change") << true << false << 1;
}

// updateDecoration() starts a cycle whose signal calls the slot, and the slot moves items while
// that cycle is still running. The three items give six change signals, yet the expected total is
// two cycles: the running one and a single replay.
void tst_GroupUpdateBatch::worksInsideAGeometryChangedSlot()
{
    QFETCH(bool, batched);
    QFETCH(bool, changes);
    QFETCH(int, cycles);

    BatchFixture f;
    QSignalSpy spy(f.decoration, &GroupDecoration::geometryChanged);
    bool first = true;
    // Stays at -1 if the slot is never called, which fails the comparison with 1 below.
    int countInsideBatch = -1;
    connect(f.decoration, &GroupDecoration::geometryChanged, this, [&]() {
        if (!first)
            return;
        // Reset before any change is made. Without the flag the replayed cycle would call the slot
        // again, which would move the items again, and so on.
        first = false;
        std::unique_ptr<GroupDecoration::UpdateBatch> batch;
        // Lives until the slot returns, so the batch ends while the outer cycle is still running.
        if (batched)
            batch = std::make_unique<GroupDecoration::UpdateBatch>(f.decoration);
        if (changes)
            f.moveAll();
        // Read before the batch ends. A value of 1 shows that the moves started no nested cycle
        // inside the slot, even without a batch.
        countInsideBatch = spy.count();
    });

    f.decoration->updateDecoration();

    // The spy was connected first: it had seen the running cycle's emission only.
    QCOMPARE(countInsideBatch, 1);
    QCOMPARE(spy.count(), cycles);
    QCOMPARE(f.tool.updates.size(), cycles);
    QVERIFY(f.inStep());
}

void tst_GroupUpdateBatch::libraryCallsRunOneCycle_data()
{
    QTest::addColumn<QString>("call");
    QTest::addColumn<bool>("insideHostBatch");

    // Three calls, with and without a host's batch, give six rows.
    for (bool inside : {false, true}) {
        const char *suffix = inside ? ", inside a host's batch" : "";
        for (const char *call : {"setItems", "clear", "setViewScale"})
            QTest::addRow("%s%s", call, suffix) << QString::fromLatin1(call) << inside;
    }
}

void tst_GroupUpdateBatch::libraryCallsRunOneCycle()
{
    QFETCH(QString, call);
    QFETCH(bool, insideHostBatch);

    // Nested decorations take the view scale and announce their new geometry, each running
    // a cycle of the outer one.
    BatchFixture f(0);
    QList<QGraphicsItem *> list;
    for (int i = 0; i < 3; ++i) {
        auto *inner = new GroupDecoration;
        f.scene.addItem(inner);
        // Each inner decoration wraps an object of its own, so it has a geometry to announce when
        // the outer one changes it.
        inner->setItems({f.addObject(QPointF(150 * i, 0))});
        list.append(inner);
    }
    list.append(f.addObject(QPointF(0, 200)));
    f.decoration->setItems(list);
    f.tool.updates.clear();
    QSignalSpy spy(f.decoration, &GroupDecoration::geometryChanged);

    {
        std::unique_ptr<GroupDecoration::UpdateBatch> batch;
        if (insideHostBatch)
            batch = std::make_unique<GroupDecoration::UpdateBatch>(f.decoration);
        // mid(1) leaves out the first inner decoration, so the call releases one item and keeps
        // the other three.
        if (call == QLatin1String("setItems"))
            f.decoration->setItems(list.mid(1));
        else if (call == QLatin1String("clear"))
            f.decoration->clear();
        else
            f.decoration->setViewScale(0.5);
        // On its own the call has finished its one cycle when it returns; inside a host's batch
        // that cycle waits for the end of the scope. Both ways the total below is 1.
        QCOMPARE(spy.count(), insideHostBatch ? 0 : 1);
    }
    QCOMPARE(spy.count(), 1);
    QCOMPARE(f.tool.updates.size(), 1);
    QVERIFY(f.inStep());
}

void tst_GroupUpdateBatch::refusesANullDecoration()
{
    // Has to be set up before the batch is created, and the text must match exactly. The test also
    // fails if the warning never comes.
    QTest::ignoreMessage(QtWarningMsg,
                         "GroupDecoration::UpdateBatch: no decoration given; nothing is deferred");
    const GroupDecoration::UpdateBatch batch(nullptr);

    // Nothing else was deferred by it.
    BatchFixture f;
    // The null batch stays open until the function ends, so the single cycle counted here runs
    // while it still exists.
    QSignalSpy spy(f.decoration, &GroupDecoration::geometryChanged);
    f.items.first()->setX(1);
    QCOMPARE(spy.count(), 1);
}

QTEST_MAIN(tst_GroupUpdateBatch)
#include "tst_groupupdatebatch.moc"
