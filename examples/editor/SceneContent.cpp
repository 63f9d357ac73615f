// SPDX-License-Identifier: MIT
#include "SceneContent.h"

#include "CardItem.h"
#include "EditableTextItem.h"
#include "PolylineItem.h"
#include "StarItem.h"

#include <gvdecor/selection/NoSelectionBox.h>

#include <QFont>
#include <QGraphicsEllipseItem>
#include <QGraphicsPixmapItem>
#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace {

// A small landscape, painted at run time so that the demo ships no image files.
QPixmap landscape(const QSize &size)
{
    // A new pixmap has undefined content; the sky below fills every pixel of it.
    QPixmap pixmap(size);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, size.height());
    sky.setColorAt(0, QColor(0x7c, 0xc4, 0xff));
    sky.setColorAt(1, QColor(0xd9, 0xf0, 0xff));
    p.fillRect(pixmap.rect(), sky);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xff, 0xd2, 0x4a));
    // The position follows the size but the radius does not: at 170 by 115 the disc is centred on
    // (127.5, 34.5) with radius 16.
    p.drawEllipse(QPointF(size.width() * 0.75, size.height() * 0.3), 16, 16);
    const qreal w = size.width();
    const qreal h = size.height();
    QPainterPath far;
    far.moveTo(0, h * 0.7);
    far.lineTo(w * 0.3, h * 0.38);
    far.lineTo(w * 0.55, h * 0.62);
    far.lineTo(w * 0.8, h * 0.45);
    far.lineTo(w, h * 0.65);
    // The two bottom corners close the ridge into an area. The nearer hill is filled later, so it
    // covers the foot of this one.
    far.lineTo(w, h);
    far.lineTo(0, h);
    p.fillPath(far, QColor(0x6d, 0x9b, 0x7a));
    QPainterPath near;
    near.moveTo(0, h * 0.85);
    near.quadTo(w * 0.4, h * 0.6, w, h * 0.82);
    near.lineTo(w, h);
    near.lineTo(0, h);
    p.fillPath(near, QColor(0x3f, 0x7d, 0x4f));
    return pixmap;
}

} // namespace

// Creates each item in its own coordinates, places it with setPos() and gives it to the scene,
// which then owns it; the members are plain pointers. With equal z values, items added later lie
// on top, so the ellipse covers the corner of the rectangle where they overlap.
SceneContent::SceneContent(QGraphicsScene *scene)
{
    rect = new NoSelectionBox<QGraphicsRectItem>(QRectF(0, 0, 130, 85));
    // Without a pen the bounding rectangle is exactly 130 by 85, as an outline would add half its
    // width on each side.
    rect->setPen(Qt::NoPen);
    rect->setBrush(QColor(0x8f, 0xb3, 0xff));
    rect->setPos(-350, -200);
    scene->addItem(rect);

    ellipse = new NoSelectionBox<QGraphicsEllipseItem>(QRectF(0, 0, 120, 85));
    ellipse->setPen(Qt::NoPen);
    ellipse->setBrush(QColor(0xff, 0xc5, 0x6b));
    ellipse->setPos(-260, -135);
    scene->addItem(ellipse);

    star = new StarItem(5, 62, 26);
    star->setBrush(QColor(0x8f, 0xdc, 0x9a));
    star->setPen(QPen(QColor(0x4f, 0xa8, 0x60), 2));
    star->setPos(-20, -125);
    scene->addItem(star);

    text = new EditableTextItem(QStringLiteral("Select, turn, resize"));
    QFont font(QStringLiteral("DejaVu Sans"), 18);
    font.setBold(true);
    text->setFont(font);
    text->setDefaultTextColor(QColor(0x33, 0x3a, 0x4a));
    text->setPos(90, -205);
    scene->addItem(text);

    picture = new NoSelectionBox<QGraphicsPixmapItem>(landscape(QSize(170, 115)));
    picture->setPos(130, -140);
    scene->addItem(picture);

    card = new CardItem(QStringLiteral("Card"), QSizeF(180, 115));
    card->setPos(-330, 50);
    scene->addItem(card);

    // Vertices are relative to the item: with the position set below, the first one, (0, 110),
    // stands at (60, 170) in the scene.
    polyline = new PolylineItem(QPolygonF(QVector<QPointF>{
        QPointF(0, 110), QPointF(60, 20), QPointF(130, 95), QPointF(200, 10), QPointF(260, 80)}));
    polyline->setPos(60, 60);
    scene->addItem(polyline);
}

QList<QGraphicsItem *> SceneContent::items() const
{
    // A fixed list in order of creation: items inserted later are not in it, and the pointers are
    // good only while the scene's items live.
    return {rect, ellipse, star, text, picture, card, polyline};
}
