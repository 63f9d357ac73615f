// SPDX-License-Identifier: MIT
#include "CanvasView.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace {
// Zooms, pans and scrolls a scene through the view's transform and its two scroll bars. Zoom
// requests end in applyZoom(), which limits the factor, sets the transform and passes the scene
// area to be visible on to showArea(). That widens the view's scene rect until the area can be
// reached, then moves the scroll bars. Resizes and scene changes call showArea() too, with the
// zoom unchanged. Wheel and drag scrolling set the bars directly.
constexpr int WheelNotch = 120;
// Scrolled per wheel notch and line, in screen pixels.
constexpr int LineStep = 20;
// Empty room past the content, as a share of the window.
constexpr qreal Overscroll = 0.5;
// Space around the content that "fit" leaves, in screen pixels.
constexpr qreal FitMargin = 24;
} // namespace

CanvasView::CanvasView(QGraphicsScene *scene, QWidget *parent)
    : QGraphicsView(scene, parent)
{
    // applyZoom() and resizeEvent() work out the position themselves; Qt's own anchoring would
    // move the view a second time.
    setTransformationAnchor(QGraphicsView::NoAnchor);
    setResizeAnchor(QGraphicsView::NoAnchor);
    // Bars that came and went would change the viewport's size, and with it the area being
    // computed.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setMouseTracking(true);
    viewport()->setMouseTracking(true);
    connect(scene, &QGraphicsScene::sceneRectChanged, this, &CanvasView::updateScrollArea);
    connect(scene, &QGraphicsScene::changed, this, &CanvasView::updateScrollArea);
}

// Must stay in ascending order: the limits are its first and last entries, and the step searches
// take the first match from either end.
QVector<qreal> CanvasView::zoomLevels()
{
    return {0.25, 1.0 / 3, 0.5, 2.0 / 3, 1, 1.5, 2, 3, 4, 6, 8};
}

qreal CanvasView::minimumZoom()
{
    return zoomLevels().first();
}

qreal CanvasView::maximumZoom()
{
    return zoomLevels().last();
}

// The function is kept and called again at each update of the area, so whatever it captures has to
// stay valid as long.
void CanvasView::setContentRect(const std::function<QRectF()> &content)
{
    m_content = content;
    updateScrollArea();
}

QRectF CanvasView::contentRect() const
{
    return m_content ? m_content() : scene()->itemsBoundingRect();
}

std::optional<QPointF> CanvasView::pointerScenePos() const
{
    if (!m_pointer)
        return std::nullopt;
    return exactSceneAt(*m_pointer);
}

// Keeps fractions of a pixel, which mapToScene() with its whole-pixel QPoint cannot take.
QPointF CanvasView::exactSceneAt(const QPointF &viewportPos) const
{
    return viewportTransform().inverted().map(viewportPos);
}

QRectF CanvasView::visibleRect() const
{
    return viewportTransform().inverted().mapRect(QRectF(viewport()->rect()));
}

QPoint CanvasView::scrollValues() const
{
    return QPoint(horizontalScrollBar()->value(), verticalScrollBar()->value());
}

void CanvasView::setZoom(qreal zoom)
{
    const QPointF centre = QRectF(viewport()->rect()).center();
    applyZoom(zoom, exactSceneAt(centre), centre);
}

void CanvasView::zoomAbout(qreal zoom, const QPoint &viewportPos)
{
    applyZoom(zoom, exactSceneAt(viewportPos), viewportPos);
}

void CanvasView::zoomIn()
{
    const QVector<qreal> levels = zoomLevels();
    // The tiny margin stops rounding from finding the current level again. From 1.5 this gives 2;
    // from an in-between 1.2, left by a fit, it gives 1.5.
    const auto next = std::find_if(levels.begin(), levels.end(),
                                   [this](qreal level) { return level > m_zoom * (1 + 1e-9); });
    setZoom(next == levels.end() ? maximumZoom() : *next);
}

void CanvasView::zoomOut()
{
    const QVector<qreal> levels = zoomLevels();
    const auto previous = std::find_if(levels.rbegin(), levels.rend(),
                                       [this](qreal level) { return level < m_zoom * (1 - 1e-9); });
    setZoom(previous == levels.rend() ? minimumZoom() : *previous);
}

void CanvasView::resetZoom()
{
    setZoom(1.0);
}

