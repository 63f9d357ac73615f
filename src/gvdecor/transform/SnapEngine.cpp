// SPDX-License-Identifier: MIT
#include "SnapEngine_p.h"

#include "../styling/GuideOverlay_p.h"
#include "FiniteGeometry_p.h"

#include <QGraphicsItem>
#include <QGraphicsScene>
#include <QGraphicsView>

#include <algorithm>
#include <cmath>

namespace gvdecor::detail {

namespace {

// The frame's moving lines on one axis.
int featureValues(qreal low, qreal high, int features, qreal *values)
{
    // `values` needs room for three entries; the return value tells how many were written.
    int count = 0;
    if (features & SnapEngine::Low)
        values[count++] = low;
    if (features & SnapEngine::Centre)
        values[count++] = (low + high) * 0.5;
    if (features & SnapEngine::High)
        values[count++] = high;
    return count;
}

// The best snap found so far on one axis.
struct AxisSnap
{
    bool snapped = false;
    qreal offset = 0;
    qreal distance = 0;
    bool grid = true;

    void offer(qreal candidate, bool isGrid, qreal tolerance)
    {
        const qreal d = std::abs(candidate);
        // Written as a negation so that a NaN candidate is turned away too.
        if (!(d <= tolerance))
            return;
        // Nearest wins; at equal distance an item beats the grid, as only it shows a guide.
        if (snapped && (d > distance || (d == distance && (isGrid || !grid))))
            return;
        // With a tolerance of 5, a grid line at 3 gives way to an item line at -3, but a second
        // item line at distance 3 leaves the first in place.
        snapped = true;
        offset = candidate;
        distance = d;
        grid = isGrid;
    }
};

// Rounding of the offset's arithmetic, relative to the coordinates involved.
qreal rounding(qreal value)
{
    // At a coordinate of 1,000,000 this allows a difference of 0.001; below 1 it stays at 1e-9.
    return 1e-9 * std::max(qreal(1), std::abs(value));
}

// Within reach of the frame, as the index tells for the area it is asked about.
bool isWithin(const QRectF &r, const QRectF &area)
{
    // Cached lines may come from a wider area than the current query asks about; without this test
    // a cached call could snap to items that an uncached one would not find.
    return r.intersects(area);
}

} // namespace

SnapEngine::SnapEngine(const SnapSettings &settings)
    : m_settings(settings)
{
}

qreal SnapEngine::unitsPerPixel(const QWidget *viewport, const QGraphicsItem *parent,
                                qreal viewScale)
{
    const auto scaleOf = [](const QTransform &t) {
        // The root of the determinant is the mean scale of both axes: 2 by 8 counts as 4, and a
        // rotation as 1. A mirror makes the determinant negative, hence the abs().
        return std::sqrt(std::abs(t.determinant()));
    };
    // A graphics view is the parent widget of its own viewport.
    const QGraphicsView *view =
        viewport ? qobject_cast<const QGraphicsView *>(viewport->parentWidget()) : nullptr;
    if (view) {
        // A view zoomed to 4 shows a quarter of a scene unit per pixel.
        const qreal zoom = scaleOf(view->transform());
        if (zoom > 0 && std::isfinite(zoom))
            return 1 / zoom;
    }
    // Without a usable view the scale is put together from `viewScale` and the parent's scene
    // transform; a zero, infinite or NaN product falls back to 1.
    const qreal units = viewScale * (parent ? scaleOf(parent->sceneTransform()) : 1);
    return units > 0 && std::isfinite(units) ? units : 1;
}

qreal SnapEngine::nearestGridLine(qreal value, qreal origin, qreal spacing)
{
    // With origin 5 and spacing 10, a value of 27 is 2.2 spacings along, rounds to 2 and gives 25.
    // A spacing of zero would yield NaN, which AxisSnap::offer() rejects.
    return origin + std::round((value - origin) / spacing) * spacing;
}

bool SnapEngine::isExcluded(const QGraphicsItem *item, const QGraphicsItem *const roots[2])
{
    // Descendants of a root are excluded with it; a null root is skipped.
    for (int i = 0; i < 2; ++i) {
        if (roots[i] && (item == roots[i] || roots[i]->isAncestorOf(item)))
            return true;
    }
    // Our own guides are no target, nor would they be anywhere but along the frame.
    return GuideOverlay::isGuide(item) || SnapSettings::isItemIgnored(item);
}

void SnapEngine::fill(Cache *cache, const QGraphicsScene *scene, const Query &query,
                      const QRectF &area) const
{
    // linesAround() compares these fields to decide whether the lines can be reused. It does not
    // look at the items again, so an item that moves later keeps its old lines until the next
    // fill.
    cache->m_scene = scene;
    cache->m_area = area;
    cache->m_unitsPerPixel = query.unitsPerPixel;
    cache->m_excluded[0] = query.excluded[0];
    cache->m_excluded[1] = query.excluded[1];
    cache->m_xs.clear();
    cache->m_ys.clear();
    // No order is needed, and Qt's index skips sorting the result for an order of -1.
    const QList<QGraphicsItem *> candidates =
        scene->items(area, Qt::IntersectsItemBoundingRect, Qt::SortOrder(-1));
    cache->m_xs.reserve(candidates.size() * 3);
    cache->m_ys.reserve(candidates.size() * 3);
    for (const QGraphicsItem *item : candidates) {
        if (!item->isVisible() || isExcluded(item, query.excluded))
            continue;
        const QRectF r = item->sceneBoundingRect();
        // A NaN among the lines would break the ordering that std::sort() relies on.
        if (!FiniteGeometry::isFinite(r))
            continue;
        // An item from 10 to 50 gives lines at 10, 30 and 50. Each line carries the whole
        // rectangle, from which snap() later takes the length of the guide.
        for (qreal x : {r.left(), (r.left() + r.right()) * 0.5, r.right()})
            cache->m_xs.append({x, r});
        for (qreal y : {r.top(), (r.top() + r.bottom()) * 0.5, r.bottom()})
            cache->m_ys.append({y, r});
    }
    // The binary search in snap() needs the lines in order.
    std::sort(cache->m_xs.begin(), cache->m_xs.end());
    std::sort(cache->m_ys.begin(), cache->m_ys.end());
}

const SnapEngine::Cache &SnapEngine::linesAround(const QGraphicsScene *scene, const Query &query,
                                                 const QRectF &area, Cache *cache,
                                                 Cache *local) const
{
    // Without a cache the lines go into `local`. The result refers to one of the two, so `local`
    // has to outlive its use.
    Cache *lines = cache ? cache : local;
    // Read with as much again around it, so that the next steps of a drag find their lines
    // there.
    if (lines->m_scene != scene || lines->m_unitsPerPixel != query.unitsPerPixel
        || lines->m_excluded[0] != query.excluded[0] || lines->m_excluded[1] != query.excluded[1]
        || !lines->m_area.contains(area)) {
        // What the area has beyond the frame, both sides together. For a frame 100 wide with 30
        // around it the area is 160 and the filled width 220, so the frame can move 30 either way
        // before the lines are read again.
        const qreal w = area.width() - query.frame.width();
        const qreal h = area.height() - query.frame.height();
        // A local cache serves a single query, so widening its area would only collect lines that
        // go unused.
        fill(lines, scene, query, cache ? area.adjusted(-w / 2, -h / 2, w / 2, h / 2) : area);
    }
    return *lines;
}

SnapEngine::Result SnapEngine::snap(const QGraphicsScene *scene, const Query &query,
                                    Cache *cache) const
{
    Result result;
    // The setting counts pixels and the frame is in scene units: 8 pixels at 0.25 units each give
    // a tolerance of 2.
    const qreal tolerance = m_settings.tolerance() * query.unitsPerPixel;
    if (!m_settings.isActive() || !(tolerance >= 0) || !std::isfinite(tolerance))
        return result;
    const QRectF &frame = query.frame;
    qreal xValues[3];
    qreal yValues[3];
    const int nx = featureValues(frame.left(), frame.right(), query.xFeatures, xValues);
    const int ny = featureValues(frame.top(), frame.bottom(), query.yFeatures, yValues);
    // Both axes are decided independently. Grid, scene rectangle and items compete through
    // offer(), each with the distance from a frame line to the target line, so adding the winning
    // offset to the frame puts it on the target.
    AxisSnap x;
    AxisSnap y;
    if (m_settings.isGridEnabled()) {
        const QSizeF spacing = m_settings.gridSpacing();
        const QPointF origin = m_settings.gridOrigin();
        for (int i = 0; i < nx; ++i)
            x.offer(nearestGridLine(xValues[i], origin.x(), spacing.width()) - xValues[i], true,
                    tolerance);
        for (int i = 0; i < ny; ++i)
            y.offer(nearestGridLine(yValues[i], origin.y(), spacing.height()) - yValues[i], true,
                    tolerance);
    }
    // A null rectangle stands for no scene snapping. Its lines would all lie at 0, so the isNull()
    // tests below keep them from being taken for targets.
    const QRectF sceneRect =
        scene && m_settings.isSceneRectSnappingEnabled() ? scene->sceneRect() : QRectF();
    // Both edges and the middle, not points a third of the way: 0 to 90 gives 0, 45 and 90.
    const auto thirds = [](qreal low, qreal high, qreal *values) {
        values[0] = low;
        values[1] = (low + high) * 0.5;
        values[2] = high;
    };
    qreal sceneXs[3];
    qreal sceneYs[3];
    thirds(sceneRect.left(), sceneRect.right(), sceneXs);
    thirds(sceneRect.top(), sceneRect.bottom(), sceneYs);
    if (!sceneRect.isNull()) {
        for (int i = 0; i < nx; ++i) {
            // Offered as non-grid, so these lines beat the grid at equal distance; against an item
            // line equally far away they stay, having come first.
            for (qreal line : sceneXs)
                x.offer(line - xValues[i], false, tolerance);
        }
        for (int i = 0; i < ny; ++i) {
            for (qreal line : sceneYs)
                y.offer(line - yValues[i], false, tolerance);
        }
    }
    // Declared at this level because `lines` may point into it until the guides are built.
    Cache local;
    const Cache *lines = nullptr;
    const qreal around = (m_settings.reach() + m_settings.tolerance()) * query.unitsPerPixel;
    // Normalized first, so that a frame of negative width or height grows outwards too.
    const QRectF area = frame.normalized().adjusted(-around, -around, around, around);
    if (scene && m_settings.isItemSnappingEnabled() && (nx > 0 || ny > 0))
        lines = &linesAround(scene, query, area, cache, &local);
    // The lines of the items within reach from `low` to `high`, in order.
    const auto eachLine = [&area](const QVector<Cache::Line> &sorted, qreal low, qreal high,
                                  const auto &visit) {
        // Starts at the first line not below `low` and stops past `high`, so a step of a drag
        // visits a narrow band instead of the whole list.
        auto it = std::lower_bound(sorted.cbegin(), sorted.cend(), Cache::Line{low, QRectF()});
        for (; it != sorted.cend() && it->value <= high; ++it) {
            if (isWithin(it->item, area))
                visit(*it);
        }
    };
    if (lines) {
        // Slightly wider than the tolerance, so that rounding of the band's ends does not lose a
        // line right at the limit; offer() still applies the exact tolerance.
        const qreal reach = tolerance * (1 + 1e-9);
        for (int i = 0; i < nx; ++i) {
            eachLine(lines->m_xs, xValues[i] - reach, xValues[i] + reach,
                     [&](const Cache::Line &line) {
                         x.offer(line.value - xValues[i], false, tolerance);
                     });
        }
        for (int i = 0; i < ny; ++i) {
            eachLine(lines->m_ys, yValues[i] - reach, yValues[i] + reach,
                     [&](const Cache::Line &line) {
                         y.offer(line.value - yValues[i], false, tolerance);
                     });
        }
    }
    result.snappedX = x.snapped;
    result.snappedY = y.snapped;
    // An axis that found no snap contributes 0 and leaves the frame where it was.
    result.offset = QPointF(x.offset, y.offset);
    if (!m_settings.areGuidesVisible())
        return result;

    // Every line the snapped frame now shares with an item or the scene rectangle shows, not
    // only the one it snapped to (a frame as wide as its neighbour aligns both edges at once):
    // one guide per line, spanning the frame and every item on it.
    const QRectF moved = frame.translated(result.offset);
    // `vertical` guides stand at x values and run along y, so their span comes from tops and
    // bottoms; for horizontal ones it is the other way round.
    const auto guides = [&](const qreal *values, int count, const qreal *sceneLines,
                            const QVector<Cache::Line> *sorted, bool vertical) {
        const qreal frameLow = vertical ? moved.top() : moved.left();
        const qreal frameHigh = vertical ? moved.bottom() : moved.right();
        const qreal sceneLow = vertical ? sceneRect.top() : sceneRect.left();
        const qreal sceneHigh = vertical ? sceneRect.bottom() : sceneRect.right();
        qreal shown[3];
        int shownCount = 0;
        for (int i = 0; i < count; ++i) {
            const qreal v = values[i];
            const qreal e = rounding(v);
            // A frame without width has its left, centre and right on one line, which gets a
            // single guide.
            if (std::any_of(shown, shown + shownCount,
                            [v, e](qreal s) { return std::abs(s - v) <= e; }))
                continue;
            qreal low = frameLow;
            qreal high = frameHigh;
            bool found = false;
            if (!sceneRect.isNull()) {
                for (int k = 0; k < 3; ++k) {
                    // Compared with a margin because value plus offset need not reproduce the
                    // line's coordinate to the last bit.
                    if (std::abs(sceneLines[k] - v) <= e) {
                        low = std::min(low, sceneLow);
                        high = std::max(high, sceneHigh);
                        found = true;
                    }
                }
            }
            if (sorted) {
                // The span grows to cover each item on the line: a frame from 0 to 50 and an item
                // from 80 to 120 share a guide from 0 to 120.
                eachLine(*sorted, v - e, v + e, [&](const Cache::Line &line) {
                    low = std::min(low, vertical ? line.item.top() : line.item.left());
                    high = std::max(high, vertical ? line.item.bottom() : line.item.right());
                    found = true;
                });
            }
            // A line that meets the grid alone ends here and gets no guide.
            if (!found)
                continue;
            shown[shownCount++] = v;
            result.guides.append(vertical ? QLineF(v, low, v, high) : QLineF(low, v, high, v));
        }
    };
    // The frame's lines are computed again from its moved position, overwriting values that the
    // search no longer needs.
    if (x.snapped) {
        const int n = featureValues(moved.left(), moved.right(), query.xFeatures, xValues);
        guides(xValues, n, sceneXs, lines ? &lines->m_xs : nullptr, true);
    }
    if (y.snapped) {
        const int n = featureValues(moved.top(), moved.bottom(), query.yFeatures, yValues);
        guides(yValues, n, sceneYs, lines ? &lines->m_ys : nullptr, false);
    }
    return result;
}

} // namespace gvdecor::detail
