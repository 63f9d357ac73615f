// SPDX-License-Identifier: MIT
// Each step of an editor's work with a selection of n items, timed beside the nearest thing Qt
// does on its own with the same items in the same process: adopting and releasing beside
// QGraphicsItemGroup, the update cycle beside a bare childrenBoundingRect(), drag steps beside a
// full render of the same scene, and a host moving every item beside the same moves on a Qt
// group's children. Deferred work (index updates, repaint bookkeeping) is settled between the
// timed steps, for both sides alike.
#include "BenchScene.h"
#include "Placements.h"
#include "SideBySide.h"

#include <gvdecor/selection/SelectionDecorator.h>
#include <gvdecor/transform/SnapSettings.h>

#include <QGraphicsItemGroup>
#include <QImage>
#include <QPainter>
#include <QSignalBlocker>
#include <QTransform>
#include <QUndoStack>
#include <QVector>

#include <cmath>
#include <string>
#include <utility>

namespace {

using Index = ItemScene::Index;

// Scene units to pixels; fixed, so that every item covers the same pixels whatever n is.
constexpr qreal RenderZoom = 0.25;

int itemCount(const benchmark::State &state)
{
    return static_cast<int>(state.range(0));
}

void BM_SetItemsVersusAddToGroup(benchmark::State &state, Index index, bool connected,
                                 ItemScene::Layout layout)
{
    BenchScene ours(itemCount(state), index, layout);
    QtGroupScene qt(itemCount(state), index, layout);
    SideBySide side(state);
    for (auto _ : state) {
        side.ours([&] { ours.wrap(); });
        ours.decoration->clear();
        ours.settle();
        side.qt([&] { connected ? qt.addToGroupConnected() : qt.addToGroup(); });
        qt.ungroupQuickly();
        qt.disconnectItems();
        qt.settle();
    }
}

// Interleaved, each released item goes back below its unwrapped sibling, where it stood.
void BM_ClearVersusRemoveFromGroup(benchmark::State &state, Index index, ItemScene::Layout layout)
{
    BenchScene ours(itemCount(state), index, layout);
    QtGroupScene qt(itemCount(state), index, layout);
    SideBySide side(state);
    for (auto _ : state) {
        ours.wrap();
        ours.settle();
        side.ours([&] { ours.decoration->clear(); });
        ours.settle();
        qt.addToGroup();
        qt.settle();
        side.qt([&] { qt.removeFromGroup(); });
        qt.settle();
    }
}

// Moves an item without telling anyone, so that the next measurement starts stale.
void nudgeSilently(QGraphicsItem *item, qreal d)
{
    const QSignalBlocker blocker(item->toGraphicsObject());
    item->moveBy(d, 0);
}

// One cycle after a host's change to one item, beside a bare childrenBoundingRect() of an
// identical decoration after the same change. The first item sits on the frame's left edge:
// moved left and back it changes the frame every time; a middle item changes nothing.
void BM_CycleVersusChildrenBoundingRect(benchmark::State &state, Index index, bool frameChanges)
{
    BenchScene ours(itemCount(state), index);
    BenchScene bare(itemCount(state), index);
    ours.wrap();
    bare.wrap();
    ours.settle();
    bare.settle();
    const int nudged = frameChanges ? 0 : ours.middleItem();
    SideBySide side(state);
    qreal d = -1;
    for (auto _ : state) {
        nudgeSilently(ours.items.at(nudged), d);
        side.ours([&] { ours.decoration->updateDecoration(); });
        ours.settle();
        nudgeSilently(bare.items.at(nudged), d);
        side.qt([&] { benchmark::DoNotOptimize(bare.decoration->childrenBoundingRect()); });
        bare.settle();
        d = -d;
    }
}

void BM_ItemsRectVersusChildrenBoundingRect(benchmark::State &state, Index index)
{
    BenchScene bench(itemCount(state), index);
    bench.wrap();
    SideBySide side(state);
    qreal d = -1;
    for (auto _ : state) {
        side.ours([&] { benchmark::DoNotOptimize(bench.decoration->itemsRect()); });
        nudgeSilently(bench.items.first(), d);
        side.qt([&] { benchmark::DoNotOptimize(bench.decoration->childrenBoundingRect()); });
        d = -d;
    }
    bench.decoration->updateDecoration();
}

// A full render of a scene at a fixed zoom, timed as Qt's side.
class FullRender
{
public:
    explicit FullRender(QGraphicsScene &scene)
        : m_scene(scene)
        , m_source(scene.itemsBoundingRect())
        , m_image((m_source.size() * RenderZoom).toSize().expandedTo(QSize(1, 1)),
                  QImage::Format_ARGB32_Premultiplied)
    {
    }

