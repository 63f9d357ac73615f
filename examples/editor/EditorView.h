// SPDX-License-Identifier: MIT
#ifndef GVDECOR_EDITOR_EDITORVIEW_H
#define GVDECOR_EDITOR_EDITORVIEW_H

#include <QGraphicsView>

// The canvas: a dotted sheet of paper, rubber-band selection and zoom by wheel or keys. The
// scene may reach past the paper when items are moved off it.
class EditorView : public QGraphicsView
{
    Q_OBJECT
public:
    EditorView(QGraphicsScene *scene, const QRectF &paper, QWidget *parent = nullptr);

    qreal zoom() const { return m_zoom; }
    QRectF paper() const { return m_paper; }

public Q_SLOTS:
    // Clamped to a range where handles and items stay usable.
    void setZoom(qreal zoom);
    void zoomIn();
    void zoomOut();
    void resetZoom();

Q_SIGNALS:
    void zoomChanged(qreal zoom);

protected:
    void wheelEvent(QWheelEvent *event) override;
    void drawBackground(QPainter *painter, const QRectF &rect) override;

private:
    QRectF m_paper;
    qreal m_zoom = 1.0;
};

#endif
