// SPDX-License-Identifier: MIT
#include "GuideOverlay_p.h"

#include "GuideItem_p.h"

#include <QGraphicsScene>

namespace gvdecor::detail {

GuideOverlay::~GuideOverlay()
{
    hide();
}

void GuideOverlay::show(QGraphicsScene *scene, const QVector<QLineF> &lines, StylingObject *styling,
                        qreal unitsPerPixel)
{
    if (!scene) {
        hide();
        return;
    }
    // Kept, empty, until the gesture ends: a drag moves in and out of snaps at every few steps.
    if (lines.isEmpty() && !m_item)
        return;
    if (m_item && m_item->scene() != scene)
        hide();
    auto *item = static_cast<GuideItem *>(m_item.data());
    if (!item) {
        item = new GuideItem;
        scene->addItem(item);
        m_item = item;
    }
    // A cosmetic pen of a few pixels, at any zoom.
    item->setLines(lines, styling, 4 * unitsPerPixel);
}

void GuideOverlay::clear()
{
    if (auto *item = static_cast<GuideItem *>(m_item.data()))
        item->setLines({}, nullptr, 0);
}

void GuideOverlay::hide()
{
    delete m_item.data();
}

bool GuideOverlay::isShown() const
{
    return m_item && !static_cast<const GuideItem *>(m_item.data())->lines().isEmpty();
}

QVector<QLineF> GuideOverlay::lines() const
{
    if (const auto *item = static_cast<const GuideItem *>(m_item.data()))
        return item->lines();
    return {};
}

bool GuideOverlay::isGuide(const QGraphicsItem *item)
{
    return item->type() == GuideItem::Type && dynamic_cast<const GuideItem *>(item);
}

} // namespace gvdecor::detail
