// SPDX-License-Identifier: MIT
#ifndef GVDECOR_EXAMPLES_ZORDERCOMMAND_H
#define GVDECOR_EXAMPLES_ZORDERCOMMAND_H

#include <QList>
#include <QPointer>
#include <QUndoCommand>
#include <QVector>

class QGraphicsItem;
class SelectionDecorator;

// Bring to Front, Raise, Lower and Send to Back: new z values for some items, the old ones on
// undo. Each step selects the restacked items again, with one rebuild of the decorator.
class ZOrderCommand : public QUndoCommand
{
public:
    ZOrderCommand(const QString &text, SelectionDecorator *decorator,
                  const QList<QGraphicsItem *> &items, const QVector<qreal> &zValues,
                  const QList<QGraphicsItem *> &selection);

    void undo() override;
    void redo() override;

private:
    void apply(bool after);

    struct Change
    {
        QGraphicsItem *item;
        qreal before;
        qreal after;
    };
    QPointer<SelectionDecorator> m_decorator;
    QVector<Change> m_changes;
    QList<QGraphicsItem *> m_selection;
};

#endif