    void timeAsQt(SideBySide &side)
    {
        m_image.fill(Qt::white);
        QPainter painter(&m_image);
        side.qt([&] { m_scene.render(&painter, QRectF(m_image.rect()), m_source); });
    }

private:
    QGraphicsScene &m_scene;
    QRectF m_source;
    QImage m_image;
};

enum class Drag { ScaleHandle, RotationHandle, Frame };

// Presses once, then times single scene-level moves alternating between two points, beside a
// full render of the same scene. The press must reach the meant item, and a trial move must
// edit the decoration, so that no figure comes from a press that missed.
void BM_DragStepVersusRender(benchmark::State &state, Index index, Drag drag, bool onTop)
{
    BenchScene bench(itemCount(state), index);
    // As a SelectionDecorator shows them: frame and handles in a layer above every item.
    bench.decoration->setHandlesOnTop(onTop);
    bench.wrap();
    bench.settle();
    QPointF press;
    QPointF a;
    QPointF b;
    const QGraphicsItem *meant = bench.decoration;
    if (drag == Drag::ScaleHandle) {
        meant = bench.handle(QStringLiteral("bottom_right_handle"));
        press = meant->scenePos();
        a = press + QPointF(40, 25);
        b = press;
    } else if (drag == Drag::RotationHandle) {
        // The knob's centre sits above the handle's origin, but may be covered by the top scale
        // handle: press on the first point of the knob that reaches it, then swing 30 degrees
        // either way about the frame centre, clear of the magnets.
        meant = bench.handle(QStringLiteral("rotation_handle"));
        const QRectF knob = meant->boundingRect();
        press = meant->mapToScene(knob.center());
        for (qreal y = knob.top(); y < knob.bottom(); y += knob.height() / 8) {
            const QPointF p = meant->mapToScene(QPointF(knob.center().x(), y));
            if (bench.scene.itemAt(p, QTransform()) == meant) {
                press = p;
                break;
            }
        }
        const QPointF pivot = bench.decoration->mapToScene(bench.decoration->itemsRect().center());
        const auto swing = [&pivot](const QPointF &point, qreal degrees) {
            return QTransform()
                .translate(pivot.x(), pivot.y())
                .rotate(degrees)
                .translate(-pivot.x(), -pivot.y())
                .map(point);
        };
        a = swing(press, 30);
        b = swing(press, -30);
    } else {
        press = bench.gapScenePos();
        a = press + QPointF(15, 10);
        b = press;
    }
    bench.press(press);
    const bool reached = bench.scene.mouseGrabberItem() == meant;
    const QTransform before = bench.decoration->sceneTransform();
    bench.move(a);
    const bool edited = bench.decoration->sceneTransform() != before;
    bench.move(b);
    if (!reached || !edited) {
        bench.release(b);
        state.SkipWithError(reached ? "the drag did not edit the decoration"
                                    : "the press did not reach the meant item");
        return;
    }
    bench.settle();

    FullRender render(bench.scene);
    SideBySide side(state);
    bool toA = true;
    for (auto _ : state) {
        side.ours([&] { bench.move(toA ? a : b); });
        bench.settle();
        toA = !toA;
        render.timeAsQt(side);
    }
    bench.release(toA ? a : b);
}

// What Qt itself spends when a parent of n items turns or moves, beside the same render: the
// floor under every drag step of a decoration, whose steps do the same.
void BM_QtGroupStepVersusRender(benchmark::State &state, Index index, bool turn)
{
    BenchScene bench(itemCount(state), index);
    bench.wrap();
    QtGroupScene qt(itemCount(state), index);
    qt.addToGroup();
    bench.settle();
    qt.settle();
    FullRender render(bench.scene);
    SideBySide side(state);
    bool toA = true;
    for (auto _ : state) {
        side.ours([&] {
            if (turn)
                qt.group->setTransform(QTransform().rotate(toA ? 30 : -30));
            else
                qt.group->setPos(toA ? QPointF(15, 10) : QPointF());
        });
        qt.settle();
        toA = !toA;
        render.timeAsQt(side);
    }
}

// Every item moved once by the host, beside the same moves on a Qt group's children, whose
// change signals go nowhere or, connected, to an empty slot as ours go to the decoration's.
void BM_HostMovesVersusQtGroup(benchmark::State &state, Index index, bool batched, bool qtConnected)
{
    BenchScene ours(itemCount(state), index);
    QtGroupScene qt(itemCount(state), index);
    ours.wrap();
    if (qtConnected)
        qt.addToGroupConnected();
    else
        qt.addToGroup();
    ours.settle();
    qt.settle();
    SideBySide side(state);
    qreal d = 1;
    for (auto _ : state) {
        side.ours([&] {
            if (batched) {
                const GroupDecoration::UpdateBatch batch(ours.decoration);
                ours.moveItems(d);
            } else {
                ours.moveItems(d);
            }
        });
        ours.settle();
        side.qt([&] { qt.moveItems(d); });
        qt.settle();
        d = -d;
    }
}

void selectAll(ItemScene &scene)
{
    for (QGraphicsItem *item : std::as_const(scene.items))
        item->setSelected(true);
}

// Selects every item one by one, as an undo step or a select-all loop does, beside the same
// loop on an identical scene that no decorator follows: Qt's own cost of selecting. Batched,
// the one rebuild at the batch's end is part of the timed step; unbatched, every item's
// selection rebuilds the decoration.
void BM_SelectLoopVersusQt(benchmark::State &state, Index index, bool batched)
{
    ItemScene ours(itemCount(state), index);
    ItemScene qt(itemCount(state), index);
    SelectionDecorator decorator(&ours.scene, &ours.view);
    {
        const SelectionDecorator::RebuildBatch batch(&decorator);
        selectAll(ours);
    }
    if (decorator.decoratedItems().size() != ours.items.size()) {
        state.SkipWithError("the decorator did not wrap every selected item");
        return;
    }
    ours.scene.clearSelection();
    ours.settle();
    SideBySide side(state);
    for (auto _ : state) {
        side.ours([&] {
            if (batched) {
                const SelectionDecorator::RebuildBatch batch(&decorator);
                selectAll(ours);
            } else {
                selectAll(ours);
            }
            // Without a batch the rebuild waits for this read.
            benchmark::DoNotOptimize(decorator.decoratedItems().size());
        });
        ours.scene.clearSelection();
        ours.settle();
        side.qt([&] { selectAll(qt); });
        qt.scene.clearSelection();
        qt.settle();
    }
}

// A Delete command's loop: every selected item taken out of the scene, inside one batch,
// beside the same removals from an identical scene that no decorator follows. The items go
// back, selected again, untimed.
void BM_RemoveSelectedBatchedVersusQt(benchmark::State &state, Index index)
{
    ItemScene ours(itemCount(state), index);
    ItemScene qt(itemCount(state), index);
    SelectionDecorator decorator(&ours.scene, &ours.view);
    const auto removeAll = [](ItemScene &scene) {
        for (QGraphicsItem *item : std::as_const(scene.items))
            scene.scene.removeItem(item);
    };
    const auto putBack = [](ItemScene &scene) {
        for (QGraphicsItem *item : std::as_const(scene.items))
            scene.scene.addItem(item);
        selectAll(scene);
    };
    {
        const SelectionDecorator::RebuildBatch batch(&decorator);
        selectAll(ours);
    }
    selectAll(qt);
    if (decorator.decoratedItems().size() != ours.items.size()) {
        state.SkipWithError("the decorator did not wrap every selected item");
        return;
    }
    ours.settle();
    qt.settle();
    SideBySide side(state);
    for (auto _ : state) {
        side.ours([&] {
            const SelectionDecorator::RebuildBatch batch(&decorator);
            removeAll(ours);
        });
        {
            const SelectionDecorator::RebuildBatch batch(&decorator);
            putBack(ours);
        }
        ours.settle();
        side.qt([&] { removeAll(qt); });
        putBack(qt);
        qt.settle();
    }
}

// One undo or redo, alternating, of a frame drag of n selected items, half of them plain
// QGraphicsRectItems, beside a host's loop that puts the same items of an identical scene back
// itself.
void BM_UndoRedoVersusRestoreLoop(benchmark::State &state, Index index)
{
    ItemScene ours(itemCount(state), index, ItemScene::Mixed);
    ItemScene qt(itemCount(state), index, ItemScene::Mixed);
    selectAll(ours);
    // Built once around the whole selection, not once per selected item.
    SelectionDecorator decorator(&ours.scene, &ours.view);
    QUndoStack stack;
    decorator.setUndoStack(&stack);
    ours.settle();
    const QPointF press = ours.items.first()->mapToScene(QPointF(10, 10));
    const QPointF release = press + QPointF(15, 10);
    ours.press(press);
    ours.move(release);
    ours.release(release);
    ours.settle();
    if (stack.count() != 1
        || decorator.decoratedItems().size() != static_cast<int>(ours.items.size())) {
        state.SkipWithError("the drag did not record one edit of every item");
        return;
    }

    const QVector<Placement> before = placementsOf(qt.items);
    for (QGraphicsItem *item : std::as_const(qt.items))
        item->moveBy(15, 10);
    const QVector<Placement> after = placementsOf(qt.items);
    qt.settle();

    SideBySide side(state);
    bool undo = true;
    for (auto _ : state) {
        side.ours([&] { undo ? stack.undo() : stack.redo(); });
        ours.settle();
        side.qt([&] { place(qt.items, undo ? before : after); });
        qt.settle();
        undo = !undo;
    }
}

// A frame drag of 16 items amid n others, snapping to the grid and to the items near the frame,
// beside the same drag on an identical scene with snapping off. The candidates come from the
// scene's index around the frame, so the snapped step costs the same whatever n is.
class SnapScene : public ItemScene
{
public:
    SnapScene(int n, Index index, bool snapping)
        : ItemScene(n, index)
    {
        decoration = new GroupDecoration;
        scene.addItem(decoration);
        decoration->setTools({&rotationTool, &scaleTool});
        decoration->setStylingObject(&styling);
        decoration->setBoundsVisible(true);
        // A 4 x 4 block from the middle of the grid.
        const int columns = static_cast<int>(std::ceil(std::sqrt(qreal(n))));
        const int middle = middleItem();
        QList<QGraphicsItem *> block;
        for (int row = 0; row < 4; ++row) {
            for (int column = 0; column < 4; ++column) {
                const int i = middle + row * columns + column;
                if (i < items.size())
                    block.append(items.at(i));
            }
        }
        decoration->setItems(block);
        if (snapping) {
            SnapSettings settings;
            settings.setGridEnabled(true);
            settings.setGridSpacing(QSizeF(25, 25));
            settings.setItemSnappingEnabled(true);
            decoration->setSnapSettings(settings);
        }
    }

