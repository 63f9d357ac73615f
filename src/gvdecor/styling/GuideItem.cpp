// SPDX-License-Identifier: MIT
#include "GuideItem_p.h"

#include <gvdecor/styling/StylingObject.h>

#include <QPainter>
#include <QPainterPath>

#include <limits>

namespace gvdecor::detail {

GuideItem::GuideItem()
{
    setAcceptedMouseButtons(Qt::NoButton);
    setAcceptHoverEvents(false);
    setFlag(ItemIsSelectable, false);
    setFlag(ItemIsFocusable, false);
    // Above every item of the scene, handles included.
    setZValue(std::numeric_limits<qreal>::max());
}

GuideItem::~GuideItem() = default;

int GuideItem::type() const
{
    return Type;
}

void GuideItem::setLines(const QVector<QLineF> &lines, StylingObject *styling, qreal margin)
{
    if (lines == m_lines && styling == m_styling)
        return;
    QRectF shown;
    for (const QLineF &line : lines)
        shown |=
            QRectF(line.p1(), line.p2()).normalized().adjusted(-margin, -margin, margin, margin);
    // The bounds only grow while the overlay lives: a changed bounding rectangle costs an
    // update of the scene's index, where a repaint of the lines' own area does not.
    if (!m_bounds.contains(shown)) {
        prepareGeometryChange();
        m_bounds |= shown;
    } else {
        update(m_shown | shown);
    }
    m_shown = shown;
    m_lines = lines;
    m_styling = styling;
}

QVector<QLineF> GuideItem::lines() const
{
    return m_lines;
}

QRectF GuideItem::boundingRect() const
{
    return m_bounds;
}

QPainterPath GuideItem::shape() const
{
    // Presses and hover go to what lies below.
    return QPainterPath();
}

void GuideItem::paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget)
{
    Q_UNUSED(option)
    Q_UNUSED(widget)
    if (!m_styling)
        return;
    painter->setPen(m_styling->pen(StylingObject::GuideRole, false));
    painter->setBrush(Qt::NoBrush);
    painter->drawLines(m_lines);
}

} // namespace gvdecor::detail