void CanvasView::fitContent()
{
    QRectF content = contentRect();
    if (content.isEmpty())
        content = scene()->sceneRect();
    // A window less than 48 pixels wide or high leaves no room, and the zoom then stays as it is.
    const QSizeF room = QSizeF(viewport()->size()) - QSizeF(2 * FitMargin, 2 * FitMargin);
    if (content.isEmpty() || room.isEmpty())
        return;
    // The smaller ratio lets both sides fit: room 752 x 552 and content 1504 x 552 give 0.5 and 1,
    // so 0.5.
    const qreal zoom = std::min(room.width() / content.width(), room.height() / content.height());
    applyZoom(zoom, content.center(), QRectF(viewport()->rect()).center());
}

void CanvasView::applyZoom(qreal zoom, const QPointF &sceneAnchor, const QPointF &viewportPos)
{
    zoom = qBound(minimumZoom(), zoom, maximumZoom());
    const bool changed = !qFuzzyCompare(zoom, m_zoom);
    // Set before showArea(), which converts between pixels and scene units with it.
    m_zoom = zoom;
    if (changed)
        setTransform(QTransform::fromScale(zoom, zoom));
    // Where the window will show the anchor under the given point.
    const QSizeF size = QSizeF(viewport()->size()) / zoom;
    // At zoom 2, scene point (100, 100) wanted at pixel (50, 50) puts the window's top left at
    // (75, 75).
    showArea(QRectF(sceneAnchor - viewportPos / zoom, size));
    if (changed)
        Q_EMIT zoomChanged(zoom);
}

void CanvasView::updateScrollArea()
{
    // Asking the scene for its rect can emit sceneRectChanged, which would lead back here in the
    // middle of showArea().
    if (!m_updatingArea)
        showArea(visibleRect());
}

void CanvasView::showArea(const QRectF &shown)
{
    m_updatingArea = true;
    // In scene units: an 800 pixel wide window at zoom 2 gets 200 units of extra room on each
    // side.
    const QSizeF room = QSizeF(viewport()->size()) * (Overscroll / m_zoom);
    QRectF area = scene()->sceneRect() | contentRect();
    area.adjust(-room.width(), -room.height(), room.width(), room.height());
    // Without this the scroll bars could stop short of the requested position.
    area |= shown;
    // Whole pixels at this zoom, and one spare: the scroll bars' range is rounded.
    area = QRectF(
        QPointF(std::floor(area.left() * m_zoom) - 1, std::floor(area.top() * m_zoom) - 1),
        QPointF(std::ceil(area.right() * m_zoom) + 1, std::ceil(area.bottom() * m_zoom) + 1));
    area = QRectF(area.topLeft() / m_zoom, area.size() / m_zoom);
    if (area != sceneRect())
        setSceneRect(area);
    // Taken after setSceneRect(), which can itself shift the view. The offset is the pixel
    // distance still to scroll: a corner now at x = 30 adds 30 to the bar.
    const QPointF offset = viewportTransform().map(shown.topLeft());
    horizontalScrollBar()->setValue(horizontalScrollBar()->value() + qRound(offset.x()));
    verticalScrollBar()->setValue(verticalScrollBar()->value() + qRound(offset.y()));
    m_updatingArea = false;
}

