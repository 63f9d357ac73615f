// SPDX-License-Identifier: MIT
#include "DiagramDocument.h"

#include "ConnectorItem.h"
#include "DeleteCommand.h"
#include "ItemPose.h"
#include "LabelItem.h"
#include "ShapeItem.h"

#include <gvdecor/selection/SelectionDecorator.h>

#include <QDataStream>
#include <QIODevice>
#include <QPolygonF>

#include <utility>

namespace {

// Leads the data and must match exactly in decodeItems(), so a change to the record layout needs a
// new number here.
constexpr quint32 FormatVersion = 2;
// The byte in front of each record; LabelTag is 2 and ConnectorTag 3. The values are part of the
// clipboard format.
enum Tag : quint8 { ShapeTag = 1, LabelTag, ConnectorTag };

} // namespace

DiagramDocument::DiagramDocument(QGraphicsScene *scene, SelectionDecorator *decorator)
    : m_scene(scene)
    , m_decorator(decorator)
{
}

void DiagramDocument::setDecorator(SelectionDecorator *decorator)
{
    m_decorator = decorator;
}

QString DiagramDocument::mimeType()
{
    return QStringLiteral("application/x-gvdecor-diagram-items");
}

QByteArray DiagramDocument::encodeItems(const QList<QGraphicsItem *> &items) const
{
    QByteArray data;
    QDataStream out(&data, QIODevice::WriteOnly);
    out << FormatVersion;
    // A shape's place in this list is its number in the connector records. Labels are not counted:
    // for shape, label, shape the second shape is number 1. decodeItems() builds the same
    // numbering.
    QList<const ShapeItem *> shapes;
    for (const QGraphicsItem *item : items) {
        if (const auto *shape = dynamic_cast<const ShapeItem *>(item)) {
            // The outline too: a shape resized by its handles has a polygon of its own size.
            out << quint8(ShapeTag) << ItemPose::of(shape) << qint32(shape->kind())
                << shape->title() << shape->polygon();
            shapes.append(shape);
        } else if (const auto *label = dynamic_cast<const LabelItem *>(item)) {
            out << quint8(LabelTag) << ItemPose::of(label) << label->toPlainText();
        }
    }
    // A connector goes along when both its shapes do.
    for (const ShapeItem *shape : std::as_const(shapes)) {
        // Connectors follow all the shapes, because the reader can only join shapes it has already
        // made.
        for (const ConnectorItem *connector : shape->connectors()) {
            const int from = shapes.indexOf(connector->from());
            const int to = shapes.indexOf(connector->to());
            // A connector may be listed by both its shapes; writing it from its start shape alone
            // keeps it to one record.
            if (connector->from() == shape && from >= 0 && to >= 0)
                out << quint8(ConnectorTag) << qint32(from) << qint32(to);
        }
    }
    return data;
}

QList<QGraphicsItem *> DiagramDocument::decodeItems(const QByteArray &data,
                                                    QList<QGraphicsItem *> *companions) const
{
    QList<QGraphicsItem *> items;
    QList<ShapeItem *> shapes;
    QList<QGraphicsItem *> connectors;
    QDataStream in(data);
    quint32 version = 0;
    in >> version;
    // Data too short for a version leaves 0 here and is refused as well.
    if (version != FormatVersion) {
        qWarning("DiagramDocument::decodeItems: clipboard format %u is not %u", version,
                 FormatVersion);
        return items;
    }
    // One bad record makes the whole paste fail; there is no partial result.
    bool ok = true;
    while (ok && !in.atEnd()) {
        quint8 tag = 0;
        in >> tag;
        ItemPose pose;
        if (tag == ShapeTag) {
            qint32 kind = 0;
            QString title;
            QPolygonF outline;
            in >> pose >> kind >> title >> outline;
            // Checked before the cast, so that no shape is made with a kind outside the enum's
            // range.
            ok = kind >= ShapeItem::Step && kind <= ShapeItem::Data;
            if (ok) {
                auto *shape = new ShapeItem(ShapeItem::Kind(kind), title);
                shape->setPolygon(outline);
                pose.applyTo(shape);
                shapes.append(shape);
                items.append(shape);
            }
        } else if (tag == LabelTag) {
            QString text;
            in >> pose >> text;
            auto *label = new LabelItem(text);
            pose.applyTo(label);
            items.append(label);
        } else if (tag == ConnectorTag) {
            qint32 from = -1;
            qint32 to = -1;
            in >> from >> to;
            // The numbers come from the data and index the list below, so both are checked first.
            ok = from >= 0 && from < shapes.size() && to >= 0 && to < shapes.size();
            if (ok)
                connectors.append(new ConnectorItem(shapes.at(from), shapes.at(to)));
        } else {
            // Records carry no length, so an unknown one cannot be skipped.
            ok = false;
        }
        // A record cut short may already have made its item; that item is in a list by now and is
        // deleted with the rest.
        ok = ok && in.status() == QDataStream::Ok;
    }
    if (!ok) {
        qWarning("DiagramDocument::decodeItems: unreadable clipboard data");
        // Connectors go first, while the shapes that their destructors call are still alive.
        qDeleteAll(connectors);
        qDeleteAll(items);
        return {};
    }
    // The connectors pass to the caller if it asked for them. Otherwise they are deleted here,
    // which also detaches them from the returned shapes.
    if (companions)
        *companions += connectors;
    else
        qDeleteAll(connectors);
    return items;
}

QUndoCommand *DiagramDocument::deleteCommand(const QList<QGraphicsItem *> &items)
{
    return new DeleteCommand(m_scene, m_decorator, items);
}

void DiagramDocument::prepareItem(QGraphicsItem *)
{
    // Shapes and labels come with their flags; nothing else to set.
}
