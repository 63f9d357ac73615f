// SPDX-License-Identifier: MIT
#ifndef GVDECOR_EDITOR_VERTEXCOMMAND_H
#define GVDECOR_EDITOR_VERTEXCOMMAND_H

#include <QPointer>
#include <QPolygonF>
#include <QUndoCommand>

class PolylineItem;

// A vertex drag on a polyline: its vertices before and after. Undo and redo select the
// polyline again. The first redo(), from QUndoStack::push, finds the drag already done.
class VertexCommand : public QUndoCommand
{
public:
    VertexCommand(PolylineItem *polyline, const QPolygonF &before, const QPolygonF &after);

    void undo() override;
    void redo() override;

private:
    void apply(const QPolygonF &vertices);

    QPointer<PolylineItem> m_polyline;
    QPolygonF m_before;
    QPolygonF m_after;
};

#endif
