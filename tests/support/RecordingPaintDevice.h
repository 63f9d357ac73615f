// SPDX-License-Identifier: MIT
#ifndef GVDECOR_TESTS_RECORDINGPAINTDEVICE_H
#define GVDECOR_TESTS_RECORDINGPAINTDEVICE_H

#include <QBrush>
#include <QLineF>
#include <QList>
#include <QPaintDevice>
#include <QPainterPath>
#include <QPen>
#include <QPolygonF>
#include <QRectF>
#include <QScopedPointer>
#include <QTransform>
#include <QVector>

// One primitive as the paint engine received it: untransformed geometry plus the painter state
// (pen, brush, world transform) it was drawn with.
struct DrawCall
{
    enum Kind { Polygon, Path, Lines, Ellipse };

    Kind kind = Polygon;
    QPolygonF polygon; // Polygon
    int polygonMode = 0; // Polygon: QPaintEngine::PolygonDrawMode
    QPainterPath path; // Path
    QVector<QLineF> lines; // Lines
    QRectF rect; // Ellipse
    QPen pen;
    QBrush brush;
    QTransform transform;
};

class RecordingPaintEngine;

// A paint device whose engine records every primitive instead of rasterising it. The engine
// claims every feature, so QPainter hands it the geometry and the transform unchanged.
class RecordingPaintDevice : public QPaintDevice
{
public:
    explicit RecordingPaintDevice(const QSize &size = QSize(200, 200));
    ~RecordingPaintDevice() override;

    QPaintEngine *paintEngine() const override;
    QList<DrawCall> calls() const;
    void clear();

protected:
    int metric(PaintDeviceMetric metric) const override;

private:
    QSize m_size;
    QScopedPointer<RecordingPaintEngine> m_engine;
};

#endif
