// SPDX-License-Identifier: MIT
#include "RecordingPaintDevice.h"

#include <QPaintEngine>
#include <QPainter>

// Keeps a list of what a QPainter draws instead of making pixels. The painter gets the engine from
// the device's paintEngine(), and each recorded draw function adds one DrawCall holding the
// geometry together with the pen, brush and transform in force at that moment. Calls pile up over
// successive painters, because begin() does not empty the list; clear() does that between
// paintings.
class RecordingPaintEngine : public QPaintEngine
{
public:
    RecordingPaintEngine()
        : QPaintEngine(QPaintEngine::AllFeatures)
    {
    }

    // Returning false would make QPainter::begin fail, and nothing would be recorded.
    bool begin(QPaintDevice *) override { return true; }
    bool end() override { return true; }
    // Nothing is tracked here, since stateCall reads the current state from the painter at each
    // draw.
    void updateState(const QPaintEngineState &) override { }
    Type type() const override { return QPaintEngine::User; }

    void drawPolygon(const QPointF *points, int count, PolygonDrawMode mode) override
    {
        DrawCall call = stateCall(DrawCall::Polygon);
        // The points are copied because the array belongs to the caller and need not outlive this
        // call.
        for (int i = 0; i < count; ++i)
            call.polygon << points[i];
        call.polygonMode = mode;
        calls << call;
    }

    void drawPath(const QPainterPath &path) override
    {
        DrawCall call = stateCall(DrawCall::Path);
        call.path = path;
        calls << call;
    }

    void drawLines(const QLineF *lines, int count) override
    {
        DrawCall call = stateCall(DrawCall::Lines);
        for (int i = 0; i < count; ++i)
            call.lines << lines[i];
        calls << call;
    }

    void drawEllipse(const QRectF &rect) override
    {
        DrawCall call = stateCall(DrawCall::Ellipse);
        call.rect = rect;
        calls << call;
    }

    // Pure virtual in QPaintEngine, so it has to exist; pixmaps leave no entry in the list.
    void drawPixmap(const QRectF &, const QPixmap &, const QRectF &) override { }

    QList<DrawCall> calls;

private:
    DrawCall stateCall(DrawCall::Kind kind) const
    {
        DrawCall call;
        call.kind = kind;
        call.pen = painter()->pen();
        call.brush = painter()->brush();
        call.transform = painter()->transform();
        return call;
    }
};

RecordingPaintDevice::RecordingPaintDevice(const QSize &size)
    : m_size(size)
    , m_engine(new RecordingPaintEngine)
{
}

RecordingPaintDevice::~RecordingPaintDevice() = default;

QPaintEngine *RecordingPaintDevice::paintEngine() const
{
    return m_engine.data();
}

QList<DrawCall> RecordingPaintDevice::calls() const
{
    // Returned by value, so a list already fetched is not changed by a later clear() or painting.
    return m_engine->calls;
}

void RecordingPaintDevice::clear()
{
    m_engine->calls.clear();
}

int RecordingPaintDevice::metric(PaintDeviceMetric metric) const
{
    switch (metric) {
    case PdmWidth:
        return m_size.width();
    case PdmHeight:
        return m_size.height();
    case PdmWidthMM:
        // Roughly 4 pixels per millimetre, close to the 96 dpi given below: 120 pixels count as 30
        // mm.
        return m_size.width() / 4;
    case PdmHeightMM:
        return m_size.height() / 4;
    case PdmNumColors:
        return INT_MAX;
    case PdmDepth:
        return 32;
    case PdmDpiX:
    case PdmDpiY:
    case PdmPhysicalDpiX:
    case PdmPhysicalDpiY:
        return 96;
    case PdmDevicePixelRatio:
        return 1;
    case PdmDevicePixelRatioScaled:
        return int(devicePixelRatioFScale());
    }
    return 0;
}
