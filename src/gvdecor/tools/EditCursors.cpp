// SPDX-License-Identifier: MIT
#include "EditCursors_p.h"

#include <gvdecor/transform/TransformHelpers.h>

#include <QGraphicsItem>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <cmath>

namespace gvdecor::detail {

namespace {

// The direction of each section's handle out of an upright frame, in degrees clockwise from
// the positive x axis.
double outwardAngle(Qt::WindowFrameSection section)
{
    switch (section) {
    case Qt::RightSection:
        return 0;
    case Qt::BottomRightSection:
        return 45;
    case Qt::BottomSection:
        return 90;
    case Qt::BottomLeftSection:
        return 135;
    case Qt::LeftSection:
        return 180;
    case Qt::TopLeftSection:
        return 225;
    case Qt::TopSection:
        return 270;
    default:
        return 315;
    }
}

} // namespace

namespace EditCursors {

double screenAngle(const QGraphicsItem *item)
{
    const QGraphicsScene *scene = item->scene();
    const QList<QGraphicsView *> views = scene ? scene->views() : QList<QGraphicsView *>();
    const QTransform t = views.isEmpty()
        ? item->sceneTransform()
        : item->deviceTransform(views.first()->viewportTransform());
    return Tessel::ExtractRotation(t);
}

QCursor resizeCursor(Qt::WindowFrameSection section, double screenAngle)
{
    static const Qt::CursorShape byEighth[] = {Qt::SizeHorCursor, Qt::SizeFDiagCursor,
                                               Qt::SizeVerCursor, Qt::SizeBDiagCursor};
    const double eighths = std::round((outwardAngle(section) + screenAngle) / 45.0);
    if (!std::isfinite(eighths))
        return QCursor(Qt::SizeAllCursor);
    // Opposite directions share a cursor.
    const int index = int(std::fmod(std::fmod(eighths, 4.0) + 4.0, 4.0));
    return QCursor(byEighth[index]);
}

QCursor rotationCursor()
{
    // Three quarters of a circle, ending in an arrowhead, white under black so that it shows
    // on any background.
    QPixmap pixmap(24, 24);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath arrow;
    const QRectF circle(5, 5, 14, 14);
    arrow.arcMoveTo(circle, 90);
    arrow.arcTo(circle, 90, 270);
    const QPointF tip = arrow.currentPosition();
    QPainterPath head;
    // The arc ends going up.
    head.moveTo(tip + QPointF(-4, 4));
    head.lineTo(tip + QPointF(0, -1));
    head.lineTo(tip + QPointF(4, 4));
    for (const auto &pen : {QPen(Qt::white, 4), QPen(Qt::black, 2)}) {
        painter.setPen(pen);
        painter.drawPath(arrow);
        painter.drawPath(head);
    }
    painter.end();
    return QCursor(pixmap, 12, 12);
}

} // namespace EditCursors

} // namespace gvdecor::detail
