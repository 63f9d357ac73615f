// SPDX-License-Identifier: MIT
#include "EditorDocument.h"

#include "CardItem.h"
#include "DeleteCommand.h"
#include "EditableTextItem.h"
#include "ItemPose.h"
#include "PolylineItem.h"
#include "StarItem.h"

#include <gvdecor/selection/NoSelectionBox.h>
#include <gvdecor/selection/SelectionDecorator.h>
#include <gvdecor/tools/ScaleTool.h>

#include <QDataStream>
#include <QFont>
#include <QGraphicsEllipseItem>
#include <QGraphicsPixmapItem>
#include <QGraphicsRectItem>
#include <QIODevice>
#include <QPen>

#include <memory>

namespace {

// The smallest an item may be resized to, in scene units.
const QSizeF MinimumItemSize(12, 12);
// Written ahead of the items and compared by decodeItems(). A change to the layout of any entry
// needs a new number, or old data would be misread.
constexpr quint32 FormatVersion = 1;

// These values are stored in the encoded data, so existing ones must keep their numbers and a new
// kind goes at the end, after PolylineTag with 7. Zero is no tag, so an entry whose tag could not
// be read matches no kind.
enum Tag : quint8 { RectTag = 1, EllipseTag, StarTag, TextTag, PictureTag, CardTag, PolylineTag };

// The look of newly created text only; decoded text brings its own font.
QFont textFont()
{
    QFont font(QStringLiteral("DejaVu Sans"), 18);
    font.setBold(true);
    return font;
}

// Pen first, then brush: readShape() takes them back in the same order.
template<class Shape>
void writeShape(QDataStream &out, const Shape *shape)
{
    out << shape->pen() << shape->brush();
}

// Does not look at the stream's status. After a failed read the item still gets a pen and brush,
// and decodeItems() discards it.
template<class Shape>
void readShape(QDataStream &in, Shape *shape)
{
    QPen pen;
    QBrush brush;
    in >> pen >> brush;
    shape->setPen(pen);
    shape->setBrush(brush);
}

// Null for an item of a kind this editor does not make.
QGraphicsItem *readItem(QDataStream &in, quint8 tag)
{
    switch (tag) {
    case RectTag: {
        QRectF rect;
        in >> rect;
        auto *item = new NoSelectionBox<QGraphicsRectItem>(rect);
        readShape(in, item);
        return item;
    }
    case EllipseTag: {
        QRectF rect;
        in >> rect;
        auto *item = new NoSelectionBox<QGraphicsEllipseItem>(rect);
        readShape(in, item);
        return item;
    }
    case StarTag: {
        QPolygonF polygon;
        in >> polygon;
        // The constructor's numbers do not matter here, since the stored polygon replaces the
        // outline at once.
        auto *item = new StarItem(5, 1, 1);
        item->setPolygon(polygon);
        readShape(in, item);
        return item;
    }
    case TextTag: {
        QString text;
        QFont font;
        QColor color;
        in >> text >> font >> color;
        auto *item = new EditableTextItem(text);
        item->setFont(font);
        item->setDefaultTextColor(color);
        return item;
    }
    case PictureTag: {
        QPixmap pixmap;
        in >> pixmap;
        return new NoSelectionBox<QGraphicsPixmapItem>(pixmap);
    }
    case CardTag: {
        QString title;
        QSizeF size;
        in >> title >> size;
        return new CardItem(title, size);
    }
    case PolylineTag: {
        QPolygonF vertices;
        in >> vertices;
        return new PolylineItem(vertices);
    }
    default:
        // Entries carry no length, so an unknown one cannot be skipped; null makes decodeItems()
        // give up.
        return nullptr;
    }
}

} // namespace

EditorDocument::EditorDocument(QGraphicsScene *scene, SelectionDecorator *decorator)
    : m_scene(scene)
    , m_decorator(decorator)
{
}

QString EditorDocument::mimeType()
{
    return QStringLiteral("application/x-gvdecor-editor-items");
}

