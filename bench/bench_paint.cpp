// SPDX-License-Identifier: MIT
#include "BenchScene.h"

#include <QImage>
#include <QPainter>

namespace {

// Scene units to pixels; fixed, so that every item covers the same pixels whatever n is.
constexpr qreal Zoom = 0.25;

// The whole scene, decoration frame and handles included.
void BM_RenderScene(benchmark::State &state)
{
    BenchScene bench(static_cast<int>(state.range(0)));
    bench.wrap();
    const QRectF source = bench.scene.itemsBoundingRect();
    QImage image((source.size() * Zoom).toSize().expandedTo(QSize(1, 1)),
                 QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        image.fill(Qt::white);
        QPainter painter(&image);
        bench.scene.render(&painter, QRectF(image.rect()), source);
    }
    recordItemCount(state);
}

} // namespace

BENCHMARK(BM_RenderScene)->Apply(applyItemRange);
