// SPDX-License-Identifier: MIT
#ifndef GVDECOR_DIAGRAM_DIAGRAMDOCUMENT_H
#define GVDECOR_DIAGRAM_DIAGRAMDOCUMENT_H

#include "EditableDocument.h"

#include <QPointer>

class QGraphicsScene;
class SelectionDecorator;

// The diagram's items as the shared edit commands see them: shapes and labels in the
// diagram's clipboard format (MIME type below), with the connectors between copied shapes, and
// its Delete command, which takes a shape's connectors along.
class DiagramDocument : public EditableDocument
{
public:
    DiagramDocument(QGraphicsScene *scene, SelectionDecorator *decorator);

    static QString mimeType();

    QByteArray encodeItems(const QList<QGraphicsItem *> &items) const override;
    QList<QGraphicsItem *> decodeItems(const QByteArray &data,
                                       QList<QGraphicsItem *> *companions) const override;
    QUndoCommand *deleteCommand(const QList<QGraphicsItem *> &items) override;
    void prepareItem(QGraphicsItem *item) override;

    void setDecorator(SelectionDecorator *decorator);

private:
    QGraphicsScene *m_scene;
    QPointer<SelectionDecorator> m_decorator;
};

#endif
