// SPDX-License-Identifier: MIT
#ifndef GVDECOR_EDITOR_EDITORVIEW_H
#define GVDECOR_EDITOR_EDITORVIEW_H

#include <QGraphicsView>

// The canvas: a dotted paper background, rubber-band selection and zoom by wheel or keys.
class EditorView : public QGraphicsView
{
    Q_OBJECT
public:
    explicit EditorView(QGraphicsScene *scene, QWidget *parent = nullptr);

    qreal zoom() const { return m_zoom; }

public Q_SLOTS:
    // Clamped to a range where handles and items stay usable.
    void setZoom(qreal zoom);
    void zoomIn();
    void zoomOut();

Q_SIGNALS:
    void zoomChanged(qreal zoom);

protected:
    void wheelEvent(QWheelEvent *event) override;
    void drawBackground(QPainter *painter, const QRectF &rect) override;

private:
    qreal m_zoom = 1.0;
};

#endif
