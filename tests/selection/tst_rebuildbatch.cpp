// SPDX-License-Identifier: MIT
#include "SelectionScene.h"

#include <gvdecor/decoration/GroupDecoration.h>
#include <gvdecor/selection/SelectionDecorator.h>

#include <QGraphicsView>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>

#include <functional>
#include <memory>

namespace {

using RebuildBatch = SelectionDecorator::RebuildBatch;

// Batches nested `depth` deep around `change`; checks after each inner end that nothing was
// rebuilt yet.
void inBatches(SelectionDecorator *decorator, int depth, const std::function<void()> &change,
               QSignalSpy &spy)
{
    // The batch ends only when this frame returns, after the check below. With depth 3 the first
    // check runs while all three batches live, the next after the innermost has ended, and the
    // last while only the outermost is left. The end of the outermost is for the caller to check.
    const RebuildBatch batch(decorator);
    if (depth > 1)
        inBatches(decorator, depth - 1, change, spy);
    else
        change();
    // A failing QCOMPARE returns from this function only, so the enclosing frames and the calling
    // test still run on.
    QCOMPARE(spy.count(), 0);
}

// The first thing to query or touch the decorator after a plain selection loop; each value is one
// row of coalescesLoopWithoutBatch().
enum class Look { Decoration, DecoratedItems, Tools, Press, EventLoopTurn };

enum class Change { SelectLoop, SelectAgainAsUndo, RemoveSelected, DeselectLoop };

} // namespace

// Test data columns and QFETCH go through QVariant, which needs these types registered. The macro
// specialises a Qt template, so it has to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(Change)
Q_DECLARE_METATYPE(Look)

class tst_RebuildBatch : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test pairs slots by name: it calls the slot ending in _data first to fill the table, then
    // runs the test once for each row.
    void foldsChangesIntoOneRebuild_data();
    void foldsChangesIntoOneRebuild();
    void rebuildsNothingWithoutChange_data();
    void rebuildsNothingWithoutChange();
    void survivesDestructionMeanwhile_data();
    void survivesDestructionMeanwhile();
    void waitsForReleaseOfHeldButton();
    void defersRoundsOfSlotsBatch();
    void rebuildsOnRequestMeanwhile();
    void warnsOfNullDecorator();
    void coalescesLoopWithoutBatch_data();
    void coalescesLoopWithoutBatch();
};

void tst_RebuildBatch::foldsChangesIntoOneRebuild_data()
{
    QTest::addColumn<Change>("change");
    QTest::addColumn<int>("depth");
    for (int depth : {1, 3}) {
        // The suffix keeps row names distinct: four changes at two depths make eight rows.
        const QByteArray nested = depth > 1 ? " in nested batches" : "";
        const auto row = [&](const char *name, Change change) {
            QTest::newRow((name + nested).constData()) << change << depth;
        };
        row("select loop", Change::SelectLoop);
        row("select again, as an undo", Change::SelectAgainAsUndo);
        row("remove selected items", Change::RemoveSelected);
        row("deselect loop", Change::DeselectLoop);
    }
}

