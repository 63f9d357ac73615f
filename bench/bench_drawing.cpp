// SPDX-License-Identifier: MIT
// A host's selection work on a drawing of 40,000 items shown in four views, driven through the
// views' viewports as a user drives it, beside the same work on an identical scene that no
// decorator follows. Every timed step includes the repaint it causes.
#include "Placements.h"
#include "SideBySide.h"
#include "ViewedScene.h"

#include <gvdecor/selection/SelectionDecorator.h>

#include <QGraphicsRectItem>
#include <QHash>
#include <QSet>
#include <QUndoStack>

#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include <unistd.h>

namespace {

using Index = ItemScene::Index;
constexpr int DrawingItems = 40000;

// A scene that a host follows with a SelectionDecorator, which follows the working view's zoom.
class DecoratedScene : public ViewedScene
{
public:
    DecoratedScene(int items, Index index)
        : ViewedScene(items, index)
        , decorator(&scene, viewAt(Working))
    {
        undoStack.setUndoLimit(4);
        decorator.setUndoStack(&undoStack);
        repaint();
        settle();
    }

    int decorated() const { return static_cast<int>(decorator.decoratedItems().size()); }

    SelectionDecorator decorator;
    QUndoStack undoStack;
};

int selectionSize(const benchmark::State &state)
{
    return static_cast<int>(state.range(0));
}

// The block of the grid's top-left corner that holds n items: square where n is.
struct Block
{
    int columns;
    int rows;
};

Block blockOf(int n, int gridColumns)
{
    const int side = static_cast<int>(std::lround(std::sqrt(n)));
    if (side * side == n && side <= gridColumns)
        return {side, side};
    int columns = side;
    while (columns > 1 && n % columns != 0)
        --columns;
    return {columns, n / columns};
}

// A row's two scenes, ours (followed by a decorator, or where a floor row times Qt's own call
// in ours' place) and Qt's, and the block of its n items on either.
template<class Ours>
struct ScenePair
{
    ScenePair(const benchmark::State &state, Index index)
        : n(static_cast<int>(state.range(0)))
        , ours(DrawingItems, index)
        , qt(DrawingItems, index)
        , block(blockOf(n, ours.columns()))
        , area(ours.blockArea(block.columns, block.rows))
    {
    }

    QList<QGraphicsItem *> oursBlock() const { return ours.blockItems(block.columns, block.rows); }

