// SPDX-License-Identifier: MIT
#ifndef GVDECOR_EDITOR_EDITORDOCUMENT_H
#define GVDECOR_EDITOR_EDITORDOCUMENT_H

#include "EditableDocument.h"

#include <QPointer>

class QGraphicsScene;
class SelectionDecorator;

// The editor's items as the shared edit commands see them: its clipboard format (MIME type
// below), its Delete command, and what every new item needs. Also makes the shapes that the
// Insert toolbar adds.
class EditorDocument : public EditableDocument
{
public:
    enum Shape { Rectangle, Ellipse, Star, Text };

    EditorDocument(QGraphicsScene *scene, SelectionDecorator *decorator);

    static QString mimeType();
    // A new item of that kind with the sample drawing's look, at the origin, in no scene.
    static QGraphicsItem *create(Shape shape);

    QByteArray encodeItems(const QList<QGraphicsItem *> &items) const override;
    QList<QGraphicsItem *> decodeItems(const QByteArray &data,
                                       QList<QGraphicsItem *> *companions) const override;
    QUndoCommand *deleteCommand(const QList<QGraphicsItem *> &items) override;
    void prepareItem(QGraphicsItem *item) override;

private:
    QGraphicsScene *m_scene;
    QPointer<SelectionDecorator> m_decorator;
};

#endif