void tst_RebuildBatch::foldsChangesIntoOneRebuild()
{
    // The rebuild count must not depend on depth: one signal is expected for a single batch and
    // for three nested ones alike.
    QFETCH(Change, change);
    QFETCH(int, depth);
    SelectionScene s;
    QList<QGraphicsItem *> items;
    for (int i = 0; i < 6; ++i)
        items.append(s.addBox(QPointF(-300 + 110 * i, 0)));
    const QList<QGraphicsItem *> first = items.mid(0, 3);
    const QList<QGraphicsItem *> rest = items.mid(3);
    // The select loop starts from an empty selection; the other changes need the first three items
    // decorated beforehand.
    if (change != Change::SelectLoop)
        s.select(first);
    // Read ahead of creating the spy: decoration() carries out a rebuild still pending from the
    // selection above, whose signal would otherwise be counted as the batch's.
    GroupDecoration *before = s.decorator->decoration();
    QSignalSpy spy(s.decorator, &SelectionDecorator::decorationChanged);

    // Stays empty for RemoveSelected, which is how the checks below know to expect no decoration
    // at all.
    QList<QGraphicsItem *> expected;
    inBatches(
        s.decorator, depth,
        [&] {
            switch (change) {
            case Change::SelectLoop:
                for (QGraphicsItem *item : items)
                    item->setSelected(true);
                expected = items;
                break;
            case Change::SelectAgainAsUndo:
                s.select(rest);
                expected = rest;
                break;
            case Change::RemoveSelected:
                for (QGraphicsItem *item : first)
                    s.scene.removeItem(item);
                break;
            case Change::DeselectLoop:
                // Deselects items 1 and 2 and leaves item 0, so a decoration is still expected,
                // around a single item.
                for (QGraphicsItem *item : first.mid(1))
                    item->setSelected(false);
                expected = first.mid(0, 1);
                break;
            }
            // Nothing is built while the batch lives.
            QCOMPARE(s.decorator->decoration(), before);
        },
        spy);

    QCOMPARE(spy.count(), 1);
    GroupDecoration *after = s.decorator->decoration();
    // The signal's argument has to be the same pointer that decoration() returns, null included
    // when nothing is left selected.
    QCOMPARE(spy.first().first().value<GroupDecoration *>(), after);
    QCOMPARE(after != nullptr, !expected.isEmpty());
    if (after)
        QCOMPARE(asSet(after->items()), asSet(expected));
    if (change == Change::RemoveSelected) {
        // Items taken out of the scene must come back as they were before decoration, without a
        // parent and with their original flags.
        for (QGraphicsItem *item : first) {
            QCOMPARE(item->parentItem(), nullptr);
            QCOMPARE(item->flags(), editableFlags);
        }
        // removeItem() passes ownership to the caller, so the scene no longer deletes these three.
        qDeleteAll(first);
    }
}

void tst_RebuildBatch::rebuildsNothingWithoutChange_data()
{
    QTest::addColumn<bool>("touchSelection");
    QTest::newRow("nothing done") << false;
    QTest::newRow("an item selected and deselected again") << true;
}

void tst_RebuildBatch::rebuildsNothingWithoutChange()
{
    QFETCH(bool, touchSelection);
    SelectionScene s;
    Box *a = s.addBox(QPointF(-200, 0));
    Box *b = s.addBox(QPointF(0, 0));
    Box *c = s.addBox(QPointF(200, 0));
    s.select({a, b});
    // Settles the rebuild for a and b before the spy exists and keeps the pointer, so that a
    // replaced decoration would show even if it held the same items.
    GroupDecoration *decoration = s.decorator->decoration();
    QVERIFY(decoration);
    QSignalSpy spy(s.decorator, &SelectionDecorator::decorationChanged);
    {
        const RebuildBatch batch(s.decorator);
        if (touchSelection) {
            // The selection is {a, b} both when the batch begins and when it ends, so passing
            // through {a, b, c} must cost no rebuild.
            c->setSelected(true);
            c->setSelected(false);
        }
    }
    QCOMPARE(spy.count(), 0);
    QCOMPARE(s.decorator->decoration(), decoration);
    QCOMPARE(asSet(decoration->items()), asSet({a, b}));
    QCOMPARE(c->parentItem(), nullptr);
}

// Which object dies while a batch is open. The rows carry it as an int, so it needs no metatype
// declaration.
enum class Doomed { Decorator, Scene, View, SelectedItem, DecoratedItem };

void tst_RebuildBatch::survivesDestructionMeanwhile_data()
{
    QTest::addColumn<int>("doomed");
    QTest::newRow("decorator") << int(Doomed::Decorator);
    QTest::newRow("scene") << int(Doomed::Scene);
    QTest::newRow("view") << int(Doomed::View);
    QTest::newRow("item selected in the batch") << int(Doomed::SelectedItem);
    QTest::newRow("decorated item") << int(Doomed::DecoratedItem);
}

