// SPDX-License-Identifier: MIT
#ifndef GVDECOR_EDITOR_EDITORTOOLS_H
#define GVDECOR_EDITOR_EDITORTOOLS_H

#include "PolylineItem.h"
#include "TargetFrameItem.h"

#include <gvdecor/selection/SelectionDecorator.h>

#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QPolygonF>

class QGraphicsScene;
class QUndoStack;
class StylingObject;

// The editor's tools for each selection: the rotation knob, resize handles (a size tool for an
// item that resizes itself) and, for a polyline clicked on its own, a point handle on the
// vertex nearest the click, with the box the vertex may move in. It keeps the toolbar's
// settings, applies them to the live tools and records vertex drags on the undo stack.
class EditorTools : public QObject
{
    Q_OBJECT
public:
    EditorTools(SelectionDecorator *decorator, StylingObject *styling, QUndoStack *undoStack,
                QObject *parent = nullptr);

    SelectionDecorator::ToolFactory factory();

    bool isKeepingAspect() const { return m_keepAspect; }
    bool isCornersOnly() const { return m_cornersOnly; }
    // The polyline whose vertex has a point handle, or null; and that vertex.
    PolylineItem *polyline() const { return m_polyline; }
    int vertex() const { return m_polyline ? m_vertex : -1; }
    TargetFrameItem *vertexFrame() const { return m_vertexFrame; }

public Q_SLOTS:
    void setKeepAspect(bool keep);
    void setCornersOnly(bool cornersOnly);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QList<AbstractTool *> makeTools(const QList<QGraphicsItem *> &items, QObject *owner);
    void applySettings();
    void showVertexFrame();
    void recordVertexEdit();

    QPointer<SelectionDecorator> m_decorator;
    QUndoStack *m_undoStack;
    // Owned by the scene, which may delete it first.
    QPointer<TargetFrameItem> m_vertexFrame;
    QPointF m_lastPress;
    QPointer<PolylineItem> m_polyline;
    int m_vertex = -1;
    QRectF m_vertexBox;
    // The vertices when the running drag of the point handle began.
    QPolygonF m_verticesBefore;
    bool m_dragging = false;
    bool m_keepAspect = false;
    bool m_cornersOnly = false;
};

#endif