    const int n;
    Ours ours;
    ViewedScene qt;
    const Block block;
    const QPainterPath area;
};
using Drawings = ScenePair<DecoratedScene>;
using FloorScenes = ScenePair<ViewedScene>;

int selectedCount(const ItemScene &scene)
{
    return static_cast<int>(scene.scene.selectedItems().size());
}

// Stops the row with a reason when a step did not do what it is timed for.
bool holds(benchmark::State &state, bool condition, const char *reason)
{
    if (!condition)
        state.SkipWithError(reason);
    return condition;
}

void markDrawing(benchmark::State &state)
{
    state.counters["scene"] = DrawingItems;
}

// One side's work in a row: an untimed preparation, the timed action with the repaint it
// causes, the check that it did what it is timed for, and an untimed reset. The preparation
// and the reset are each followed by their repaint and settling.
struct Step
{
    std::function<void()> prepare;
    std::function<void()> act;
    std::function<bool()> done;
    std::function<void()> reset;
    const char *failure;
    // Qt's own floor calls, timed in ours' place, need not cause a paint.
    bool repaints = true;
};

void timeSteps(benchmark::State &state, ViewedScene &ours, const Step &oursStep, ViewedScene &qt,
               const Step &qtStep)
{
    SideBySide side(state, SideBySide::Median);
    const auto run = [&](ViewedScene &scene, const Step &step, bool isOurs) {
        const auto untimed = [&scene](const std::function<void()> &work) {
            if (!work)
                return;
            work();
            scene.repaint();
            scene.settle();
        };
        untimed(step.prepare);
        int paints = 0;
        const auto timed = [&] {
            step.act();
            paints = scene.repaint();
        };
        if (isOurs)
            side.ours(timed);
        else
            side.qt(timed);
        if (!holds(state, (paints > 0 || !step.repaints) && step.done(), step.failure))
            return false;
        untimed(step.reset);
        scene.settle();
        return true;
    };
    for (auto _ : state) {
        if (!run(ours, oursStep, true) || !run(qt, qtStep, false))
            break;
    }
    markDrawing(state);
}

// The item of a row's n-th click: the click rows alternate between one item in the middle of
// the working view and one two rows down.
QGraphicsItem *clickedItem(const ItemScene &scene, int clicks)
{
    const int middle = scene.middleItem();
    return scene.items.at(clicks % 2 == 1 ? middle : middle + 2 * scene.columns() + 2);
}

void clickNext(ViewedScene &scene, int &clicks)
{
    ++clicks;
    scene.click(ViewedScene::Working, scene.centreOf(clickedItem(scene, clicks)));
}

// Qt's own click on the row's next item.
Step qtClick(ViewedScene &qt, int &clicks)
{
    return {{},
            [&qt, &clicks] { clickNext(qt, clicks); },
            [&qt, &clicks] {
                return qt.scene.selectedItems() == QList<QGraphicsItem *>{clickedItem(qt, clicks)};
            },
            {},
            "Qt's click did not select the item"};
}

// Presses and releases on one item and then another two rows down, alternately, in the working
// view: Qt selects the item at the press, the decorator decorates it after the release.
void BM_ClickVersusQt(benchmark::State &state, Index index)
{
    DecoratedScene ours(DrawingItems, index);
    ViewedScene qt(DrawingItems, index);
    int oursClicks = 0;
    int qtClicks = 0;
    timeSteps(state, ours,
              {{},
               [&] { clickNext(ours, oursClicks); },
               [&] {
                   return ours.decorator.decoratedItems()
                       == QList<QGraphicsItem *>{clickedItem(ours, oursClicks)};
               },
               {},
               "the click did not decorate the item"},
              qt, qtClick(qt, qtClicks));
}

void clearSelection(ViewedScene &scene)
{
    scene.scene.clearSelection();
}

// Qt's own rubber band from the margin to `end`, which selects n items.
Step qtRubberBand(ViewedScene &qt, const QPointF &end, int n)
{
    return {{},
            [&qt, end] { qt.drag(ViewedScene::Overview, qt.margin(), end); },
            [&qt, n] { return selectedCount(qt) == n; },
            [&qt] { clearSelection(qt); },
            "Qt's rubber band did not select the block"};
}

// A rubber band in the overview from the empty margin over the block of n items, released.
void BM_RubberBandVersusQt(benchmark::State &state, Index index)
{
    Drawings d(state, index);
    const QPointF oursEnd = d.ours.rubberBandEnd(d.block.columns, d.block.rows);
    const QPointF qtEnd = d.qt.rubberBandEnd(d.block.columns, d.block.rows);
    if (!holds(state, !oursEnd.isNull() && !qtEnd.isNull(),
               "no rubber band of the overview touches exactly the block"))
        return;
    timeSteps(state, d.ours,
              {{},
               [&] { d.ours.drag(ViewedScene::Overview, d.ours.margin(), oursEnd); },
               [&] { return selectedCount(d.ours) == d.n && d.ours.decorated() == d.n; },
               [&] { clearSelection(d.ours); },
               "the rubber band did not select and decorate the block"},
              d.qt, qtRubberBand(d.qt, qtEnd, d.n));
}

// The block of n items selected and decorated, untimed; then a click on the empty margin in
// the overview, away from the block, which deselects everything.
void BM_DeselectClickVersusQt(benchmark::State &state, Index index)
{
    Drawings d(state, index);
    timeSteps(state, d.ours,
              {[&] { d.ours.scene.setSelectionArea(d.area); },
               [&] { d.ours.click(ViewedScene::Overview, d.ours.farMargin()); },
               [&] { return selectedCount(d.ours) == 0 && !d.ours.decorator.decoration(); },
               {},
               "the click did not deselect and release the block"},
              d.qt,
              {[&] { d.qt.scene.setSelectionArea(d.area); },
               [&] { d.qt.click(ViewedScene::Overview, d.qt.farMargin()); },
               [&] { return selectedCount(d.qt) == 0; },
               {},
               "Qt's click did not deselect the block"});
}

void selectLoop(const QList<QGraphicsItem *> &items)
{
    for (QGraphicsItem *item : items)
        item->setSelected(true);
}

void selectLoop(DecoratedScene &scene, const QList<QGraphicsItem *> &items, bool batched)
{
    if (!batched) {
        selectLoop(items);
        return;
    }
    const SelectionDecorator::RebuildBatch batch(&scene.decorator);
    selectLoop(items);
}

// A select-all written as a setSelected(true) loop over the first n items, with or without a
// RebuildBatch around it, beside the same loop on a scene that no decorator follows.
void BM_SelectLoopVersusQt(benchmark::State &state, Index index, bool batched)
{
    Drawings d(state, index);
    const QList<QGraphicsItem *> oursItems = d.ours.items.mid(0, d.n);
    const QList<QGraphicsItem *> qtItems = d.qt.items.mid(0, d.n);
    timeSteps(state, d.ours,
              {{},
               [&] { selectLoop(d.ours, oursItems, batched); },
               [&] { return d.ours.decorated() == d.n; },
               [&] { clearSelection(d.ours); },
               "the loop's items were not decorated"},
              d.qt,
              {{},
               [&] { selectLoop(qtItems); },
               [&] { return selectedCount(d.qt) == d.n; },
               [&] { clearSelection(d.qt); },
               "Qt's loop did not select"});
}

// The same loop without a batch, beside it inside one, each on a decorated scene: the cost of
// not knowing about RebuildBatch. Reported as "ours" (no batch) and "Qt" (batched).
void BM_SelectLoopVersusBatched(benchmark::State &state, Index index)
{
    const int n = selectionSize(state);
    DecoratedScene loose(DrawingItems, index);
    DecoratedScene batched(DrawingItems, index);
    const QList<QGraphicsItem *> looseItems = loose.items.mid(0, n);
    const QList<QGraphicsItem *> batchedItems = batched.items.mid(0, n);
    timeSteps(state, loose,
              {{},
               [&] { selectLoop(loose, looseItems, false); },
               [&] { return loose.decorated() == n; },
               [&] { clearSelection(loose); },
               "the unbatched loop's items were not decorated"},
              batched,
              {{},
               [&] { selectLoop(batched, batchedItems, true); },
               [&] { return batched.decorated() == n; },
               [&] { clearSelection(batched); },
               "the batched loop's items were not decorated"});
}

// QGraphicsScene::setSelectionArea of the block of n items.
void BM_SelectionAreaVersusQt(benchmark::State &state, Index index)
{
    Drawings d(state, index);
    timeSteps(state, d.ours,
              {{},
               [&] { d.ours.scene.setSelectionArea(d.area); },
               [&] { return d.ours.decorated() == d.n; },
               [&] { clearSelection(d.ours); },
               "the area was not decorated"},
              d.qt,
              {{},
               [&] { d.qt.scene.setSelectionArea(d.area); },
               [&] { return selectedCount(d.qt) == d.n; },
               [&] { clearSelection(d.qt); },
               "Qt did not select the area"});
}

// A frame drag of the block of n decorated items in the corner view, recorded as one edit; then
// its undo or its redo, the other step untimed, beside a host's loop that sets the same items'
// positions and transforms of an identical scene, where they are selected too.
void BM_UndoRedoVersusRestoreLoop(benchmark::State &state, Index index, bool undo)
{
    Drawings d(state, index);
    const QPointF offset(2 * ItemScene::Pitch, ItemScene::Pitch);
    d.ours.scene.setSelectionArea(d.area);
    d.ours.repaint();
    const QPointF press = d.ours.centreOf(d.ours.items.at(10 * d.ours.columns() + 10));
    d.ours.drag(ViewedScene::Corner, press, press + offset);
    d.ours.repaint();
    d.ours.settle();
    if (!holds(state, d.ours.undoStack.count() == 1 && d.ours.decorated() == d.n,
               "the drag did not record one edit of the block"))
        return;

    const QList<QGraphicsItem *> qtItems = d.qt.blockItems(d.block.columns, d.block.rows);
    d.qt.scene.setSelectionArea(d.area);
    const QVector<Placement> before = placementsOf(qtItems);
    for (QGraphicsItem *item : qtItems)
        item->moveBy(offset.x(), offset.y());
    const QVector<Placement> after = placementsOf(qtItems);
    d.qt.repaint();
    d.qt.settle();

    QUndoStack &stack = d.ours.undoStack;
    // A redo needs its undo first, an undo the redo of the round before.
    const auto unless = [](bool skip, const std::function<void()> &work) {
        return skip ? std::function<void()>() : work;
    };
    timeSteps(state, d.ours,
              {unless(undo, [&] { stack.undo(); }), [&] { undo ? stack.undo() : stack.redo(); },
               [&] { return d.ours.decorated() == d.n; }, unless(!undo, [&] { stack.redo(); }),
               "the step lost the decoration"},
              d.qt,
              {unless(undo, [&] { place(qtItems, before); }),
               [&] { place(qtItems, undo ? before : after); }, [] { return true; },
               unless(!undo, [&] { place(qtItems, after); }), "Qt's loop failed"});
}

// Resident set size, in bytes.
double residentBytes()
{
    long pages = 0;
    long resident = 0;
    if (FILE *statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(statm);
    }
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE));
}

