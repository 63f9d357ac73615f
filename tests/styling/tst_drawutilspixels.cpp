// SPDX-License-Identifier: MIT
// The painters checked by what lands in an image, aliased, so that every edge is a whole pixel.
#include <gvdecor/styling/DrawUtils.h>

#include "RecordingStyling.h"
#include "SmearedPixels.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QtTest>

namespace {

const QRgb kBackground = qRgb(255, 255, 255);

QPen flatPen(const QColor &color, qreal width)
{
    return QPen(color, width, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
}

// A white 120 x 120 canvas painted once by `paint` under `world`.
template<typename Paint>
QImage render(const QTransform &world, Paint paint, const QBrush &callerBrush = QBrush())
{
    QImage image(120, 120, QImage::Format_RGB32);
    image.fill(kBackground);
    QPainter painter(&image);
    painter.setTransform(world);
    painter.setBrush(callerBrush);
    paint(&painter);
    return image;
}

// How many pixels of a row (or column) from `from` to `to` inclusive are not background.
int paintedInRow(const QImage &image, int y, int from = 0, int to = 119)
{
    int count = 0;
    for (int x = from; x <= to; ++x)
        count += image.pixel(x, y) != kBackground;
    return count;
}

int paintedInColumn(const QImage &image, int x, int from = 0, int to = 119)
{
    int count = 0;
    for (int y = from; y <= to; ++y)
        count += image.pixel(x, y) != kBackground;
    return count;
}

enum class Stroke { Frame, Path, Target };

// The frame (10.3, 12.6, 40.2, 30.9), or the same rectangle as a path or a target frame, with
// black pens of `width` (the over pen and the cross 1 wide), antialiased, as a view shows it.
QImage renderSmooth(Stroke stroke, const QTransform &world, qreal width, bool pixelAligned)
{
    RecordingStyling styling;
    styling.setPixelAligned(pixelAligned);
    // Mitred corners: a bevel cuts a half-tone diagonal into every corner of a wide pen.
    QPen pen = QPen(Qt::black, width, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin);
    pen.setCosmetic(true);
    QPen thin = QPen(Qt::black, 1, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin);
    thin.setCosmetic(true);
    styling.pens[StylingObject::FrameUnderRole] = pen;
    styling.pens[StylingObject::FrameOverRole] = thin;
    styling.pens[StylingObject::TargetFrameRole] = pen;
    styling.pens[StylingObject::CrossUnderRole] = thin;
    styling.pens[StylingObject::CrossOverRole] = thin;
    const QRectF rect(10.3, 12.6, 40.2, 30.9);

    QImage image(120, 120, QImage::Format_RGB32);
    image.fill(kBackground);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setTransform(world);
    switch (stroke) {
    case Stroke::Frame:
        DrawUtils::paintFrame(&painter, rect, &styling);
        break;
    case Stroke::Path: {
        QPainterPath outline;
        outline.addRect(rect);
        DrawUtils::paintPath(&painter, outline, &styling);
        break;
    }
    case Stroke::Target:
        DrawUtils::paintTargetFrame(&painter, rect, &styling);
        break;
    }
    return image;
}

} // namespace

Q_DECLARE_METATYPE(Stroke)

class tst_DrawUtilsPixels : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void frameStrokeEndsOnTheDeviceEdge();
    void framePensKeepTheirDeviceWidth_data();
    void framePensKeepTheirDeviceWidth();
    void crossBarsHaveTheirDeviceLength_data();
    void crossBarsHaveTheirDeviceLength();
    void rotationKnobCoversTheTopOfItsStem();
    void callerBrushFillsFramesStylingBrushFillsHandles();
    void pixelAlignedStrokesCoverWholePixels_data();
    void pixelAlignedStrokesCoverWholePixels();
    void strokesStayOnTheirFractionalPositionsByDefault_data();
    void strokesStayOnTheirFractionalPositionsByDefault();
    void turnedStrokesAreNotAligned();
};

