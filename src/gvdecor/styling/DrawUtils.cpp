// SPDX-License-Identifier: MIT
#include <gvdecor/styling/DrawUtils.h>

#include <gvdecor/styling/StylingObject.h>

#include <QLineF>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QtGlobal>

#include <algorithm>
#include <cmath>

namespace {

bool runsAlongAnAxis(const QPointF &a, const QPointF &b)
{
    const qreal tolerance = 1e-9
        * std::max({qreal(1), std::abs(a.x()), std::abs(a.y()), std::abs(b.x()), std::abs(b.y())});
    return std::abs(a.x() - b.x()) <= tolerance || std::abs(a.y() - b.y()) <= tolerance;
}

// Where a line of this pen covers whole pixels: on pixel centres for an odd width (a zero width
// draws one pixel), on pixel edges for an even one.
qreal onPixelGrid(qreal v, const QPen &pen)
{
    const int width = std::max(1, qRound(pen.widthF()));
    return width % 2 ? std::floor(v) + 0.5 : std::round(v);
}

// A device outline whose segments all run along the axes, moved onto the pen's pixel grid;
// any other outline is left as it is, as it can never be crisp.
QPolygonF alignedToPixels(const QPolygonF &outline, const QPen &pen)
{
    for (int i = 1; i < outline.size(); ++i) {
        if (!runsAlongAnAxis(outline.at(i - 1), outline.at(i)))
            return outline;
    }
    QPolygonF aligned;
    aligned.reserve(outline.size());
    for (const QPointF &p : outline)
        aligned.append(QPointF(onPixelGrid(p.x(), pen), onPixelGrid(p.y(), pen)));
    return aligned;
}

QPainterPath alignedToPixels(const QPainterPath &path, const QPen &pen)
{
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        if (e.isCurveTo() || (e.isLineTo() && !runsAlongAnAxis(path.elementAt(i - 1), e)))
            return path;
    }
    QPainterPath aligned = path;
    for (int i = 0; i < aligned.elementCount(); ++i) {
        const QPainterPath::Element e = aligned.elementAt(i);
        aligned.setElementPositionAt(i, onPixelGrid(e.x, pen), onPixelGrid(e.y, pen));
    }
    return aligned;
}

// Both strokes of a device-coordinate path, each on its own pixel grid when asked.
void strokeTwice(QPainter *painter, const QPainterPath &device, const QPen &under, const QPen &over,
                 bool pixelAligned)
{
    painter->setPen(under);
    painter->drawPath(pixelAligned ? alignedToPixels(device, under) : device);
    painter->setPen(over);
    painter->drawPath(pixelAligned ? alignedToPixels(device, over) : device);
}

// Draws the rectangle's outline twice in device pixels, inset by half the wider pen so that
// for an axis-aligned transform the whole stroke lies inside the rectangle.
void strokeDeviceRect(QPainter *painter, const QRectF &rect, const QPen &under, const QPen &over,
                      bool pixelAligned)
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
    painter->drawPolygon(pixelAligned ? alignedToPixels(device, under) : device, Qt::OddEvenFill);
    painter->setPen(over);
    painter->drawPolygon(pixelAligned ? alignedToPixels(device, over) : device, Qt::OddEvenFill);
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
    strokeDeviceRect(painter, rect, under, over, styling->isPixelAligned());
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
    strokeTwice(painter, device, under, over, styling->isPixelAligned());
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
    strokeDeviceRect(painter, rect, frame, frame, styling->isPixelAligned());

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
    strokeTwice(painter, cross, crossUnder, crossOver, styling->isPixelAligned());
    painter->restore();
}

} // namespace DrawUtils