void tst_RebuildBatch::survivesDestructionMeanwhile()
{
    QFETCH(int, doomed);
    // Separate owners let each row destroy one object by itself. Declared in this order, whatever
    // remains is destroyed in reverse: decorator, view, scene.
    auto scene = std::make_unique<QGraphicsScene>(-400, -300, 800, 600);
    auto view = std::make_unique<QGraphicsView>(scene.get());
    auto owned = std::make_unique<SelectionDecorator>(scene.get(), view.get());
    const QPointer<SelectionDecorator> decorator(owned.get());
    QList<QGraphicsItem *> boxes;
    for (int i = 0; i < 4; ++i) {
        auto *box = new Box;
        box->setFlags(editableFlags);
        box->setPos(-300 + 150 * i, 0);
        scene->addItem(box);
        boxes.append(box);
    }
    boxes.at(0)->setSelected(true);
    boxes.at(1)->setSelected(true);
    // Besides checking the start, this look completes the pending rebuild, so the spy created next
    // sees only later ones.
    QCOMPARE(asSet(decorator->decoratedItems()), asSet(boxes.mid(0, 2)));
    QSignalSpy spy(decorator.data(), &SelectionDecorator::decorationChanged);

    QList<QGraphicsItem *> expected = boxes.mid(0, 3);
    {
        // In the decorator row this batch outlives its decorator, so its destructor runs with the
        // decorator already gone.
        const RebuildBatch batch(decorator);
        boxes.at(2)->setSelected(true);
        switch (Doomed(doomed)) {
        case Doomed::Decorator:
            owned.reset();
            break;
        case Doomed::Scene:
            // Takes all the boxes with it. The pointers in boxes and expected dangle from here on,
            // which is why this row returns before reading them.
            scene.reset();
            break;
        case Doomed::View:
            view.reset();
            break;
        case Doomed::SelectedItem:
            // Removes box 2 from the expectation and deletes it. With box 3 added below, {0, 1, 2}
            // becomes {0, 1, 3}; the decorated-item row ends as {1, 2, 3} in the same way.
            delete expected.takeAt(2);
            break;
        case Doomed::DecoratedItem:
            delete expected.takeAt(0);
            break;
        }
        // One more selection after the loss shows that the decorator still follows the scene.
        if (scene && decorator) {
            boxes.at(3)->setSelected(true);
            expected.append(boxes.at(3));
        }
    }
    if (Doomed(doomed) == Doomed::Decorator) {
        QVERIFY(!decorator);
        QCOMPARE(boxes.at(0)->parentItem(), nullptr);
        return;
    }
    if (Doomed(doomed) == Doomed::Scene) {
        QCOMPARE(decorator->scene(), nullptr);
        QCOMPARE(decorator->decoration(), nullptr);
        return;
    }
    QVERIFY(decorator->decoration());
    // Only the last signal is compared, which leaves open how many rebuilds the destruction itself
    // brings about.
    QCOMPARE(spy.last().first().value<GroupDecoration *>(), decorator->decoration());
    QCOMPARE(asSet(decorator->decoratedItems()), asSet(expected));
    // After the view row's reset() the right side is null, so this also checks that the decorator
    // has dropped its deleted view.
    QCOMPARE(decorator->view(), view.get());
}

