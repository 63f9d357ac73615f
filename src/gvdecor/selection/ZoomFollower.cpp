// SPDX-License-Identifier: MIT
#include <gvdecor/selection/ZoomFollower_p.h>

#include <gvdecor/decoration/GroupDecoration.h>

#include <QGraphicsView>

#include <cmath>

namespace gvdecor::detail {

// Passes a view's zoom on to a decoration: follow() first moves the event filter to the view's
// present viewport, then hands over the inverse zoom if it changed.
ZoomFollower::ZoomFollower(QObject *filter)
    : m_filter(filter)
{
}

void ZoomFollower::setView(QGraphicsView *view)
{
    detach();
    m_view = view;
    // No accepted zoom is 0, so the next follow() applies what it finds.
    m_appliedZoom = 0;
}

QGraphicsView *ZoomFollower::view() const
{
    return m_view;
}

QWidget *ZoomFollower::viewport() const
{
    return m_viewport;
}

void ZoomFollower::follow(GroupDecoration *decoration)
{
    if (m_view && m_view->viewport() != m_viewport.data()) {
        // A host may give the view another viewport at any time.
        detach();
        m_viewport = m_view->viewport();
        m_viewport->installEventFilter(m_filter);
    }
    if (!m_view || !decoration)
        return;
    QTransform t = m_view->transform();
    if (const QGraphicsItem *parent = decoration->parentItem())
        t = parent->sceneTransform() * t;
    // Rotation and mirroring drop out: a view at 2x over a parent at 3x gives determinant 36, zoom
    // 6, view scale 1/6.
    const qreal zoom = std::sqrt(std::abs(t.determinant()));
    if (!std::isfinite(zoom) || zoom <= 0 || zoom == m_appliedZoom)
        return;
    m_appliedZoom = zoom;
    decoration->setViewScale(1 / zoom);
}

// While a view is set, the next follow() installs the filter again.
void ZoomFollower::detach()
{
    if (m_viewport)
        m_viewport->removeEventFilter(m_filter);
    m_viewport = nullptr;
}

} // namespace gvdecor::detail
