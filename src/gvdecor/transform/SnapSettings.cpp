// SPDX-License-Identifier: MIT
#include <gvdecor/transform/SnapSettings.h>

#include "../items/ItemDataKeys_p.h"
#include "FiniteGeometry_p.h"

#include <QGraphicsItem>
#include <QtGlobal>

#include <cmath>

// Holds the snap settings as a plain value: a setter stores one field, its getter reads it back,
// and equality compares them all. Setters of numeric values check their input first, and on a bad
// one they warn and leave the old value in place, so the stored spacing, origin, tolerance and
// reach stay finite. The marks on ignored items are kept apart from this value, in the data of
// each item, so they hold for every settings object and take no part in equality. The assertion
// stops the build if the public key and the reserved one drift apart.
static_assert(SnapSettings::IgnoredKey == gvdecor::detail::ItemDataKeys::SnapIgnored,
              "the public key is the one the library reserves");

SnapSettings::SnapSettings() = default;

void SnapSettings::setItemIgnored(QGraphicsItem *item, bool ignored)
{
    if (!item) {
        qWarning("SnapSettings::setItemIgnored: ignoring a null item");
        return;
    }
    // Kept only while set, so that an item never marked carries nothing.
    if (ignored)
        item->setData(IgnoredKey, true);
    else
        item->setData(IgnoredKey, QVariant());
}

bool SnapSettings::isItemIgnored(const QGraphicsItem *item)
{
    // An item without the mark yields an invalid QVariant, which converts to false, as a null item
    // does.
    return item && item->data(IgnoredKey).toBool();
}

bool SnapSettings::isGridEnabled() const
{
    return m_grid;
}

void SnapSettings::setGridEnabled(bool enabled)
{
    m_grid = enabled;
}

QSizeF SnapSettings::gridSpacing() const
{
    return m_gridSpacing;
}

void SnapSettings::setGridSpacing(const QSizeF &spacing)
{
    // NaN fails every comparison, so the negated form catches it where `<= 0` would let it
    // through. Infinity is greater than zero and needs its own test. One bad extent refuses both:
    // 20 x 0 leaves the old width too.
    if (!(spacing.width() > 0) || !(spacing.height() > 0) || !std::isfinite(spacing.width())
        || !std::isfinite(spacing.height())) {
        qWarning("SnapSettings::setGridSpacing: ignoring %g x %g, the spacing must be finite and "
                 "positive",
                 spacing.width(), spacing.height());
        return;
    }
    m_gridSpacing = spacing;
}

QPointF SnapSettings::gridOrigin() const
{
    return m_gridOrigin;
}

void SnapSettings::setGridOrigin(const QPointF &origin)
{
    if (!gvdecor::detail::FiniteGeometry::isFinite(origin)) {
        qWarning("SnapSettings::setGridOrigin: ignoring (%g, %g), the origin must be finite",
                 origin.x(), origin.y());
        return;
    }
    m_gridOrigin = origin;
}

bool SnapSettings::isItemSnappingEnabled() const
{
    return m_items;
}

void SnapSettings::setItemSnappingEnabled(bool enabled)
{
    m_items = enabled;
}

bool SnapSettings::isSceneRectSnappingEnabled() const
{
    return m_sceneRect;
}

void SnapSettings::setSceneRectSnappingEnabled(bool enabled)
{
    m_sceneRect = enabled;
}

qreal SnapSettings::tolerance() const
{
    return m_tolerance;
}

void SnapSettings::setTolerance(qreal pixels)
{
    // Also refuses NaN, which fails both comparisons. The ends 0 and 1000 are accepted.
    if (!(pixels >= 0 && pixels <= 1000)) {
        qWarning("SnapSettings::setTolerance: ignoring %g, the tolerance must lie between 0 and "
                 "1000 pixels",
                 pixels);
        return;
    }
    m_tolerance = pixels;
}

qreal SnapSettings::reach() const
{
    return m_reach;
}

void SnapSettings::setReach(qreal pixels)
{
    if (!(pixels >= 0 && pixels <= 100000)) {
        qWarning("SnapSettings::setReach: ignoring %g, the reach must lie between 0 and 100000 "
                 "pixels",
                 pixels);
        return;
    }
    m_reach = pixels;
}

Qt::KeyboardModifiers SnapSettings::suspendModifiers() const
{
    return m_suspend;
}

void SnapSettings::setSuspendModifiers(Qt::KeyboardModifiers modifiers)
{
    m_suspend = modifiers;
}

bool SnapSettings::areGuidesVisible() const
{
    return m_guides;
}

void SnapSettings::setGuidesVisible(bool visible)
{
    m_guides = visible;
}

bool SnapSettings::isActive() const
{
    // Only the three targets count: a changed spacing, tolerance or guide setting alone leaves
    // this false.
    return m_grid || m_items || m_sceneRect;
}

bool SnapSettings::operator==(const SnapSettings &other) const
{
    // Qt compares QSizeF and QPointF with a small allowance for rounding, while the tolerance and
    // reach must match exactly. As the setters refuse NaN, a value always equals its own copy.
    return m_gridSpacing == other.m_gridSpacing && m_gridOrigin == other.m_gridOrigin
        && m_tolerance == other.m_tolerance && m_reach == other.m_reach
        && m_suspend == other.m_suspend && m_grid == other.m_grid && m_items == other.m_items
        && m_sceneRect == other.m_sceneRect && m_guides == other.m_guides;
}