enum class Grown { ByDecorator, ByConnections, ByAdoption };

// How much the process grows with the first rubber band over the block of n items, of a fresh
// scene of either kind: the decoration, its tools and what it keeps per item against Qt's own
// selection bookkeeping. Freed memory goes back to the system before either figure is read.
// ByConnections puts in ours' place only the eight connections per item that a decoration
// makes, to an empty slot: Qt's own price of following the items. ByAdoption puts there Qt's
// rubber band followed by what the design does with Qt alone: the selection and the stacking
// order read once, a new parent for the selected items (an item without contents at the
// origin) and those eight connections each.
void BM_RubberBandMemoryVersusQt(benchmark::State &state, Index index, Grown grown)
{
    const int n = selectionSize(state);
    std::vector<double> oursGrowth;
    std::vector<double> qtGrowth;
    const auto grow = [&](ViewedScene &scene, const std::function<void()> &step) {
        scene.settle();
        const double before = residentBytes();
        step();
        scene.repaint();
        scene.settle();
        return residentBytes() - before;
    };
    const auto rubberBand = [n](ViewedScene &scene) {
        const Block block = blockOf(n, scene.columns());
        const QPointF end = scene.rubberBandEnd(block.columns, block.rows);
        scene.drag(ViewedScene::Overview, scene.margin(), end);
    };
    for (auto _ : state) {
        {
            ViewedScene qt(DrawingItems, index);
            qtGrowth.push_back(grow(qt, [&] { rubberBand(qt); }));
            if (!holds(state, selectedCount(qt) == n, "Qt's rubber band missed"))
                break;
        }
        if (grown == Grown::ByConnections) {
            ViewedScene connected(DrawingItems, index);
            SignalSink sink;
            const QList<QGraphicsItem *> block = connected.items.mid(0, n);
            oursGrowth.push_back(grow(connected, [&] {
                for (QGraphicsItem *item : block)
                    connectAsDecorationDoes(item, &sink);
            }));
            continue;
        }
        if (grown == Grown::ByAdoption) {
            ViewedScene adopting(DrawingItems, index);
            SignalSink sink;
            QGraphicsRectItem parent;
            parent.setFlag(QGraphicsItem::ItemHasNoContents);
            adopting.scene.addItem(&parent);
            oursGrowth.push_back(grow(adopting, [&] {
                rubberBand(adopting);
                benchmark::DoNotOptimize(adopting.scene.selectedItems());
                for (QGraphicsItem *item : adopting.scene.items(Qt::AscendingOrder)) {
                    if (!item->isSelected())
                        continue;
                    item->setParentItem(&parent);
                    connectAsDecorationDoes(item, &sink);
                }
            }));
            const bool adopted = parent.childItems().size() == n;
            for (QGraphicsItem *item : parent.childItems())
                item->setParentItem(nullptr);
            adopting.scene.removeItem(&parent);
            if (!holds(state, adopted, "the rubber band missed, or the parent did not take it"))
                break;
            continue;
        }
        DecoratedScene ours(DrawingItems, index);
        oursGrowth.push_back(grow(ours, [&] { rubberBand(ours); }));
        if (!holds(state, ours.decorated() == n, "the rubber band missed"))
            break;
    }
    if (state.error_occurred())
        return;
    const double ours = SideBySide::median(oursGrowth);
    const double qt = SideBySide::median(qtGrowth);
    state.counters["oursMB"] = ours / 1e6;
    state.counters["QtMB"] = qt / 1e6;
    if (qt > 0)
        state.counters["ratio"] = ours / qt;
    markDrawing(state);
}