void tst_DrawUtilsPixels::frameStrokeEndsOnTheDeviceEdge()
{
    // Under pen 3, over pen 1, at 2x: (10, 10, 40, 30) covers device pixels 20..99 x 20..79.
    RecordingStyling styling;
    styling.pens[StylingObject::FrameUnderRole] = flatPen(Qt::black, 3);
    styling.pens[StylingObject::FrameOverRole] = flatPen(Qt::red, 1);
    const QImage image = render(QTransform::fromScale(2, 2), [&](QPainter *p) {
        DrawUtils::paintFrame(p, QRectF(10, 10, 40, 30), &styling);
    });

    // Across the middle row: 3 pixels of stroke on each side, all inside the device rect.
    QCOMPARE(image.pixel(19, 50), kBackground);
    QVERIFY(image.pixel(20, 50) != kBackground);
    QVERIFY(image.pixel(22, 50) != kBackground);
    QCOMPARE(image.pixel(23, 50), kBackground);
    QCOMPARE(paintedInRow(image, 50, 0, 59), 3);
    QCOMPARE(image.pixel(96, 50), kBackground);
    QVERIFY(image.pixel(99, 50) != kBackground);
    QCOMPARE(image.pixel(100, 50), kBackground);
    QCOMPARE(paintedInRow(image, 50, 60, 119), 3);
    // Down the middle column likewise.
    QCOMPARE(image.pixel(60, 19), kBackground);
    QCOMPARE(paintedInColumn(image, 60, 0, 49), 3);
    QCOMPARE(paintedInColumn(image, 60, 50, 119), 3);
    QCOMPARE(image.pixel(60, 80), kBackground);
    // The over stroke runs on the same line, inside the under stroke.
    QCOMPARE(image.pixel(21, 50), qRgb(255, 0, 0));
    QCOMPARE(image.pixel(20, 50), qRgb(0, 0, 0));
}

void tst_DrawUtilsPixels::framePensKeepTheirDeviceWidth_data()
{
    QTest::addColumn<QTransform>("world");
    QTest::addColumn<int>("minimum");
    QTest::addColumn<int>("maximum");

    // (-10, -10, 20, 20) about (60, 60); a 4-pixel pen crosses the middle row.
    QTest::newRow("scaled 3") << QTransform().translate(60, 60).scale(3, 3) << 4 << 4;
    QTest::newRow("rotated 90, scaled 3")
        << QTransform().translate(60, 60).rotate(90).scale(3, 3) << 4 << 4;
    // At 30 degrees the row crosses an edge standing at 60 degrees: 4 / sin 60, some 4.6
    // pixels; a pen scaled with the items would cover about 14.
    QTest::newRow("rotated 30, scaled 3")
        << QTransform().translate(60, 60).rotate(30).scale(3, 3) << 4 << 6;
}

void tst_DrawUtilsPixels::framePensKeepTheirDeviceWidth()
{
    QFETCH(QTransform, world);
    QFETCH(int, minimum);
    QFETCH(int, maximum);

    RecordingStyling styling;
    styling.pens[StylingObject::FrameUnderRole] = flatPen(Qt::black, 4);
    styling.pens[StylingObject::FrameOverRole] = flatPen(Qt::black, 4);
    for (const bool path : {false, true}) {
        const QImage image = render(world, [&](QPainter *p) {
            if (path) {
                QPainterPath outline;
                outline.addRect(QRectF(-9.5, -9.5, 19, 19));
                DrawUtils::paintPath(p, outline, &styling);
            } else {
                DrawUtils::paintFrame(p, QRectF(-10, -10, 20, 20), &styling);
            }
        });
        const int left = paintedInRow(image, 60, 0, 59);
        const int right = paintedInRow(image, 60, 60, 119);
        QVERIFY2(left >= minimum && left <= maximum, qPrintable(QString::number(left)));
        QVERIFY2(right >= minimum && right <= maximum, qPrintable(QString::number(right)));
    }
}

void tst_DrawUtilsPixels::crossBarsHaveTheirDeviceLength_data()
{
    QTest::addColumn<int>("crossSize");
    QTest::addColumn<QTransform>("world");
    QTest::addColumn<int>("length");

    QTest::newRow("size 9: 8 pixels") << 9 << QTransform() << 8;
    QTest::newRow("size 10: 10 pixels") << 10 << QTransform() << 10;
    QTest::newRow("size 1: nothing") << 1 << QTransform() << 0;
    QTest::newRow("size 0: nothing") << 0 << QTransform() << 0;
    QTest::newRow("size 9 at 2x: still 8 pixels") << 9 << QTransform::fromScale(2, 2) << 8;
    QTest::newRow("size 10 rotated 90: upright")
        << 10 << QTransform().translate(100, 0).rotate(90) << 10;
}

