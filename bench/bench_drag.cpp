// SPDX-License-Identifier: MIT
#include "BenchScene.h"

#include <QTransform>

namespace {

// Presses once at `press`, then times single scene-level moves alternating between `a` and `b`.
// A trial move first makes sure the drag really edits the decoration, so that no figure comes
// from a press that missed.
void dragBackAndForth(benchmark::State &state, BenchScene &bench, const QPointF &press,
                      const QPointF &a, const QPointF &b)
{
    bench.press(press);
    const QTransform before = bench.decoration->sceneTransform();
    bench.move(a);
    const bool edited = bench.decoration->sceneTransform() != before;
    bench.move(b);
    if (!edited) {
        bench.release(b);
        state.SkipWithError("the drag did not edit the decoration");
        return;
    }
    bool toA = true;
    for (auto _ : state) {
        bench.move(toA ? a : b);
        toA = !toA;
    }
    bench.release(toA ? a : b);
    recordItemCount(state);
}

void BM_DragScaleHandle(benchmark::State &state)
{
    BenchScene bench(static_cast<int>(state.range(0)));
    bench.wrap();
    const QGraphicsItem *handle = bench.handle(QStringLiteral("bottom_right_handle"));
    const QPointF p = handle->scenePos();
    dragBackAndForth(state, bench, p, p + QPointF(40, 25), p);
}

void BM_DragRotationHandle(benchmark::State &state)
{
    BenchScene bench(static_cast<int>(state.range(0)));
    bench.wrap();
    const QGraphicsItem *handle = bench.handle(QStringLiteral("rotation_handle"));
    // The handle's centre sits above its origin; press there, then swing 30 degrees either way
    // about the frame centre, clear of the magnets.
    const QPointF p = handle->mapToScene(handle->boundingRect().center());
    const QPointF pivot = bench.decoration->mapToScene(bench.decoration->itemsRect().center());
    const auto swing = [&pivot](const QPointF &point, qreal degrees) {
        return QTransform()
            .translate(pivot.x(), pivot.y())
            .rotate(degrees)
            .translate(-pivot.x(), -pivot.y())
            .map(point);
    };
    dragBackAndForth(state, bench, p, swing(p, 30), swing(p, -30));
}

void BM_DragDecoration(benchmark::State &state)
{
    BenchScene bench(static_cast<int>(state.range(0)));
    bench.wrap();
    const QPointF p = bench.gapScenePos();
    dragBackAndForth(state, bench, p, p + QPointF(15, 10), p);
}

} // namespace

BENCHMARK(BM_DragScaleHandle)->Apply(applyItemRange);
BENCHMARK(BM_DragRotationHandle)->Apply(applyItemRange);
BENCHMARK(BM_DragDecoration)->Apply(applyItemRange);
