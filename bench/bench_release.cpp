// SPDX-License-Identifier: MIT
// Releasing 10,000 items back to their siblings: the decoration, which puts each back where it
// stood, beside Qt's QGraphicsItemGroup, which re-appends each, in the same run.
#include "BenchScene.h"

#include <QGraphicsItemGroup>

#include <utility>

namespace {

constexpr int ReleasedItems = 10000;

enum class Layout {
    // Every item of the scene is wrapped: nothing needs moving back.
    AllWrapped,
    // Every other item is wrapped, each below an unwrapped sibling of its z.
    Interleaved
};

// The wrapped items: ReleasedItems of them, alone or each followed by an unwrapped sibling.
struct ReleaseScene
{
    explicit ReleaseScene(Layout layout)
        : bench(layout == Layout::AllWrapped ? ReleasedItems : 2 * ReleasedItems)
    {
        const int step = layout == Layout::AllWrapped ? 1 : 2;
        for (int i = 0; i < bench.items.size(); i += step)
            wrapped.append(bench.items.at(i));
    }

    BenchScene bench;
    QList<QGraphicsItem *> wrapped;
};

void BM_DecorationClear(benchmark::State &state, Layout layout)
{
    ReleaseScene s(layout);
    for (auto _ : state) {
        state.PauseTiming();
        s.bench.decoration->setItems(s.wrapped);
        state.ResumeTiming();
        s.bench.decoration->clear();
    }
    state.SetItemsProcessed(state.iterations() * s.wrapped.size());
}

void BM_QtRemoveFromGroup(benchmark::State &state, Layout layout)
{
    ReleaseScene s(layout);
    auto *group = new QGraphicsItemGroup;
    s.bench.scene.addItem(group);
    for (auto _ : state) {
        state.PauseTiming();
        for (QGraphicsItem *item : std::as_const(s.wrapped))
            group->addToGroup(item);
        state.ResumeTiming();
        for (QGraphicsItem *item : std::as_const(s.wrapped))
            group->removeFromGroup(item);
    }
    state.SetItemsProcessed(state.iterations() * s.wrapped.size());
}

} // namespace

BENCHMARK_CAPTURE(BM_DecorationClear, AllWrapped, Layout::AllWrapped)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK_CAPTURE(BM_QtRemoveFromGroup, AllWrapped, Layout::AllWrapped)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK_CAPTURE(BM_DecorationClear, Interleaved, Layout::Interleaved)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK_CAPTURE(BM_QtRemoveFromGroup, Interleaved, Layout::Interleaved)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