void tst_RebuildBatch::waitsForReleaseOfHeldButton()
{
    SelectionScene s;
    Box *a = s.addBox(QPointF(-200, 0));
    Box *b = s.addBox(QPointF(0, 0));
    QSignalSpy spy(s.decorator, &SelectionDecorator::decorationChanged);
    // Ctrl keeps Qt from clearing the selection on a press beside the items.
    const QPointF empty(-350, -250);
    s.mouse.press(empty, Qt::LeftButton, Qt::ControlModifier);
    {
        const RebuildBatch batch(s.decorator);
        a->setSelected(true);
        b->setSelected(true);
    }
    QCOMPARE(spy.count(), 0);
    // While the button is held, even asking for the decoration does not bring the rebuild forward,
    // and the items keep their place in the scene.
    QCOMPARE(s.decorator->decoration(), nullptr);
    QCOMPARE(a->parentItem(), nullptr);
    s.mouse.release(empty, Qt::LeftButton, Qt::ControlModifier);
    QVERIFY(s.decorator->decoration());
    QCOMPARE(asSet(s.decorator->decoratedItems()), asSet({a, b}));
    // Its news comes once Qt is done with the release.
    QCOMPARE(spy.count(), 0);
    QTRY_COMPARE(spy.count(), 1);
}

void tst_RebuildBatch::defersRoundsOfSlotsBatch()
{
    // A host's slot that opens a batch beyond its own return and changes the selection gets
    // its rebuild at the batch's end, not from the round in progress.
    SelectionScene s;
    Box *a = s.addBox(QPointF(-200, 0));
    Box *b = s.addBox(QPointF(0, 0));
    // Held outside the slot so that the batch lives on after the slot returns.
    std::unique_ptr<RebuildBatch> held;
    QSignalSpy spy(s.decorator, &SelectionDecorator::decorationChanged);
    // The slot captures this variable by reference, which works because it runs only on a later
    // signal, when the connection has been assigned.
    const QMetaObject::Connection once =
        connect(s.decorator, &SelectionDecorator::decorationChanged, this, [&] {
            // Without this, the second signal would run the slot again and open another batch.
            disconnect(once);
            held = std::make_unique<RebuildBatch>(s.decorator);
            b->setSelected(true);
        });
    a->setSelected(true);
    // This look starts the round: the decorator builds for a and signals, and the slot then
    // selects b under its new batch. The answer must still be {a} alone.
    QCOMPARE(s.decorator->decoratedItems(), QList<QGraphicsItem *>{a});
    QCOMPARE(spy.count(), 1);
    // Ending the batch rebuilds before reset() returns, so the count can be checked without
    // running the event loop.
    held.reset();
    QCOMPARE(spy.count(), 2);
    QCOMPARE(asSet(s.decorator->decoratedItems()), asSet({a, b}));
}

void tst_RebuildBatch::rebuildsOnRequestMeanwhile()
{
    SelectionScene s;
    Box *a = s.addBox(QPointF(-200, 0));
    Box *b = s.addBox(QPointF(0, 0));
    a->setSelected(true);
    QSignalSpy spy(s.decorator, &SelectionDecorator::decorationChanged);
    {
        const RebuildBatch batch(s.decorator);
        b->setSelected(true);
        QCOMPARE(spy.count(), 0);
        // An explicit rebuild() is not deferred: it takes in a, selected before the batch, and b,
        // selected within it, in a single round.
        s.decorator->rebuild();
        QCOMPARE(spy.count(), 1);
        QCOMPARE(asSet(s.decorator->decoratedItems()), asSet({a, b}));
    }
    // The request read the selection already.
    QCOMPARE(spy.count(), 1);
}

void tst_RebuildBatch::warnsOfNullDecorator()
{
    SelectionScene s;
    Box *a = s.addBox(QPointF(0, 0));
    // Has to be set up before the batch is constructed. The test fails if the message does not
    // arrive with exactly this text.
    QTest::ignoreMessage(QtWarningMsg,
                         "SelectionDecorator::RebuildBatch: no decorator given; nothing is "
                         "deferred");
    const RebuildBatch batch(nullptr);
    // Other decorators go on rebuilding at once.
    a->setSelected(true);
    QCOMPARE(s.decorator->decoratedItems(), QList<QGraphicsItem *>{a});
}