// Qt's floor under a release among unwrapped siblings: the block's n items taken out of the top
// level and given back as a release gives them back, each on top, untimed; then each put before
// the sibling that stood right above it with QGraphicsItem::stackBefore, the only public call
// that moves an item down among its siblings, and Qt renumbers them all in every call. Beside
// it, Qt's own deselecting click of the same block.
void BM_StackBeforeFloorVersusQt(benchmark::State &state, Index index)
{
    FloorScenes f(state, index);
    ViewedScene &floor = f.ours;
    ViewedScene &qt = f.qt;
    const Block block = f.block;
    const QList<QGraphicsItem *> released = f.oursBlock();
    const QSet<QGraphicsItem *> releasedSet(released.cbegin(), released.cend());
    // The stacking order is the order of creation: all items share z 0.
    QHash<QGraphicsItem *, QGraphicsItem *> above;
    QGraphicsItem *lowestAbove = nullptr;
    for (auto it = floor.all.crbegin(); it != floor.all.crend(); ++it) {
        if (!releasedSet.contains(*it))
            lowestAbove = *it;
        else if (lowestAbove)
            above.insert(*it, lowestAbove);
    }
    const QList<QGraphicsItem *> original = floor.all;
    const auto topLevelOrder = [&floor] {
        QList<QGraphicsItem *> order;
        for (QGraphicsItem *item : floor.scene.items(
                 floor.scene.sceneRect(), Qt::IntersectsItemBoundingRect, Qt::AscendingOrder)) {
            if (!item->parentItem())
                order.append(item);
        }
        return order;
    };
    timeSteps(state, floor,
              {[&] {
                   QGraphicsRectItem holder;
                   floor.scene.addItem(&holder);
                   for (QGraphicsItem *item : released)
                       item->setParentItem(&holder);
                   for (QGraphicsItem *item : released)
                       item->setParentItem(nullptr);
                   floor.scene.removeItem(&holder);
               },
               [&] {
                   for (QGraphicsItem *item : released) {
                       if (QGraphicsItem *next = above.value(item))
                           item->stackBefore(next);
                   }
               },
               [&] { return topLevelOrder() == original; },
               {},
               "stackBefore did not restore the order",
               false},
              qt,
              {[&] { qt.scene.setSelectionArea(qt.blockArea(block.columns, block.rows)); },
               [&] { qt.click(ViewedScene::Overview, qt.farMargin()); },
               [&] { return selectedCount(qt) == 0; },
               {},
               "Qt's click did not deselect the block"});
}

