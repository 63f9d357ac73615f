// SPDX-License-Identifier: MIT
#include "BenchScene.h"

namespace {

// Which part of an adopt-and-release cycle the clock sees.
enum class Timed { SetItemsClear, SetItems, Clear };

// Runs the step either way; `timed` only decides whether the clock sees it. Pause and resume stay
// paired around an untimed step, so the clock is running again for whatever follows.
template<typename Step>
void runStep(benchmark::State &state, bool timed, Step step)
{
    if (!timed)
        state.PauseTiming();
    step();
    if (!timed)
        state.ResumeTiming();
}

// Both steps run in every iteration whichever is timed, so each wrap() starts from a cleared
// decoration. Timed::SetItems pauses the clock around clear(), Timed::Clear around wrap(), and
// Timed::SetItemsClear never pauses it.
void BM_Cycle(benchmark::State &state, BenchScene::Parenting parenting, Timed timed)
{
    BenchScene bench(static_cast<int>(state.range(0)), parenting);
    for (auto _ : state) {
        runStep(state, timed != Timed::Clear, [&bench] { bench.wrap(); });
        runStep(state, timed != Timed::SetItems, [&bench] { bench.decoration->clear(); });
    }
    recordItemCount(state);
}

// One call on a decoration wrapping n items, with its tools installed.
template<typename Call>
void BM_Call(benchmark::State &state, Call call)
{
    BenchScene bench(static_cast<int>(state.range(0)));
    // Wrapped once, before the loop starts the clock, so that the figure holds the call alone.
    bench.wrap();
    for (auto _ : state)
        call(*bench.decoration);
    recordItemCount(state);
}

} // namespace

BENCHMARK_CAPTURE(BM_Cycle, TopLevel_SetItemsClear, BenchScene::TopLevel, Timed::SetItemsClear)
    ->Apply(applyItemRange);
BENCHMARK_CAPTURE(BM_Cycle, TopLevel_SetItems, BenchScene::TopLevel, Timed::SetItems)
    ->Apply(applyItemRange);
BENCHMARK_CAPTURE(BM_Cycle, TopLevel_Clear, BenchScene::TopLevel, Timed::Clear)
    ->Apply(applyItemRange);
BENCHMARK_CAPTURE(BM_Cycle, CommonParent_SetItemsClear, BenchScene::CommonParent,
                  Timed::SetItemsClear)
    ->Apply(applyItemRange);
BENCHMARK_CAPTURE(BM_Cycle, CommonParent_SetItems, BenchScene::CommonParent, Timed::SetItems)
    ->Apply(applyItemRange);
BENCHMARK_CAPTURE(BM_Cycle, CommonParent_Clear, BenchScene::CommonParent, Timed::Clear)
    ->Apply(applyItemRange);
// DoNotOptimize() keeps the compiler from dropping a call whose result is otherwise unused.
BENCHMARK_CAPTURE(BM_Call, items, [](GroupDecoration &d) {
    benchmark::DoNotOptimize(d.items());
})->Apply(applyItemRange);
BENCHMARK_CAPTURE(BM_Call, itemsRect, [](GroupDecoration &d) {
    benchmark::DoNotOptimize(d.itemsRect());
})->Apply(applyItemRange);
BENCHMARK_CAPTURE(BM_Call, updateDecoration, [](GroupDecoration &d) {
    d.updateDecoration();
})->Apply(applyItemRange);
