// SPDX-License-Identifier: MIT
#include "CardItem.h"

#include <QPainter>

// Paints a titled card whose whole layout follows from m_size, so setSize() reflows it without any
// scaling.
CardItem::CardItem(const QString &title, const QSizeF &size, QGraphicsItem *parent)
    : QGraphicsObject(parent)
    , m_title(title)
    , m_size(size)
{
}

QRectF CardItem::boundingRect() const
{
    return QRectF(QPointF(0, 0), m_size);
}

void CardItem::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    const QRectF r = boundingRect();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(QPen(QColor(0xd0, 0xd4, 0xdc), 1));
    painter->setBrush(Qt::white);
    // The half-unit inset keeps the 1-wide border inside boundingRect(): at width 100 the line is
    // centred on 0.5 and 99.5.
    painter->drawRoundedRect(r.adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);

    // On a card lower than 28 the header shrinks to the card's height instead of painting outside
    // it.
    const qreal band = qMin<qreal>(28, r.height());
    QPainterPath header;
    header.addRoundedRect(QRectF(r.topLeft(), QSizeF(r.width(), band)), 8, 8);
    painter->fillPath(header, QColor(0x5b, 0x6c, 0xf0));

    painter->setPen(Qt::white);
    QFont font = painter->font();
    font.setBold(true);
    painter->setFont(font);
    painter->drawText(QRectF(r.left() + 10, r.top(), r.width() - 20, band),
                      Qt::AlignVCenter | Qt::AlignLeft, m_title);

    painter->setPen(QColor(0x70, 0x76, 0x80));
    font.setBold(false);
    painter->setFont(font);
    const QString body =
        QStringLiteral("%1 x %2").arg(qRound(m_size.width())).arg(qRound(m_size.height()));
    painter->drawText(r.adjusted(10, band + 6, -10, -6), Qt::AlignTop | Qt::AlignLeft, body);
}

void CardItem::setSize(const QSizeF &size)
{
    // Must run before m_size changes, because the scene still needs the old bounding rectangle to
    // update its index and repaint the area left behind.
    prepareGeometryChange();
    m_size = size;
    update();
    // Sent after the size is stored, so listeners read the new one; it is sent even if the size is
    // the same.
    Q_EMIT geometryChanged();
}
