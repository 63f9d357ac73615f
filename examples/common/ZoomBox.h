// SPDX-License-Identifier: MIT
#ifndef GVDECOR_EXAMPLES_ZOOMBOX_H
#define GVDECOR_EXAMPLES_ZOOMBOX_H

#include <QComboBox>
#include <QPointer>

class CanvasView;

// The zoom field of a toolbar: shows the view's zoom, offers the zoom levels and "Fit", and
// takes a typed percentage. After a choice the keyboard goes back to the canvas.
class ZoomBox : public QComboBox
{
    Q_OBJECT
public:
    explicit ZoomBox(CanvasView *view, QWidget *parent = nullptr);

    static QString format(qreal zoom);

private:
    void showZoom(qreal zoom);
    void choose(const QString &text);

    QPointer<CanvasView> m_view;
};

#endif