// Qt's floor under a rubber band that wraps its selection as the design has it: Qt's own rubber
// band over the block; the selection read once, and the stacking order, which keeps the items'
// places exact; then the selected items, bottom first, given a new parent (an item without
// contents at the origin, so that none moves) and the eight connections per item that a
// decoration makes, to an empty slot, with the repaint; taken out again untimed. Beside it,
// Qt's own rubber band alone. (QGraphicsItemGroup::addToGroup costs more: it measures every
// item it takes.)
void BM_AdoptConnectedFloorVersusQt(benchmark::State &state, Index index)
{
    FloorScenes f(state, index);
    ViewedScene &floor = f.ours;
    const int n = f.n;
    const QList<QGraphicsItem *> grouped = f.oursBlock();
    const QPointF floorEnd = floor.rubberBandEnd(f.block.columns, f.block.rows);
    const QPointF qtEnd = f.qt.rubberBandEnd(f.block.columns, f.block.rows);
    if (!holds(state, !floorEnd.isNull() && !qtEnd.isNull(),
               "no rubber band of the overview touches exactly the block"))
        return;
    QGraphicsRectItem group;
    group.setFlag(QGraphicsItem::ItemHasNoContents);
    floor.scene.addItem(&group);
    SignalSink sink;
    timeSteps(state, floor,
              {{},
               [&] {
                   floor.drag(ViewedScene::Overview, floor.margin(), floorEnd);
                   benchmark::DoNotOptimize(floor.scene.selectedItems());
                   for (QGraphicsItem *item : floor.scene.items(Qt::AscendingOrder)) {
                       if (!item->isSelected())
                           continue;
                       item->setParentItem(&group);
                       connectAsDecorationDoes(item, &sink);
                   }
               },
               [&] { return selectedCount(floor) == n && group.childItems().size() == n; },
               [&] {
                   for (QGraphicsItem *item : grouped) {
                       QObject::disconnect(item->toGraphicsObject(), nullptr, &sink, nullptr);
                       item->setParentItem(nullptr);
                   }
                   clearSelection(floor);
               },
               "the rubber band did not select the block, or the parent did not take it"},
              f.qt, qtRubberBand(f.qt, qtEnd, n));
    floor.scene.removeItem(&group);
}