void CanvasView::wheelEvent(QWheelEvent *event)
{
    const QPoint at = event->position().toPoint();
    if (event->modifiers() & Qt::ControlModifier) {
        const QPoint angle = event->angleDelta();
        // Touchpads send fractions of a notch; whole notches make zoom steps.
        m_wheelZoomRest += angle.y() != 0 ? angle.y() : angle.x();
        // Division truncates towards zero, so the rest keeps its sign: three events of 50 make one
        // step and leave 30.
        const int steps = m_wheelZoomRest / WheelNotch;
        m_wheelZoomRest -= steps * WheelNotch;
        // The scene point is kept while pointer and scroll position stay put. Reading it anew for
        // each event would add up the scroll bars' rounding into a drift.
        if (!m_wheelAnchor || at != m_wheelAnchorAt || scrollValues() != m_wheelAnchorScroll) {
            m_wheelAnchor = exactSceneAt(at);
            m_wheelAnchorAt = at;
        }
        const QVector<qreal> levels = zoomLevels();
        qreal zoom = m_zoom;
        // Steps on a local copy, so two notches from 1 go by way of 1.5 to 2 and are applied once.
        for (int i = 0; i < std::abs(steps); ++i) {
            if (steps > 0) {
                const auto next = std::find_if(levels.begin(), levels.end(),
                                               [zoom](qreal l) { return l > zoom * (1 + 1e-9); });
                zoom = next == levels.end() ? maximumZoom() : *next;
            } else {
                const auto previous = std::find_if(levels.rbegin(), levels.rend(), [zoom](qreal l) {
                    return l < zoom * (1 - 1e-9);
                });
                zoom = previous == levels.rend() ? minimumZoom() : *previous;
            }
        }
        if (steps != 0)
            applyZoom(zoom, *m_wheelAnchor, at);
        // Stored after the zoom's own scrolling, so that only scrolling from elsewhere drops the
        // anchor.
        m_wheelAnchorScroll = scrollValues();
        event->accept();
        return;
    }
    // Without pixel data the angle is converted: one notch of 120 at 3 lines scrolls 60 pixels.
    QPointF delta = event->pixelDelta();
    if (delta.isNull())
        delta = QPointF(event->angleDelta()) * (QApplication::wheelScrollLines() * LineStep)
            / WheelNotch;
    // Shift turns a plain wheel sideways; a wheel that already is sideways stays so.
    if ((event->modifiers() & Qt::ShiftModifier) && qFuzzyIsNull(delta.x()))
        delta = QPointF(delta.y(), 0);
    horizontalScrollBar()->setValue(horizontalScrollBar()->value() - qRound(delta.x()));
    verticalScrollBar()->setValue(verticalScrollBar()->value() - qRound(delta.y()));
    event->accept();
}

void CanvasView::mousePressEvent(QMouseEvent *event)
{
    m_pointer = event->pos();
    if (event->button() == Qt::MiddleButton) {
        m_panFrom = event->pos();
        viewport()->setCursor(Qt::ClosedHandCursor);
        event->accept();
        return;
    }
    // The right button opens the context menu, which takes the release: an item that took
    // the press would wait for it, and so would a selection decoration.
    if (event->button() == Qt::RightButton) {
        event->accept();
        return;
    }
    QGraphicsView::mousePressEvent(event);
}

void CanvasView::mouseMoveEvent(QMouseEvent *event)
{
    m_pointer = event->pos();
    if (m_panFrom) {
        // Measured from the previous event, not from the press, as the bars have already moved by
        // the earlier steps.
        const QPoint step = event->pos() - *m_panFrom;
        m_panFrom = event->pos();
        horizontalScrollBar()->setValue(horizontalScrollBar()->value() - step.x());
        verticalScrollBar()->setValue(verticalScrollBar()->value() - step.y());
        event->accept();
        return;
    }
    QGraphicsView::mouseMoveEvent(event);
}

void CanvasView::mouseReleaseEvent(QMouseEvent *event)
{
    if (m_panFrom && event->button() == Qt::MiddleButton) {
        m_panFrom.reset();
        viewport()->unsetCursor();
        event->accept();
        return;
    }
    // Matches the press, which the base class never saw either.
    if (event->button() == Qt::RightButton) {
        event->accept();
        return;
    }
    QGraphicsView::mouseReleaseEvent(event);
}

void CanvasView::contextMenuEvent(QContextMenuEvent *event)
{
    Q_EMIT contextMenuRequested(event->globalPos(), exactSceneAt(event->pos()));
    event->accept();
}

void CanvasView::resizeEvent(QResizeEvent *event)
{
    // Read before the base class handles the resize, which can change the scroll bars' ranges and
    // values.
    const QRectF shown = visibleRect();
    QGraphicsView::resizeEvent(event);
    // The top left corner stays where it was.
    showArea(QRectF(shown.topLeft(), QSizeF(viewport()->size()) / m_zoom));
}

void CanvasView::showEvent(QShowEvent *event)
{
    QGraphicsView::showEvent(event);
    if (m_placed)
        return;
    // The scene opens in the middle of the window.
    m_placed = true;
    // Done on the first show alone, so hiding and showing again keeps the user's position. A zoom
    // set earlier is kept.
    applyZoom(m_zoom, scene()->sceneRect().center(), QRectF(viewport()->rect()).center());
}

bool CanvasView::viewportEvent(QEvent *event)
{
    // With the pointer gone, pointerScenePos() returns nothing until the next press or move.
    if (event->type() == QEvent::Leave)
        m_pointer.reset();
    return QGraphicsView::viewportEvent(event);
}
