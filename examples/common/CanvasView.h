// SPDX-License-Identifier: MIT
#ifndef GVDECOR_EXAMPLES_CANVASVIEW_H
#define GVDECOR_EXAMPLES_CANVASVIEW_H

#include <QGraphicsView>
#include <QVector>

#include <functional>
#include <optional>

// The canvas as drawing and diagram editors move it: the wheel scrolls, Shift+wheel scrolls
// sideways, Ctrl+wheel zooms about the pointer, the middle button pans. Zoom steps run through
// fixed levels (25 % to 800 %). The scrollable area reaches half a window past the scene and the
// content, and always holds what is on screen, so that no growth or shrink of the scene moves
// what the user sees.
class CanvasView : public QGraphicsView
{
    Q_OBJECT
public:
    explicit CanvasView(QGraphicsScene *scene, QWidget *parent = nullptr);

    static QVector<qreal> zoomLevels();
    static qreal minimumZoom();
    static qreal maximumZoom();

    qreal zoom() const { return m_zoom; }
    // What "fit" shows and the scrollable area holds besides the scene rect; the scene's items
    // by default.
    void setContentRect(const std::function<QRectF()> &content);
    QRectF contentRect() const;
    // The scene point under the pointer while the pointer is over the canvas.
    std::optional<QPointF> pointerScenePos() const;

public Q_SLOTS:
    // About the middle of the window, clamped to the levels' range.
    void setZoom(qreal zoom);
    // Keeps the scene point under `viewportPos` there.
    void zoomAbout(qreal zoom, const QPoint &viewportPos);
    void zoomIn();
    void zoomOut();
    void resetZoom();
    // The whole content in the window, with a small margin.
    void fitContent();
    // Follows changes of the scene and the content without moving what is on screen.
    void updateScrollArea();

Q_SIGNALS:
    void zoomChanged(qreal zoom);
    // A context menu was asked for at that scene point.
    void contextMenuRequested(const QPoint &globalPos, const QPointF &scenePos);

protected:
    void wheelEvent(QWheelEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool viewportEvent(QEvent *event) override;

private:
    QPointF exactSceneAt(const QPointF &viewportPos) const;
    QRectF visibleRect() const;
    void applyZoom(qreal zoom, const QPointF &sceneAnchor, const QPointF &viewportPos);
    // Sets the scrollable area so that it holds `shown`, then scrolls `shown` into the window.
    void showArea(const QRectF &shown);
    QPoint scrollValues() const;

    std::function<QRectF()> m_content;
    qreal m_zoom = 1.0;
    // A run of wheel zooms at one pointer position keeps the first scene point under it, so
    // that rounding to whole scroll steps never adds up.
    std::optional<QPointF> m_wheelAnchor;
    QPoint m_wheelAnchorAt;
    QPoint m_wheelAnchorScroll;
    int m_wheelZoomRest = 0;
    std::optional<QPoint> m_panFrom;
    std::optional<QPoint> m_pointer;
    bool m_updatingArea = false;
    bool m_placed = false;
};

#endif
