// SPDX-License-Identifier: MIT
#include <gvdecor/styling/DrawUtils.h>

#include <gvdecor/styling/StylingObject.h>

#include <QLineF>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QtGlobal>

namespace {

// Draws the rectangle's outline twice in device pixels, inset by half the wider pen so that
// for an axis-aligned transform the whole stroke lies inside the rectangle.
void strokeDeviceRect(QPainter *painter, const QRectF &rect, const QPen &under, const QPen &over)
{
    const QTransform world = painter->transform();
    const QTransform inverse = world.inverted();
    const QSizeF pixel = inverse.mapRect(QRectF(0, 0, 1, 1)).size();
    const qreal width = over.widthF() > under.widthF() ? over.widthF() : under.widthF();
    const qreal dx = pixel.width() * width * 0.5;
    const qreal dy = pixel.height() * width * 0.5;
    const QPolygonF device = world.map(QPolygonF(rect.adjusted(dx, dy, -dx, -dy)));

    painter->save();
    painter->setTransform(inverse, true);
    painter->setPen(under);
    painter->drawPolygon(device, Qt::OddEvenFill);
    painter->setPen(over);
    painter->drawPolygon(device, Qt::OddEvenFill);
    painter->restore();
}

// A missing styling object is the normal "paint nothing"; a missing painter is a caller's bug.
bool canPaint(QPainter *painter, StylingObject *styling, const char *function)
{
    if (!painter) {
        qWarning("DrawUtils::%s: cannot paint without a painter", function);
        return false;
    }
    return styling != nullptr;
}

} // namespace

namespace DrawUtils {

void paintFrame(QPainter *painter, const QRectF &rect, StylingObject *styling, bool alternate)
{
    if (!canPaint(painter, styling, "paintFrame"))
        return;
    const QPen under = styling->pen(StylingObject::FrameUnderRole, alternate);
    const QPen over = styling->pen(StylingObject::FrameOverRole, alternate);
    strokeDeviceRect(painter, rect, under, over);
}

void paintHandle(QPainter *painter, const QRectF &rect, StylingObject *styling, bool alternate)
{
    if (!canPaint(painter, styling, "paintHandle"))
        return;
    const QBrush brush = styling->brush(StylingObject::HandleRole, alternate);
    const QPen pen = styling->pen(StylingObject::HandleRole, alternate);
    painter->save();
    painter->setBrush(brush);
    painter->setPen(pen);
    painter->drawEllipse(rect);
    painter->restore();
}

void paintPath(QPainter *painter, const QPainterPath &path, StylingObject *styling, bool alternate)
{
    if (!canPaint(painter, styling, "paintPath"))
        return;
    const QPen under = styling->pen(StylingObject::FrameUnderRole, alternate);
    const QPen over = styling->pen(StylingObject::FrameOverRole, alternate);
    const QTransform world = painter->transform();
    const QPainterPath device = world.map(path);

    painter->save();
    painter->setTransform(world.inverted(), true);
    painter->setPen(under);
    painter->drawPath(device);
    painter->setPen(over);
    painter->drawPath(device);
    painter->restore();
}

void paintRotationHandle(QPainter *painter, const QRectF &rect, StylingObject *styling,
                         bool alternate)
{
    if (!canPaint(painter, styling, "paintRotationHandle"))
        return;
    const qreal d = styling->handleSize();
    const qreal m = (rect.width() - d) * 0.5;
    const QRectF knob = rect.adjusted(m, 0, -m, (rect.height() - d) * 0.5 * -2.0);

    painter->save();
    painter->setPen(styling->pen(StylingObject::RotationStemRole, alternate));
    const QLineF stem(knob.center(),
                      QPointF(rect.center().x(), rect.center().y() + rect.height() * 0.5));
    painter->drawLines(&stem, 1);
    painter->restore();

    // The knob, over the stem's upper end, is a handle disc.
    paintHandle(painter, knob, styling, alternate);
}

void paintTargetFrame(QPainter *painter, const QRectF &rect, StylingObject *styling, bool alternate)
{
    if (!canPaint(painter, styling, "paintTargetFrame"))
        return;
    const QPen frame = styling->pen(StylingObject::TargetFrameRole, alternate);
    const QPen crossUnder = styling->pen(StylingObject::CrossUnderRole, alternate);
    const QPen crossOver = styling->pen(StylingObject::CrossOverRole, alternate);
    strokeDeviceRect(painter, rect, frame, frame);

    const QTransform world = painter->transform();
    const QPointF c = world.mapRect(rect).center();
    QPainterPath cross;
    int h = styling->crossSize() / 2;
    cross.moveTo(c.x(), c.y() - h);
    h = styling->crossSize() / 2;
    cross.lineTo(c.x(), c.y() + h);
    h = styling->crossSize() / 2;
    cross.moveTo(c.x() - h, c.y());
    h = styling->crossSize() / 2;
    cross.lineTo(c.x() + h, c.y());

    painter->save();
    painter->setTransform(world.inverted(), true);
    painter->setPen(crossUnder);
    painter->drawPath(cross);
    painter->setPen(crossOver);
    painter->drawPath(cross);
    painter->restore();
}

} // namespace DrawUtils
