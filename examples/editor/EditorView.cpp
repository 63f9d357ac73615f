// SPDX-License-Identifier: MIT
#include "EditorView.h"

#include <QPainter>

#include <cmath>

namespace {
} // namespace

// Paints the backdrop of the canvas: a flat surround, the paper over it, and dots at each multiple
// of GridStep.
EditorView::EditorView(QGraphicsScene *scene, const QRectF &paper, QWidget *parent)
    : CanvasView(scene, parent)
    , m_paper(paper)
{
    setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform
                   | QPainter::TextAntialiasing);
    setDragMode(QGraphicsView::RubberBandDrag);
    setFrameShape(QFrame::NoFrame);
}

void EditorView::drawBackground(QPainter *painter, const QRectF &rect)
{
    painter->fillRect(rect, QColor(0xf3, 0xf4, 0xf7));
    painter->fillRect(m_paper, QColor(0xfb, 0xfb, 0xfd));
    // A pen of width 0 is cosmetic, so the dots keep their size on screen at every zoom.
    painter->setPen(QPen(QColor(0xd5, 0xd9, 0xe2), 0));
    const QRectF area = rect.intersected(m_paper);
    // Rounding down to a multiple of the step keeps partial repaints on one grid: -130 gives -7 *
    // 20 = -140.
    const qreal left = std::floor(area.left() / GridStep) * GridStep;
    const qreal top = std::floor(area.top() / GridStep) * GridStep;
    QVector<QPointF> dots;
    for (qreal x = left; x <= area.right(); x += GridStep) {
        for (qreal y = top; y <= area.bottom(); y += GridStep)
            dots.append(QPointF(x, y));
    }
    painter->drawPoints(dots.constData(), dots.size());
}