// With Qt Widgets in use this creates the QApplication that QGraphicsView needs. Tests are found
// through the class's meta-object, so those defined below run too.
QTEST_MAIN(tst_RebuildBatch)
void tst_RebuildBatch::coalescesLoopWithoutBatch_data()
{
    QTest::addColumn<Look>("look");
    QTest::newRow("decoration()") << Look::Decoration;
    QTest::newRow("decoratedItems()") << Look::DecoratedItems;
    QTest::newRow("tools()") << Look::Tools;
    QTest::newRow("press on a member") << Look::Press;
    QTest::newRow("event-loop turn") << Look::EventLoopTurn;
}

void tst_RebuildBatch::coalescesLoopWithoutBatch()
{
    // A host's select-all as a plain loop: one rebuild, seen by whatever looks first.
    QFETCH(Look, look);
    SelectionScene s;
    QList<QGraphicsItem *> items;
    // A grid of 40 columns and 25 rows. Boxes of 60 by 40 at steps of 70 by 50 leave gaps of 10,
    // so a press inside one hits no other; item 500 sits at (1400, 600).
    for (int i = 0; i < 1000; ++i)
        items.append(s.addBox(QPointF(70 * (i % 40), 50 * (i / 40)), QSizeF(60, 40)));
    QSignalSpy spy(s.decorator, &SelectionDecorator::decorationChanged);
    // Copies the members during the signal, so the final checks need not touch a decoration that
    // may have been replaced since.
    QList<QGraphicsItem *> heard;
    connect(s.decorator, &SelectionDecorator::decorationChanged, this,
            [&](GroupDecoration *decoration) {
                heard = decoration ? decoration->items() : QList<QGraphicsItem *>();
            });
    for (QGraphicsItem *item : std::as_const(items))
        item->setSelected(true);
    QCOMPARE(spy.count(), 0);

    // Each row makes its own look first, before any other query could set off the rebuild in its
    // place.
    switch (look) {
    case Look::Decoration:
        QVERIFY(s.decorator->decoration());
        break;
    case Look::DecoratedItems:
        QCOMPARE(s.decorator->decoratedItems().size(), items.size());
        break;
    case Look::Tools:
        QVERIFY(!s.decorator->tools().isEmpty());
        break;
    case Look::Press:
        // The press builds at once; the news comes once Qt is done with it.
        s.mouse.press(inside(items.at(500)));
        QCOMPARE(asSet(s.decorator->decoratedItems()), asSet(items));
        QCOMPARE(spy.count(), 0);
        QTRY_COMPARE(spy.count(), 1);
        break;
    case Look::EventLoopTurn:
        QTRY_COMPARE(spy.count(), 1);
        break;
    }
    QCOMPARE(spy.count(), 1);
    QCOMPARE(asSet(heard), asSet(items));
    QCOMPARE(asSet(s.decorator->decoratedItems()), asSet(items));
    if (look == Look::Press) {
        // The click, released, narrows the selection to the member, as in Qt.
        s.mouse.release(inside(items.at(500)));
        QCOMPARE(s.decorator->decoratedItems(), QList<QGraphicsItem *>{items.at(500)});
        QTRY_COMPARE(spy.count(), 2);
        return;
    }
    // Gives anything still queued a chance to run; the count must stay at 1, so the first look has
    // used up the pending rebuild.
    QCoreApplication::processEvents();
    QCOMPARE(spy.count(), 1);

    // Deselecting them one by one gives each back at once, and costs one release.
    for (QGraphicsItem *item : std::as_const(items)) {
        item->setSelected(false);
        QCOMPARE(item->parentItem(), nullptr);
        QCOMPARE(item->flags(), editableFlags);
    }
    // Looked at before counting, as this settles what is pending. The thousand deselections then
    // add one signal, from 1 to 2, and its null decoration empties heard.
    QVERIFY(!s.decorator->decoration());
    QCOMPARE(spy.count(), 2);
    QVERIFY(heard.isEmpty());
}

#include "tst_rebuildbatch.moc"