void tst_DrawUtilsPixels::crossBarsHaveTheirDeviceLength()
{
    QFETCH(int, crossSize);
    QFETCH(QTransform, world);
    QFETCH(int, length);

    // The target's centre lands on device (50, 50) in every row; 2-pixel flat bars then cover
    // columns 49 and 50 (the vertical bar) and rows 49 and 50 (the horizontal one).
    RecordingStyling styling;
    styling.pens[StylingObject::TargetFrameRole] = QPen(Qt::NoPen);
    styling.pens[StylingObject::CrossUnderRole] = flatPen(Qt::black, 2);
    styling.pens[StylingObject::CrossOverRole] = flatPen(Qt::black, 2);
    styling.crossSizeValue = crossSize;
    const QRectF target = world.inverted().mapRect(QRectF(20, 20, 60, 60));
    const QImage image =
        render(world, [&](QPainter *p) { DrawUtils::paintTargetFrame(p, target, &styling); });

    QCOMPARE(paintedInColumn(image, 49), length);
    QCOMPARE(paintedInColumn(image, 50), length);
    QCOMPARE(paintedInRow(image, 49), length);
    QCOMPARE(paintedInRow(image, 50), length);
    if (length) {
        QVERIFY(image.pixel(49, 50 - length / 2) != kBackground);
        QCOMPARE(image.pixel(49, 50 - length / 2 - 1), kBackground);
    }
}

void tst_DrawUtilsPixels::rotationKnobCoversTheTopOfItsStem()
{
    // (0, 0, 20, 40) at (40, 20), handleSize 10: the knob is the disc in device (45, 20, 10, 10),
    // the stem runs from its centre (50, 25) to the bottom edge's middle (50, 60).
    RecordingStyling styling;
    styling.handleSizeValue = 10;
    styling.pens[StylingObject::RotationStemRole] = flatPen(Qt::red, 2);
    styling.pens[StylingObject::HandleRole] = QPen(Qt::NoPen);
    styling.brushes[StylingObject::HandleRole] = QBrush(Qt::blue);
    const QImage image = render(QTransform::fromTranslate(40, 20), [&](QPainter *p) {
        DrawUtils::paintRotationHandle(p, QRectF(0, 0, 20, 40), &styling);
    });

    const QRgb red = qRgb(255, 0, 0);
    const QRgb blue = qRgb(0, 0, 255);
    QCOMPARE(image.pixel(50, 25), blue);
    QCOMPARE(image.pixel(49, 27), blue); // the stem's top, under the knob
    QCOMPARE(image.pixel(46, 25), blue);
    QCOMPARE(image.pixel(53, 25), blue);
    QCOMPARE(image.pixel(44, 25), kBackground);
    QCOMPARE(image.pixel(56, 25), kBackground);
    QCOMPARE(image.pixel(50, 19), kBackground);
    QCOMPARE(image.pixel(49, 32), red);
    QCOMPARE(image.pixel(50, 59), red);
    QCOMPARE(image.pixel(50, 60), kBackground);
    QCOMPARE(image.pixel(52, 45), kBackground);
    QCOMPARE(paintedInRow(image, 45), 2);
}

void tst_DrawUtilsPixels::callerBrushFillsFramesStylingBrushFillsHandles()
{
    RecordingStyling styling;
    styling.brushes[StylingObject::HandleRole] = QBrush(Qt::blue);
    const QBrush green(Qt::green);
    const QRectF rect(30, 30, 40, 40);

    const QImage frame = render(
        QTransform(), [&](QPainter *p) { DrawUtils::paintFrame(p, rect, &styling); }, green);
    QCOMPARE(frame.pixel(50, 50), qRgb(0, 255, 0));

    const QImage path = render(
        QTransform(),
        [&](QPainter *p) {
            QPainterPath square;
            square.addRect(rect);
            DrawUtils::paintPath(p, square, &styling);
        },
        green);
    QCOMPARE(path.pixel(50, 50), qRgb(0, 255, 0));

    const QImage handle = render(
        QTransform(), [&](QPainter *p) { DrawUtils::paintHandle(p, rect, &styling); }, green);
    QCOMPARE(handle.pixel(50, 50), qRgb(0, 0, 255));

    const QImage unfilled =
        render(QTransform(), [&](QPainter *p) { DrawUtils::paintFrame(p, rect, &styling); });
    QCOMPARE(unfilled.pixel(50, 50), kBackground);
}

