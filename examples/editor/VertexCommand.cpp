// SPDX-License-Identifier: MIT
#include "VertexCommand.h"

#include "PolylineItem.h"

#include <QGraphicsScene>

VertexCommand::VertexCommand(PolylineItem *polyline, const QPolygonF &before,
                             const QPolygonF &after)
    : QUndoCommand(QObject::tr("Move vertex"))
    , m_polyline(polyline)
    , m_before(before)
    , m_after(after)
{
}

void VertexCommand::undo()
{
    apply(m_before);
}

void VertexCommand::redo()
{
    apply(m_after);
}

void VertexCommand::apply(const QPolygonF &vertices)
{
    if (!m_polyline)
        return;
    m_polyline->setVertices(vertices);
    // As the decorator's own commands do: the user sees what was undone, selected.
    if (QGraphicsScene *scene = m_polyline->scene()) {
        scene->clearSelection();
        m_polyline->setSelected(true);
    }
}