// Qt's floor under a click that moves the decoration from one item to another, without any
// read of the stacking order: the item last clicked goes back to the top level and before its
// parent, which holds its place; that parent goes; a new parent (an item without contents)
// comes, stacks right below the clicked item and takes it in, with the repaint. Taking an item
// out of 40,000 top-level siblings leaves Qt's list with a hole, and the next insertion or
// stackBefore numbers the list again. Beside it, Qt's own click.
void BM_ReparentFloorVersusQt(benchmark::State &state, Index index)
{
    FloorScenes f(state, index);
    ViewedScene &floor = f.ours;
    std::unique_ptr<QGraphicsRectItem> holder;
    QGraphicsItem *held = nullptr;
    int clicks = 0;
    int qtClicks = 0;
    const auto move = [&] {
        QGraphicsItem *next = clickedItem(floor, ++clicks);
        if (holder) {
            held->setParentItem(nullptr);
            held->stackBefore(holder.get());
            holder.reset();
        }
        holder = std::make_unique<QGraphicsRectItem>();
        holder->setFlag(QGraphicsItem::ItemHasNoContents);
        floor.scene.addItem(holder.get());
        holder->stackBefore(next);
        next->setParentItem(holder.get());
        held = next;
    };
    timeSteps(state, floor,
              {{},
               move,
               [&] { return held->parentItem() == holder.get(); },
               {},
               "the new parent did not take the item"},
              f.qt, qtClick(f.qt, qtClicks));
    if (holder) {
        held->setParentItem(nullptr);
        held->stackBefore(holder.get());
    }
}

