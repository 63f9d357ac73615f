// SPDX-License-Identifier: MIT
#include "TargetFrameItem.h"

#include <gvdecor/styling/DrawUtils.h>
#include <gvdecor/styling/StylingObject.h>

namespace {
// Room for the frame's pen and the cross, which are drawn in device pixels.
constexpr qreal Margin = 4;
} // namespace

TargetFrameItem::TargetFrameItem(StylingObject *styling, QGraphicsItem *parent)
    : QGraphicsObject(parent)
    , m_styling(styling)
{
    setAcceptedMouseButtons(Qt::NoButton);
    setAcceptHoverEvents(false);
    // High enough to draw above items left at the default Z value of 0.
    setZValue(2000);
    setVisible(false);
}

void TargetFrameItem::showFrame(const QRectF &rect, const QTransform &toScene)
{
    // Must come before m_rect changes, since boundingRect() is derived from it and the scene has
    // to drop the old area first.
    prepareGeometryChange();
    m_rect = rect;
    // The transform is relative to the parent, so it maps to the scene as intended for a top-level
    // frame left at position (0, 0).
    setTransform(toScene);
    setVisible(true);
    update();
}

QRectF TargetFrameItem::boundingRect() const
{
    return m_rect.adjusted(-Margin, -Margin, Margin, Margin);
}

void TargetFrameItem::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    DrawUtils::paintTargetFrame(painter, m_rect, m_styling, true);
}
