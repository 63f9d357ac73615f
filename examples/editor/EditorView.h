// SPDX-License-Identifier: MIT
#ifndef GVDECOR_EDITOR_EDITORVIEW_H
#define GVDECOR_EDITOR_EDITORVIEW_H

#include "CanvasView.h"

// The canvas: a dotted sheet of paper with rubber-band selection, on the shared canvas's
// scrolling and zoom. The scene may reach past the paper when items are moved off it.
class EditorView : public CanvasView
{
    Q_OBJECT
public:
    // The paper's dots, in scene units from the origin; the decorator snaps to them.
    static constexpr qreal GridStep = 20;

    EditorView(QGraphicsScene *scene, const QRectF &paper, QWidget *parent = nullptr);

    QRectF paper() const { return m_paper; }

protected:
    void drawBackground(QPainter *painter, const QRectF &rect) override;

private:
    QRectF m_paper;
};

#endif
