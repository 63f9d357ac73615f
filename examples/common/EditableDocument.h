// SPDX-License-Identifier: MIT
#ifndef GVDECOR_EXAMPLES_EDITABLEDOCUMENT_H
#define GVDECOR_EXAMPLES_EDITABLEDOCUMENT_H

#include <QByteArray>
#include <QList>

class QGraphicsItem;
class QUndoCommand;

// What an example tells the shared edit commands about its own items: how they go to the
// clipboard and come back, how they are deleted, and what each new item needs.
class EditableDocument
{
public:
    virtual ~EditableDocument() = default;

    // The items, lowest first, in the example's own clipboard format.
    virtual QByteArray encodeItems(const QList<QGraphicsItem *> &items) const = 0;
    // New top-level items, in no scene, lowest first, where the encoded ones showed; an empty
    // list for data it cannot read. `companions` gets items that come and go with them unselected;
    // they follow the items' moves themselves, as connectors do.
    virtual QList<QGraphicsItem *> decodeItems(const QByteArray &data,
                                               QList<QGraphicsItem *> *companions) const = 0;
    // An undo step that deletes the items.
    virtual QUndoCommand *deleteCommand(const QList<QGraphicsItem *> &items) = 0;
    // Called once for every item of the document, before it is first shown.
    virtual void prepareItem(QGraphicsItem *item) = 0;
};

#endif
