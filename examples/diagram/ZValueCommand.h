// SPDX-License-Identifier: MIT
#ifndef GVDECOR_DIAGRAM_ZVALUECOMMAND_H
#define GVDECOR_DIAGRAM_ZVALUECOMMAND_H

#include <QPointer>
#include <QUndoCommand>
#include <QVector>

class QGraphicsItem;
class SelectionDecorator;

// Bring to Front and Send to Back: new z values for some items, the old ones on undo. Each
// step selects the items again, with one rebuild of the decorator.
class ZValueCommand : public QUndoCommand
{
public:
    ZValueCommand(const QString &text, SelectionDecorator *decorator,
                  const QList<QGraphicsItem *> &items, const QVector<qreal> &zValues);

    void undo() override;
    void redo() override;

private:
    void selectAgain();

    struct Change
    {
        QGraphicsItem *item;
        qreal before;
        qreal after;
    };
    QPointer<SelectionDecorator> m_decorator;
    QVector<Change> m_changes;
};

#endif