    FlatStyling styling;
    RotationTool rotationTool;
    ScaleTool scaleTool{{Qt::LeftSection, Qt::TopLeftSection, Qt::TopSection, Qt::TopRightSection,
                         Qt::RightSection, Qt::BottomRightSection, Qt::BottomSection,
                         Qt::BottomLeftSection},
                        ScaleTool::IgnoreAspect};
    GroupDecoration *decoration = nullptr;
};

void BM_SnappedDragStepVersusUnsnapped(benchmark::State &state, Index index)
{
    SnapScene ours(itemCount(state), index, true);
    SnapScene plain(itemCount(state), index, false);
    // Inside the frame, between its first two items.
    const QRectF frame = ours.decoration->mapRectToScene(ours.decoration->itemsRect());
    const QPointF press = frame.topLeft() + QPointF(25, 10);
    for (SnapScene *scene : {&ours, &plain}) {
        scene->press(press);
        if (scene->scene.mouseGrabberItem() != scene->decoration) {
            state.SkipWithError("the press did not reach the decoration");
            return;
        }
        scene->settle();
    }
    // Steps of a few units each way, as a slow drag takes: some land on a line, some not.
    const QPointF steps[] = {QPointF(7, 3), QPointF(13, 9), QPointF(4, 17), QPointF(-6, 2)};
    SideBySide side(state);
    int i = 0;
    for (auto _ : state) {
        const QPointF to = press + steps[i++ % 4];
        side.ours([&] { ours.move(to); });
        ours.settle();
        side.qt([&] { plain.move(to); });
        plain.settle();
    }
    ours.release(press);
    plain.release(press);
}

// Registers the case for both indexes and every size. Each runs for 0.2 s at least, both
// sides and the settling counted, and always for one iteration.
template<typename Function, typename... Args>
void add(const std::string &name, std::initializer_list<int64_t> sizes, Function function,
         Args... args)
{
    for (Index index : {ItemScene::Bsp, ItemScene::NoIndex}) {
        benchmark::internal::Benchmark *b = benchmark::RegisterBenchmark(
            (name + "/" + ItemScene::indexName(index)).c_str(),
            [=](benchmark::State &state) { function(state, index, args...); });
        for (int64_t n : sizes)
            b->Arg(n);
        b->Unit(benchmark::kMicrosecond)->MinTime(0.2);
    }
}

const bool registered = [] {
    const std::initializer_list<int64_t> all = {100, 1000, 10000};
    add("SetItems_vs_addToGroup", all, BM_SetItemsVersusAddToGroup, false, ItemScene::AllWrapped);
    add("SetItems_vs_addToGroupConnected", all, BM_SetItemsVersusAddToGroup, true,
        ItemScene::AllWrapped);
    add("SetItemsMixed_vs_addToGroupConnected", all, BM_SetItemsVersusAddToGroup, true,
        ItemScene::Mixed);
    add("Clear_vs_removeFromGroup", all, BM_ClearVersusRemoveFromGroup, ItemScene::AllWrapped);
    add("ClearInterleaved_vs_removeFromGroup", all, BM_ClearVersusRemoveFromGroup,
        ItemScene::Interleaved);
    add("CycleFrameChanged_vs_childrenBoundingRect", all, BM_CycleVersusChildrenBoundingRect, true);
    add("CycleFrameKept_vs_childrenBoundingRect", all, BM_CycleVersusChildrenBoundingRect, false);
    add("ItemsRect_vs_childrenBoundingRect", all, BM_ItemsRectVersusChildrenBoundingRect);
    add("DragScaleHandle_vs_render", all, BM_DragStepVersusRender, Drag::ScaleHandle, false);
    add("DragRotationHandle_vs_render", all, BM_DragStepVersusRender, Drag::RotationHandle, false);
    add("DragFrame_vs_render", all, BM_DragStepVersusRender, Drag::Frame, false);
    add("DragScaleHandleOnTop_vs_render", {1000, 10000}, BM_DragStepVersusRender, Drag::ScaleHandle,
        true);
    add("DragFrameOnTop_vs_render", {1000, 10000}, BM_DragStepVersusRender, Drag::Frame, true);
    add("QtGroupTurn_vs_render", all, BM_QtGroupStepVersusRender, true);
    add("QtGroupMove_vs_render", all, BM_QtGroupStepVersusRender, false);
    add("BatchedHostMoves_vs_QtGroup", all, BM_HostMovesVersusQtGroup, true, false);
    add("BatchedHostMoves_vs_QtGroupConnected", all, BM_HostMovesVersusQtGroup, true, true);
    // Quadratic without a batch: 10,000 items would take half a minute per iteration.
    add("HostMoves_vs_QtGroup", {100, 1000}, BM_HostMovesVersusQtGroup, false, false);
    add("SelectLoopBatched_vs_selectLoop", all, BM_SelectLoopVersusQt, true);
    add("SelectLoop_vs_selectLoop", all, BM_SelectLoopVersusQt, false);
    add("RemoveSelectedBatched_vs_removeSelected", all, BM_RemoveSelectedBatchedVersusQt);
    add("UndoRedo_vs_restoreLoop", all, BM_UndoRedoVersusRestoreLoop);
    // The right-hand side is our own unsnapped step: the snapping's share alone.
    add("SnappedDragStep_vs_unsnapped", {1000, 40000}, BM_SnappedDragStepVersusUnsnapped);
    return true;
}();

} // namespace