void tst_DrawUtilsPixels::pixelAlignedStrokesCoverWholePixels_data()
{
    QTest::addColumn<Stroke>("stroke");
    QTest::addColumn<QTransform>("world");
    QTest::addColumn<qreal>("width");

    const QList<QPair<const char *, QTransform>> worlds = {
        {"at 0.35, 0.7", QTransform::fromTranslate(0.35, 0.7)},
        {"zoom 1.7", QTransform().translate(3.35, 0.2).scale(1.7, 1.7)},
        {"zoom 0.45", QTransform().translate(20.6, 30.15).scale(0.45, 0.45)},
        {"zoom 2.25 by 1.3", QTransform().translate(-12.4, -10.8).scale(2.25, 1.3)},
        {"turned 90, zoom 1.15", QTransform().translate(100.5, 3.3).rotate(90).scale(1.15, 1.15)},
        {"turned 180", QTransform().translate(110.6, 100.1).rotate(180)},
    };
    const QList<QPair<const char *, Stroke>> strokes = {
        {"frame", Stroke::Frame}, {"path", Stroke::Path}, {"target", Stroke::Target}};
    for (const auto &stroke : strokes) {
        for (const auto &world : worlds) {
            for (const qreal width : {0.0, 1.0, 2.0, 3.0}) {
                QTest::addRow("%s %s, pen %g", stroke.first, world.first, width)
                    << stroke.second << world.second << width;
            }
        }
    }
}

void tst_DrawUtilsPixels::pixelAlignedStrokesCoverWholePixels()
{
    QFETCH(Stroke, stroke);
    QFETCH(QTransform, world);
    QFETCH(qreal, width);

    const QImage image = renderSmooth(stroke, world, width, true);
    QCOMPARE(smearedPixels(image, kBackground, qRgb(0, 0, 0)), 0);
    // Each side is exactly as wide as the pen (a zero width draws one pixel).
    const QRect device = world.mapRect(QRectF(10.3, 12.6, 40.2, 30.9)).toRect();
    const int expected = std::max(1, int(width));
    // Clear of the target's cross, which crosses the centre lines.
    const int row = device.top() + device.height() / 3;
    const int column = device.left() + device.width() / 3;
    const QPoint c = device.center();
    QCOMPARE(paintedInRow(image, row, 0, c.x() - 3), expected);
    QCOMPARE(paintedInRow(image, row, c.x() + 3, 119), expected);
    QCOMPARE(paintedInColumn(image, column, 0, c.y() - 3), expected);
    QCOMPARE(paintedInColumn(image, column, c.y() + 3, 119), expected);
}

void tst_DrawUtilsPixels::strokesStayOnTheirFractionalPositionsByDefault_data()
{
    pixelAlignedStrokesCoverWholePixels_data();
}

void tst_DrawUtilsPixels::strokesStayOnTheirFractionalPositionsByDefault()
{
    QFETCH(Stroke, stroke);
    QFETCH(QTransform, world);
    QFETCH(qreal, width);

    // Every row puts some edge between two pixels: unaligned, it shows half-tones there.
    QVERIFY(smearedPixels(renderSmooth(stroke, world, width, false), kBackground, qRgb(0, 0, 0))
            > 0);
}

void tst_DrawUtilsPixels::turnedStrokesAreNotAligned()
{
    // A frame turned on screen can never be crisp, so it is drawn where it falls.
    const QTransform world = QTransform().translate(60, 0).rotate(30);
    for (const Stroke stroke : {Stroke::Frame, Stroke::Path, Stroke::Target}) {
        const QImage aligned = renderSmooth(stroke, world, 1, true);
        const QImage plain = renderSmooth(stroke, world, 1, false);
        if (stroke == Stroke::Target) {
            // The cross stays upright, so it alone is moved onto the pixels.
            QVERIFY(aligned != plain);
            continue;
        }
        QCOMPARE(aligned, plain);
    }
}

QTEST_MAIN(tst_DrawUtilsPixels)
#include "tst_drawutilspixels.moc"
