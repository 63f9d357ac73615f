// SPDX-License-Identifier: MIT
#ifndef GVDECOR_DIAGRAM_SHAPEITEM_H
#define GVDECOR_DIAGRAM_SHAPEITEM_H

#include <gvdecor/selection/NoSelectionBox.h>

#include <QGraphicsPolygonItem>
#include <QList>
#include <QString>

class ConnectorItem;

// A flowchart shape with a title. Connectors attached to it are moved whenever its position in
// the scene changes, which Qt reports for the item's own moves and for its ancestors' (a
// selection decoration's drag, rotation or resize). The decoration shows the selection, so the
// shape paints no dashed box of its own.
class ShapeItem : public NoSelectionBox<QGraphicsPolygonItem>
{
public:
    enum Kind { Step, Decision, Data };

    ShapeItem(Kind kind, const QString &title, QGraphicsItem *parent = nullptr);
    ~ShapeItem() override;

    Kind kind() const { return m_kind; }
    QString title() const { return m_title; }
    QList<ConnectorItem *> connectors() const { return m_connectors; }
    // Called by ConnectorItem; the shape never owns its connectors.
    void attach(ConnectorItem *connector);
    void detach(ConnectorItem *connector);

    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option,
               QWidget *widget = nullptr) override;

protected:
    QVariant itemChange(GraphicsItemChange change, const QVariant &value) override;

private:
    Kind m_kind;
    QString m_title;
    QList<ConnectorItem *> m_connectors;
};

#endif
