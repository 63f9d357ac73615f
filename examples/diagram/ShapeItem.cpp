// SPDX-License-Identifier: MIT
#include "ShapeItem.h"

#include "ConnectorItem.h"

#include <QPainter>

#include <utility>

namespace {

// Draws a flowchart shape as a polygon chosen by its kind, with a matching fill and a centred
// title, and keeps the attached connectors in step with it. The outlines are centred on the
// origin, so an item's position is its middle. Connectors register through attach() and detach();
// itemChange() then updates them on each move, and the destructor tells those still listed to
// forget the shape.
QPolygonF outline(ShapeItem::Kind kind)
{
    constexpr qreal W = 130;
    constexpr qreal H = 70;
    switch (kind) {
    case ShapeItem::Decision:
        // The diamond is larger than the 130 by 70 box: its corners lie 78 to each side and 49 up
        // and down, so it measures 156 by 98.
        return QPolygonF({{0, -H * 0.7}, {W * 0.6, 0}, {0, H * 0.7}, {-W * 0.6, 0}});
    case ShapeItem::Data:
        // Top edge shifted 18 right and bottom edge 18 left: x runs from -47 to 83 above and from
        // -83 to 47 below.
        return QPolygonF({{-W / 2 + 18, -H / 2},
                          {W / 2 + 18, -H / 2},
                          {W / 2 - 18, H / 2},
                          {-W / 2 - 18, H / 2}});
    case ShapeItem::Step:
    default:
        return QPolygonF(QRectF(-W / 2, -H / 2, W, H));
    }
}

QColor fill(ShapeItem::Kind kind)
{
    switch (kind) {
    case ShapeItem::Decision:
        return QColor(0xff, 0xd5, 0x80);
    case ShapeItem::Data:
        return QColor(0xa8, 0xe0, 0xb4);
    case ShapeItem::Step:
    default:
        return QColor(0xa9, 0xc8, 0xff);
    }
}

} // namespace

ShapeItem::ShapeItem(Kind kind, const QString &title, QGraphicsItem *parent)
    : NoSelectionBox<QGraphicsPolygonItem>(parent)
    , m_kind(kind)
    , m_title(title)
{
    setPolygon(outline(kind));
    setBrush(fill(kind));
    setPen(QPen(QColor(0x3a, 0x44, 0x58), 1.5));
    // Without ItemSendsScenePositionChanges Qt would not report scene position changes to
    // itemChange(), and connectors would stay behind.
    setFlags(ItemIsMovable | ItemIsSelectable | ItemSendsScenePositionChanges);
}

ShapeItem::~ShapeItem()
{
    // Whichever goes first, scene teardown or an undo command, no connector keeps a dead end.
    for (ConnectorItem *connector : std::as_const(m_connectors))
        connector->forget(this);
}

void ShapeItem::attach(ConnectorItem *connector)
{
    // A connector is listed once however often it attaches, so one move updates it once.
    if (!m_connectors.contains(connector))
        m_connectors.append(connector);
}

void ShapeItem::detach(ConnectorItem *connector)
{
    m_connectors.removeAll(connector);
}

void ShapeItem::paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget)
{
    painter->setRenderHint(QPainter::Antialiasing);
    NoSelectionBox<QGraphicsPolygonItem>::paint(painter, option, widget);
    painter->setPen(QColor(0x1f, 0x25, 0x33));
    painter->drawText(boundingRect(), Qt::AlignCenter, m_title);
}

QVariant ShapeItem::itemChange(GraphicsItemChange change, const QVariant &value)
{
    // Also on entering a scene: a pasted shape was placed before it had one.
    if (change == ItemScenePositionHasChanged || change == ItemSceneHasChanged) {
        for (ConnectorItem *connector : std::as_const(m_connectors))
            connector->updatePosition();
    }
    return NoSelectionBox<QGraphicsPolygonItem>::itemChange(change, value);
}
