// SPDX-License-Identifier: MIT
#include "EditorView.h"

#include <QWheelEvent>
#include <QtMath>

namespace {
// Draws the dotted sheet and turns wheel movement and zoom commands into one scale factor. All
// zoom paths end in setZoom, which clamps the factor, stores it, applies it to the view and then
// announces it, so the stored zoom and the view's scale stay in step.
constexpr qreal MinZoom = 0.25;
constexpr qreal MaxZoom = 8.0;
constexpr qreal ZoomStep = 1.25;
constexpr qreal GridStep = 20;
} // namespace

EditorView::EditorView(QGraphicsScene *scene, const QRectF &paper, QWidget *parent)
    : QGraphicsView(scene, parent)
    , m_paper(paper)
{
    setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform
                   | QPainter::TextAntialiasing);
    setDragMode(QGraphicsView::RubberBandDrag);
    // Zooming with the wheel keeps the scene point under the cursor where it is.
    setTransformationAnchor(QGraphicsView::AnchorUnderMouse);
    setFrameShape(QFrame::NoFrame);
    setMouseTracking(true);
    viewport()->setMouseTracking(true);
}

void EditorView::setZoom(qreal zoom)
{
    zoom = qBound(MinZoom, zoom, MaxZoom);
    // A request that clamps to the current zoom, such as zooming in at 8, ends here without a
    // signal.
    if (qFuzzyCompare(zoom, m_zoom))
        return;
    m_zoom = zoom;
    // Replaces the whole transform, so the view's scale is m_zoom itself.
    setTransform(QTransform::fromScale(zoom, zoom));
    Q_EMIT zoomChanged(zoom);
}

void EditorView::zoomIn()
{
    setZoom(m_zoom * ZoomStep);
}

void EditorView::zoomOut()
{
    setZoom(m_zoom / ZoomStep);
}

void EditorView::resetZoom()
{
    setZoom(1.0);
}

void EditorView::wheelEvent(QWheelEvent *event)
{
    const int delta = event->angleDelta().y();
    // Purely horizontal wheel movement is left to the base class, which scrolls.
    if (delta == 0) {
        QGraphicsView::wheelEvent(event);
        return;
    }
    // One notch (120) is one zoom step; touchpads send fractions of it.
    setZoom(m_zoom * qPow(ZoomStep, delta / 120.0));
    event->accept();
}

void EditorView::drawBackground(QPainter *painter, const QRectF &rect)
{
    painter->fillRect(rect, QColor(0xf3, 0xf4, 0xf7));
    painter->fillRect(m_paper, QColor(0xfb, 0xfb, 0xfd));
    // Width 0 makes the pen cosmetic: dots stay one pixel wide at every zoom.
    painter->setPen(QPen(QColor(0xd5, 0xd9, 0xe2), 0));
    const QRectF area = rect.intersected(m_paper);
    // Starting on a multiple of 20 keeps the dots in place whatever part is repainted: an exposed
    // left edge of 45 starts at 40.
    const qreal left = std::floor(area.left() / GridStep) * GridStep;
    const qreal top = std::floor(area.top() / GridStep) * GridStep;
    QVector<QPointF> dots;
    for (qreal x = left; x <= area.right(); x += GridStep) {
        for (qreal y = top; y <= area.bottom(); y += GridStep)
            dots.append(QPointF(x, y));
    }
    painter->drawPoints(dots.constData(), dots.size());
}
