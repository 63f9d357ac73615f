// SPDX-License-Identifier: MIT
#include "ItemOutline_p.h"

#include <QGraphicsEllipseItem>
#include <QGraphicsPolygonItem>
#include <QGraphicsRectItem>
#include <QPen>
#include <QTransform>

#include <algorithm>

namespace gvdecor::detail {

namespace {

// The pen's share of a rect or ellipse item's bounding rectangle, on each side.
qreal penMargin(const QAbstractGraphicsShapeItem *item)
{
    // The style is tested first because a pen set to Qt::NoPen still keeps its width.
    return item->pen().style() == Qt::NoPen ? 0 : item->pen().widthF() / 2;
}

// The top-left corner stays put and the margins, both sides together, come off the size. Margins
// wider than the bounds give an extent of 0, never a negative one.
QRectF within(const QRectF &rect, const QSizeF &bounds, const QSizeF &margins)
{
    return QRectF(rect.topLeft(), QSizeF(std::max(qreal(0), bounds.width() - margins.width()),
                                         std::max(qreal(0), bounds.height() - margins.height())));
}

void fitPolygon(QGraphicsPolygonItem *item, const QSizeF &bounds)
{
    // The pen's joins reach past half its width at sharp corners, and by how much changes with
    // the corners' angles: a second fit takes what the first left.
    for (int pass = 0; pass < 2; ++pass) {
        const QPolygonF points = item->polygon();
        const QRectF old = points.boundingRect();
        // A polygon without width or height would divide by zero in the scale below, so it is left
        // as it is. This also ends the second pass if the first one collapsed the polygon.
        if (old.width() <= 0 || old.height() <= 0)
            return;
        // The margins are measured again in each pass, as whatever the item's bounding rectangle
        // has beyond its points.
        const QRectF wanted = within(old, bounds, item->boundingRect().size() - old.size());
        QTransform fit;
        // QTransform applies the last call first: the points move to the origin, scale, and move
        // back, so the top-left corner holds. With left 10 and a width going from 20 to 40, x = 30
        // becomes 20, then 40, then 50.
        fit.translate(old.left(), old.top());
        fit.scale(wanted.width() / old.width(), wanted.height() / old.height());
        fit.translate(-old.left(), -old.top());
        item->setPolygon(fit.map(points));
    }
}

} // namespace

// The same three types are handled in of(), restore() and resize(); a new one has to be added to
// all four. A subclass that returns its own type() has no outline here.
bool ItemOutline::hasOutline(const QGraphicsItem *item)
{
    switch (item->type()) {
    case QGraphicsRectItem::Type:
    case QGraphicsEllipseItem::Type:
    case QGraphicsPolygonItem::Type:
        return true;
    default:
        return false;
    }
}

QVariant ItemOutline::of(const QGraphicsItem *item)
{
    switch (item->type()) {
    case QGraphicsRectItem::Type:
        return static_cast<const QGraphicsRectItem *>(item)->rect();
    case QGraphicsEllipseItem::Type:
        return static_cast<const QGraphicsEllipseItem *>(item)->rect();
    case QGraphicsPolygonItem::Type:
        return QVariant::fromValue(static_cast<const QGraphicsPolygonItem *>(item)->polygon());
    default:
        return QVariant();
    }
}

void ItemOutline::restore(QGraphicsItem *item, const QVariant &outline)
{
    // An invalid outline means that none was recorded, and an equal one needs no setter call.
    // Otherwise the value must come from of() on an item of the same type, since a polygon read
    // with toRectF() gives an empty rectangle.
    if (!outline.isValid() || of(item) == outline)
        return;
    switch (item->type()) {
    case QGraphicsRectItem::Type:
        static_cast<QGraphicsRectItem *>(item)->setRect(outline.toRectF());
        break;
    case QGraphicsEllipseItem::Type:
        static_cast<QGraphicsEllipseItem *>(item)->setRect(outline.toRectF());
        break;
    case QGraphicsPolygonItem::Type:
        static_cast<QGraphicsPolygonItem *>(item)->setPolygon(outline.value<QPolygonF>());
        break;
    default:
        break;
    }
}

// Here `bounds` is the wanted size of the whole bounding rectangle, pen included, in the item's
// own coordinates. True means that the type is handled, even when a flat polygon was left
// unchanged.
bool ItemOutline::resize(QGraphicsItem *item, const QSizeF &bounds)
{
    switch (item->type()) {
    case QGraphicsRectItem::Type: {
        auto *rect = static_cast<QGraphicsRectItem *>(item);
        // The pen reaches out on both sides: a width of 4 gives a margin of 2 and m = 4, so bounds
        // of 100 by 50 leave a rect of 96 by 46.
        const qreal m = 2 * penMargin(rect);
        rect->setRect(within(rect->rect(), bounds, QSizeF(m, m)));
        return true;
    }
    case QGraphicsEllipseItem::Type: {
        auto *ellipse = static_cast<QGraphicsEllipseItem *>(item);
        const qreal m = 2 * penMargin(ellipse);
        ellipse->setRect(within(ellipse->rect(), bounds, QSizeF(m, m)));
        return true;
    }
    case QGraphicsPolygonItem::Type:
        fitPolygon(static_cast<QGraphicsPolygonItem *>(item), bounds);
        return true;
    default:
        return false;
    }
}

} // namespace gvdecor::detail