// The floor of one scene read in stacking order per rebuild: QGraphicsScene::items() in
// ascending order, beside Qt's own click on one item with its repaint.
void BM_OrderedReadFloorVersusQt(benchmark::State &state, Index index)
{
    ViewedScene floor(DrawingItems, index);
    ViewedScene qt(DrawingItems, index);
    int clicks = 0;
    timeSteps(state, floor,
              {{},
               [&] { benchmark::DoNotOptimize(floor.scene.items(Qt::AscendingOrder)); },
               [] { return true; },
               {},
               "",
               false},
              qt, qtClick(qt, clicks));
}

// Registers the case for both indexes and every selection size, each for a fixed number of
// iterations: every one of them builds on a scene of 40,000 items.
template<typename Function, typename... Args>
void add(const std::string &name, std::initializer_list<int64_t> sizes, int iterations,
         Function function, Args... args)
{
    for (Index index : {ItemScene::Bsp, ItemScene::NoIndex}) {
        benchmark::internal::Benchmark *b = benchmark::RegisterBenchmark(
            ("Drawing_" + name + "/" + ItemScene::indexName(index)).c_str(),
            [=](benchmark::State &state) { function(state, index, args...); });
        for (int64_t n : sizes)
            b->Arg(n);
        b->Unit(benchmark::kMillisecond)->Iterations(iterations);
    }
}

const bool registered = [] {
    add("Click_vs_qt", {1}, 5, BM_ClickVersusQt);
    add("RubberBand_vs_qt", {1000, 10000, 40000}, 5, BM_RubberBandVersusQt);
    add("DeselectClick_vs_qt", {1024, 10000}, 5, BM_DeselectClickVersusQt);
    add("SelectLoop_vs_qt", {100, 40000}, 5, BM_SelectLoopVersusQt, false);
    add("SelectLoopBatched_vs_qt", {100, 40000}, 5, BM_SelectLoopVersusQt, true);
    add("SelectLoop_vs_batched", {100, 40000}, 5, BM_SelectLoopVersusBatched);
    add("SelectionArea_vs_qt", {40000}, 5, BM_SelectionAreaVersusQt);
    add("Undo_vs_restoreLoop", {10000}, 5, BM_UndoRedoVersusRestoreLoop, true);
    add("Redo_vs_restoreLoop", {10000}, 5, BM_UndoRedoVersusRestoreLoop, false);
    add("RubberBandMemory_vs_qt", {40000}, 3, BM_RubberBandMemoryVersusQt, Grown::ByDecorator);
    // Qt's floors, timed or measured in ours' place.
    add("ConnectionsMemory_vs_qtRubberBand", {40000}, 3, BM_RubberBandMemoryVersusQt,
        Grown::ByConnections);
    add("AdoptConnectedMemory_vs_qtRubberBand", {40000}, 3, BM_RubberBandMemoryVersusQt,
        Grown::ByAdoption);
    add("StackBeforeFloor_vs_qtDeselect", {1024, 10000}, 5, BM_StackBeforeFloorVersusQt);
    add("OrderedReadFloor_vs_qtClick", {1}, 5, BM_OrderedReadFloorVersusQt);
    add("ReparentFloor_vs_qtClick", {1}, 5, BM_ReparentFloorVersusQt);
    add("AdoptConnectedFloor_vs_qtRubberBand", {40000}, 5, BM_AdoptConnectedFloorVersusQt);
    return true;
}();

} // namespace