// The caller owns the result until it is added to a scene. A value outside the enum gives a text
// item.
QGraphicsItem *EditorDocument::create(Shape shape)
{
    switch (shape) {
    case Rectangle: {
        auto *item = new NoSelectionBox<QGraphicsRectItem>(QRectF(0, 0, 120, 80));
        item->setPen(Qt::NoPen);
        item->setBrush(QColor(0x8f, 0xb3, 0xff));
        return item;
    }
    case Ellipse: {
        auto *item = new NoSelectionBox<QGraphicsEllipseItem>(QRectF(0, 0, 110, 80));
        item->setPen(Qt::NoPen);
        item->setBrush(QColor(0xff, 0xc5, 0x6b));
        return item;
    }
    case Star: {
        auto *item = new StarItem(5, 50, 21);
        item->setBrush(QColor(0x8f, 0xdc, 0x9a));
        item->setPen(QPen(QColor(0x4f, 0xa8, 0x60), 2));
        return item;
    }
    case Text:
    default: {
        auto *item = new EditableTextItem(QObject::tr("Text"));
        item->setFont(textFont());
        item->setDefaultTextColor(QColor(0x33, 0x3a, 0x4a));
        return item;
    }
    }
}

// Layout: the version, then for each item a one-byte tag, its pose and the fields of its kind, in
// the order readItem() expects. There is no item count.
QByteArray EditorDocument::encodeItems(const QList<QGraphicsItem *> &items) const
{
    QByteArray data;
    QDataStream out(&data, QIODevice::WriteOnly);
    out << FormatVersion;
    for (const QGraphicsItem *item : items) {
        // Null for items that are not QObjects, such as plain rectangles. qobject_cast accepts
        // null and returns null, so those fall through to the dynamic_cast tests.
        const QGraphicsObject *object = item->toGraphicsObject();
        const ItemPose pose = ItemPose::of(item);
        if (const auto *card = qobject_cast<const CardItem *>(object)) {
            out << quint8(CardTag) << pose << card->title() << card->size();
        } else if (const auto *line = qobject_cast<const PolylineItem *>(object)) {
            out << quint8(PolylineTag) << pose << line->vertices();
        } else if (const auto *text = qobject_cast<const EditableTextItem *>(object)) {
            out << quint8(TextTag) << pose << text->toPlainText() << text->font()
                << text->defaultTextColor();
        } else if (const auto *star = dynamic_cast<const StarItem *>(item)) {
            out << quint8(StarTag) << pose << star->polygon();
            writeShape(out, star);
        } else if (const auto *rect = dynamic_cast<const QGraphicsRectItem *>(item)) {
            out << quint8(RectTag) << pose << rect->rect();
            writeShape(out, rect);
        } else if (const auto *ellipse = dynamic_cast<const QGraphicsEllipseItem *>(item)) {
            out << quint8(EllipseTag) << pose << ellipse->rect();
            writeShape(out, ellipse);
        } else if (const auto *picture = dynamic_cast<const QGraphicsPixmapItem *>(item)) {
            // An item of any other kind writes nothing at all, not even a tag, so the entries
            // after it stay readable.
            out << quint8(PictureTag) << pose << picture->pixmap();
        }
    }
    return data;
}

// All or nothing: one bad entry yields an empty list. The returned items are in no scene and
// belong to the caller.
QList<QGraphicsItem *> EditorDocument::decodeItems(const QByteArray &data,
                                                   QList<QGraphicsItem *> *) const
{
    QList<QGraphicsItem *> items;
    QDataStream in(data);
    // Empty data leaves this at 0, which differs from FormatVersion, so it ends in the warning and
    // an empty list.
    quint32 version = 0;
    in >> version;
    if (version != FormatVersion) {
        qWarning("EditorDocument::decodeItems: clipboard format %u is not %u", version,
                 FormatVersion);
        return items;
    }
    while (!in.atEnd()) {
        quint8 tag = 0;
        ItemPose pose;
        in >> tag >> pose;
        // Holds the item until its entry has proved good, so the early return below deletes a
        // half-read one.
        std::unique_ptr<QGraphicsItem> item(readItem(in, tag));
        // QDataStream keeps its first error, so this one test covers the tag, the pose and all
        // fields of the entry.
        if (!item || in.status() != QDataStream::Ok) {
            qWarning("EditorDocument::decodeItems: unreadable entry (kind %d)", int(tag));
            // The items decoded so far have no other owner yet.
            qDeleteAll(items);
            return {};
        }
        pose.applyTo(item.get());
        items.append(item.release());
    }
    return items;
}

QUndoCommand *EditorDocument::deleteCommand(const QList<QGraphicsItem *> &items)
{
    return new DeleteCommand(m_scene, m_decorator, items);
}

void EditorDocument::prepareItem(QGraphicsItem *item)
{
    // No resize leaves an item too small to grab again.
    ScaleTool::setItemMinimumSize(item, MinimumItemSize);
}
