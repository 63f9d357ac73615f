// SPDX-License-Identifier: MIT
#include <gvdecor/styling/DrawUtils.h>

#include "RecordingPaintDevice.h"
#include "RecordingStyling.h"

#include <QPaintEngine>
#include <QPainter>
#include <QtMath>
#include <QtTest>

namespace {

// The tests here paint through DrawUtils onto a recording device with a recording styling object,
// then compare the styling queries and the draw calls that arrived. Each enumerator selects one
// DrawUtils function, which lets a single data-driven test body cover several of them. The usual
// path is to prepare pens and brushes, open a Canvas, call paintWith, and read the device's calls.
// A new enumerator also has to be handled in paintWith and painterName, and added to kAllPainters
// to join the null-argument and state-restoring tests.
enum class Painter { Frame, Handle, Path, Rotation, Target };

// Many expected values below are worked out by hand from this rectangle: its right and bottom
// edges are both at 50 and its centre is (30, 35). Changing it invalidates those rows.
const QRectF kRect(10, 20, 40, 30);
// Two distinct colours let describe() tell whether a shape was filled with the brush already set
// on the painter or with the one supplied by the styling.
const QBrush kCallerBrush(Qt::red);
const QBrush kStylingBrush(Qt::green);

// The triangle's bounding box equals kRect, spanning 10 to 50 across and 20 to 50 down. It is
// closed, so its outline has three strokes.
QPainterPath triangle()
{
    QPainterPath path;
    path.moveTo(10, 20);
    path.lineTo(50, 20);
    path.lineTo(30, 50);
    path.closeSubpath();
    return path;
}

// Dispatches to the chosen function with otherwise equal arguments. The path case ignores `rect`
// and paints triangle() instead. Both `painter` and `styling` may be null, as the null tests pass
// them straight through.
void paintWith(Painter which, QPainter *painter, StylingObject *styling, bool alternate = false,
               const QRectF &rect = kRect)
{
    switch (which) {
    case Painter::Frame:
        DrawUtils::paintFrame(painter, rect, styling, alternate);
        break;
    case Painter::Handle:
        DrawUtils::paintHandle(painter, rect, styling, alternate);
        break;
    case Painter::Path:
        DrawUtils::paintPath(painter, triangle(), styling, alternate);
        break;
    case Painter::Rotation:
        DrawUtils::paintRotationHandle(painter, rect, styling, alternate);
        break;
    case Painter::Target:
        DrawUtils::paintTargetFrame(painter, rect, styling, alternate);
        break;
    }
}

// The result serves as a row name and is also inserted into the warning expected by
// nullPainterWarnsAndQueriesNothing, so it must match the function's name exactly.
const char *painterName(Painter which)
{
    switch (which) {
    case Painter::Frame:
        return "paintFrame";
    case Painter::Handle:
        return "paintHandle";
    case Painter::Path:
        return "paintPath";
    case Painter::Rotation:
        return "paintRotationHandle";
    case Painter::Target:
        return "paintTargetFrame";
    }
    // Reached only for a value outside the enumerators. Leaving out a default case lets compilers
    // warn when a new enumerator is not handled above.
    return "";
}

const QList<Painter> kAllPainters = {Painter::Frame, Painter::Handle, Painter::Path,
                                     Painter::Rotation, Painter::Target};

// Every role gets a pen of its own colour, so a draw call tells which role it was drawn with.
QColor roleColor(int role)
{
    // Role 0 gives red 5 and role 10 gives red 105. The formula stays within the 0 to 255 colour
    // range up to role 25, so the colours remain distinct for the roles used here.
    return QColor(10 * role + 5, 100, 200);
}

// Replaces the pens for roles 0 to 10, so a test that wants a special pen must set it after this
// call. Sizes held by the styling are left alone.
void styleByRole(RecordingStyling &styling)
{
    for (int role = 0; role <= 10; ++role)
        styling.pens[role] = QPen(roleColor(role), 1);
    // Only the handle role gets a brush here, which is why "styling" is expected in descriptions
    // of handle and knob ellipses alone.
    styling.brushes[StylingObject::HandleRole] = kStylingBrush;
}

// Turns a call into text such as "polygon pen 2 brush caller", so that a failed list comparison
// reads clearly. The brush word must stay last and contain no space, because
// leavesTheCallersBrushToFramesAndPaths cuts it off at the final space.
QString describe(const DrawCall &call)
{
    // Indexed by the call's kind, so the order of these names has to follow the numeric order of
    // the DrawCall kinds.
    static const char *const kinds[] = {"polygon", "path", "lines", "ellipse"};
    // Stays -1 when the pen's colour belongs to none of the eleven roles, which makes an
    // unexpected pen visible in the text.
    int role = -1;
    for (int r = 0; r <= 10; ++r) {
        if (call.pen.color() == roleColor(r))
            role = r;
    }
    QString brush = QStringLiteral("other");
    if (call.brush == kCallerBrush)
        brush = QStringLiteral("caller");
    else if (call.brush == kStylingBrush)
        brush = QStringLiteral("styling");
    else if (call.brush.style() == Qt::NoBrush)
        brush = QStringLiteral("none");
    return QStringLiteral("%1 pen %2 brush %3")
        .arg(QLatin1String(kinds[call.kind]))
        .arg(role)
        .arg(brush);
}

QStringList describe(const QList<DrawCall> &calls)
{
    QStringList result;
    for (const DrawCall &call : calls)
        result << describe(call);
    return result;
}

// The tolerance is absolute up to magnitude 1 and relative above it: 1e-9 near zero, 2e-7 near
// 200. A purely relative test would reject rounding noise such as 1e-17 against an expected 0,
// which rotations readily produce.
bool fuzzyEqual(qreal a, qreal b)
{
    return qAbs(a - b) <= 1e-9 * qMax<qreal>(1.0, qMax(qAbs(a), qAbs(b)));
}

bool fuzzyEqual(const QPointF &a, const QPointF &b)
{
    return fuzzyEqual(a.x(), b.x()) && fuzzyEqual(a.y(), b.y());
}

// Compares all nine elements, so a difference in translation or in the projective column counts as
// well as one in rotation or scale.
bool fuzzyEqual(const QTransform &a, const QTransform &b)
{
    return fuzzyEqual(a.m11(), b.m11()) && fuzzyEqual(a.m12(), b.m12())
        && fuzzyEqual(a.m13(), b.m13()) && fuzzyEqual(a.m21(), b.m21())
        && fuzzyEqual(a.m22(), b.m22()) && fuzzyEqual(a.m23(), b.m23())
        && fuzzyEqual(a.m31(), b.m31()) && fuzzyEqual(a.m32(), b.m32())
        && fuzzyEqual(a.m33(), b.m33());
}

QString toString(const QPolygonF &polygon)
{
    QStringList points;
    for (const QPointF &p : polygon)
        points << QStringLiteral("(%1,%2)").arg(p.x()).arg(p.y());
    return points.join(QLatin1Char(' '));
}

// Compares point by point, printing both polygons on failure.
#define COMPARE_POLYGON(actual, expected)                                                          \
    do {                                                                                           \
        const QPolygonF a_ = (actual);                                                             \
        const QPolygonF e_ = (expected);                                                           \
        bool same_ = a_.size() == e_.size();                                                       \
        for (int i_ = 0; same_ && i_ < a_.size(); ++i_)                                            \
            same_ = fuzzyEqual(a_.at(i_), e_.at(i_));                                              \
        QVERIFY2(same_, qPrintable(toString(a_) + QStringLiteral("  !=  ") + toString(e_)));       \
    } while (false)

// A painter on a recording device, with a world transform of the test's choosing.
struct Canvas
{
    // The painter is active on the device from construction on. Without an argument the world
    // transform is the identity, so painter units and device pixels coincide.
    explicit Canvas(const QTransform &world = QTransform())
        : painter(&device)
    {
        painter.setTransform(world);
    }

    // Must be declared before `painter`: members are built in this order and destroyed in reverse,
    // so the device exists before painting begins and outlives the painter that refers to it.
    RecordingPaintDevice device;
    QPainter painter;
};

// Paints with role-coloured styling under `world` and returns what reached the device.
QList<DrawCall> record(Painter which, RecordingStyling &styling, const QTransform &world,
                       const QRectF &rect = kRect)
{
    // Overwrites any pens the test has set, so callers may customise only the sizes beforehand.
    // They can read the role pens from `styling` afterwards to compare them with the recorded
    // ones.
    styleByRole(styling);
    Canvas canvas(world);
    paintWith(which, &canvas.painter, &styling, false, rect);
    // The list is returned by value and stays valid after the canvas is gone.
    return canvas.device.calls();
}

// QTransform applies the last operation first: a point is scaled, then rotated, then moved. For
// example, (10, 0) becomes (30, 0), then about (25.98, 15), and finally (65.98, 45). The mix of
// all three exposes code that handles only axis-aligned worlds.
QTransform rotated30Scaled3()
{
    return QTransform().translate(40, 30).rotate(30).scale(3, 3);
}

} // namespace

// Lets test-data columns hold a Painter inside a QVariant. The macro specialises a template of the
// global namespace, so it has to stand outside the anonymous one.
Q_DECLARE_METATYPE(Painter)

class tst_DrawUtils : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs these slots as tests and, before a test, calls the slot of the same name ending
    // in _data to fill its rows. The two names must therefore change together. A test without such
    // a slot, like drawsTheHandleEllipseInCurrentCoordinates, runs once.
    void queriesStylingInOrderAndDrawsWithIt_data();
    void queriesStylingInOrderAndDrawsWithIt();
    void nullStylingDrawsAndQueriesNothing_data();
    void nullStylingDrawsAndQueriesNothing();
    void nullPainterWarnsAndQueriesNothing_data();
    void nullPainterWarnsAndQueriesNothing();
    void restoresThePaintersState_data();
    void restoresThePaintersState();
    void insetsTheFrameByHalfTheWiderPen_data();
    void insetsTheFrameByHalfTheWiderPen();
    void strokesFramesAndPathsInDevicePixels_data();
    void strokesFramesAndPathsInDevicePixels();
    void drawsTheRotationHandleInCurrentCoordinates_data();
    void drawsTheRotationHandleInCurrentCoordinates();
    void drawsTheHandleEllipseInCurrentCoordinates();
    void drawsAnUprightTargetCross_data();
    void drawsAnUprightTargetCross();
    void leavesTheCallersBrushToFramesAndPaths_data();
    void leavesTheCallersBrushToFramesAndPaths();
};

// Builds rows for both values of `alternate`; the flag must show up in each pen and brush query,
// while the expected drawing stays the same.
void tst_DrawUtils::queriesStylingInOrderAndDrawsWithIt_data()
{
    QTest::addColumn<Painter>("which");
    QTest::addColumn<bool>("alternate");
    QTest::addColumn<QStringList>("queries");
    QTest::addColumn<QStringList>("drawn");

    for (const bool alternate : {false, true}) {
        const QString a = alternate ? QStringLiteral("true") : QStringLiteral("false");
        // Captures `a` by reference, which is fine because the lambda is used only within the same
        // loop pass.
        const auto pen = [&](int role) {
            return QStringLiteral("pen(%1,%2)").arg(role).arg(a);
        };
        const QString brush = QStringLiteral("brush(0,%1)").arg(a);
        const QString cross = QStringLiteral("crossSize");
        const char *suffix = alternate ? " alternate" : " normal";

        QTest::addRow("paintFrame%s", suffix)
            << Painter::Frame << alternate << QStringList{pen(2), pen(3)}
            << QStringList{"polygon pen 2 brush caller", "polygon pen 3 brush caller"};
        QTest::addRow("paintHandle%s", suffix)
            << Painter::Handle << alternate << QStringList{brush, pen(0)}
            << QStringList{"ellipse pen 0 brush styling"};
        QTest::addRow("paintPath%s", suffix)
            << Painter::Path << alternate << QStringList{pen(2), pen(3)}
            << QStringList{"path pen 2 brush caller", "path pen 3 brush caller"};
        // The stem comes before the knob, so the ellipse is painted over the stem's upper end. The
        // stem is still drawn with the caller's brush, as the styling brush belongs to the knob
        // alone.
        QTest::addRow("paintRotationHandle%s", suffix)
            << Painter::Rotation << alternate
            << QStringList{QStringLiteral("handleSize"), pen(1), brush, pen(0)}
            << QStringList{"lines pen 1 brush caller", "ellipse pen 0 brush styling"};
        // The frame pen is queried once but used for two polygons, whereas the cross size is
        // queried four times. The exact count is part of the expectation, so storing the size in a
        // local variable inside paintTargetFrame would fail this row.
        QTest::addRow("paintTargetFrame%s", suffix)
            << Painter::Target << alternate
            << QStringList{pen(7), pen(9), pen(10), cross, cross, cross, cross}
            << QStringList{"polygon pen 7 brush caller", "polygon pen 7 brush caller",
                           "path pen 9 brush caller", "path pen 10 brush caller"};
    }
}

void tst_DrawUtils::queriesStylingInOrderAndDrawsWithIt()
{
    QFETCH(Painter, which);
    QFETCH(bool, alternate);
    QFETCH(QStringList, queries);
    QFETCH(QStringList, drawn);

    RecordingStyling styling;
    styleByRole(styling);
    Canvas canvas;
    // The red brush marks shapes for which the painting function kept the caller's brush.
    canvas.painter.setBrush(kCallerBrush);
    paintWith(which, &canvas.painter, &styling, alternate);

    // Queries and draw calls are compared as two separate lists. The order within each is pinned,
    // but how queries and drawing interleave is not.
    QCOMPARE(styling.log, queries);
    QCOMPARE(describe(canvas.device.calls()), drawn);
}

// Gives one row per DrawUtils function. The null-painter and state-restoring tests call this same
// slot for their data, so a change to the column or rows affects all three.
void tst_DrawUtils::nullStylingDrawsAndQueriesNothing_data()
{
    QTest::addColumn<Painter>("which");
    for (const Painter which : kAllPainters)
        QTest::newRow(painterName(which)) << which;
}

// A null styling must leave no trace: besides drawing nothing, the function has to hand back the
// painter with its pen, brush and transform as they were. A non-trivial world makes a lost
// transform noticeable.
void tst_DrawUtils::nullStylingDrawsAndQueriesNothing()
{
    QFETCH(Painter, which);

    Canvas canvas(rotated30Scaled3());
    const QPen pen(Qt::blue, 2);
    canvas.painter.setPen(pen);
    canvas.painter.setBrush(kCallerBrush);
    paintWith(which, &canvas.painter, nullptr);

    QVERIFY(canvas.device.calls().isEmpty());
    QCOMPARE(canvas.painter.pen(), pen);
    QCOMPARE(canvas.painter.brush(), kCallerBrush);
    QCOMPARE(canvas.painter.transform(), rotated30Scaled3());
}

void tst_DrawUtils::nullPainterWarnsAndQueriesNothing_data()
{
    nullStylingDrawsAndQueriesNothing_data();
}

void tst_DrawUtils::nullPainterWarnsAndQueriesNothing()
{
    QFETCH(Painter, which);

    RecordingStyling styling;
    const QString warning = QStringLiteral("DrawUtils::%1: cannot paint without a painter")
                                .arg(QLatin1String(painterName(which)));
    // Has to be registered before the call. It both silences the warning and demands it: Qt Test
    // fails the test if the exact text never arrives.
    QTest::ignoreMessage(QtWarningMsg, qPrintable(warning));
    paintWith(which, nullptr, &styling);
    QVERIFY(styling.log.isEmpty());
}

void tst_DrawUtils::restoresThePaintersState_data()
{
    nullStylingDrawsAndQueriesNothing_data();
}

void tst_DrawUtils::restoresThePaintersState()
{
    QFETCH(Painter, which);

    RecordingStyling styling;
    styleByRole(styling);
    // Set after styleByRole, which would otherwise replace it. Its width and dash style differ
    // from the caller's pen, so a leaked frame pen cannot pass for the original.
    styling.pens[StylingObject::FrameUnderRole] = QPen(Qt::darkRed, 3, Qt::DashLine);
    Canvas canvas(rotated30Scaled3());
    const QPen pen(Qt::blue, 2, Qt::DotLine);
    canvas.painter.setPen(pen);
    canvas.painter.setBrush(kCallerBrush);
    canvas.painter.setOpacity(0.5);
    paintWith(which, &canvas.painter, &styling);

    // Ensures the function really painted; an early return would satisfy the state checks below
    // without testing anything.
    QVERIFY(!canvas.device.calls().isEmpty());
    QCOMPARE(canvas.painter.pen(), pen);
    QCOMPARE(canvas.painter.brush(), kCallerBrush);
    QCOMPARE(canvas.painter.transform(), rotated30Scaled3());
    QCOMPARE(canvas.painter.opacity(), 0.5);

    // Every save was matched: the caller's own restore finds nothing left to pop.
    QTest::ignoreMessage(QtWarningMsg, "QPainter::restore: Unbalanced save/restore");
    // Had a save been left open, this restore would pop it silently, and the test would then fail
    // because the announced warning never came.
    canvas.painter.restore();
}

// The expected outline is given in device pixels: map kRect through the world, then move each edge
// inwards by half the wider pen. Under a 2x scale a 3-pixel pen insets by 1.5 device pixels, which
// is the 0.75 painter units in the first row's name.
void tst_DrawUtils::insetsTheFrameByHalfTheWiderPen_data()
{
    QTest::addColumn<Painter>("which");
    QTest::addColumn<QTransform>("world");
    QTest::addColumn<qreal>("underWidth");
    QTest::addColumn<qreal>("overWidth");
    QTest::addColumn<QRectF>("deviceOutline");

    // kRect (10, 20, 40, 30) at 2x lies on (20, 40, 80, 60) in device pixels.
    QTest::newRow("under 3 over 1 at 2x: inset 0.75")
        << Painter::Frame << QTransform::fromScale(2, 2) << 3.0 << 1.0
        << QRectF(21.5, 41.5, 77, 57);
    // Here the upper pen decides: half of 4 is 2, so (20, 40, 80, 60) shrinks to (22, 42, 76, 56).
    QTest::newRow("over wider than under")
        << Painter::Frame << QTransform::fromScale(2, 2) << 1.0 << 4.0 << QRectF(22, 42, 76, 56);
    QTest::newRow("identity, pen 2: inset 1")
        << Painter::Frame << QTransform() << 2.0 << 2.0 << QRectF(11, 21, 38, 28);
    // kRect maps to (20, 80, 80, 120). The inset is 1.5 device pixels on both axes although the
    // scales differ, giving (21.5, 81.5, 77, 117).
    QTest::newRow("non-uniform 2x4") << Painter::Frame << QTransform::fromScale(2, 4) << 3.0 << 1.0
                                     << QRectF(21.5, 81.5, 77, 117);
    QTest::newRow("translated") << Painter::Frame << QTransform::fromTranslate(5, -5) << 3.0 << 3.0
                                << QRectF(16.5, 16.5, 37, 27);
    // Qt strokes a zero-width pen one pixel wide, yet the inset follows the nominal width and is
    // therefore zero.
    QTest::newRow("zero-width pens: outline on the edge")
        << Painter::Frame << QTransform::fromScale(2, 2) << 0.0 << 0.0 << QRectF(20, 40, 80, 60);
    // The target frame has a single pen, so the test reads only `underWidth` for these rows and
    // `overWidth` has no effect.
    QTest::newRow("target frame pen 3 at 2x") << Painter::Target << QTransform::fromScale(2, 2)
                                              << 3.0 << 3.0 << QRectF(21.5, 41.5, 77, 57);
    QTest::newRow("target frame zero-width pen")
        << Painter::Target << QTransform() << 0.0 << 0.0 << QRectF(10, 20, 40, 30);
}

void tst_DrawUtils::insetsTheFrameByHalfTheWiderPen()
{
    QFETCH(Painter, which);
    QFETCH(QTransform, world);
    QFETCH(qreal, underWidth);
    QFETCH(qreal, overWidth);
    QFETCH(QRectF, deviceOutline);

    RecordingStyling styling;
    const int underRole =
        which == Painter::Frame ? StylingObject::FrameUnderRole : StylingObject::TargetFrameRole;
    const int overRole =
        which == Painter::Frame ? StylingObject::FrameOverRole : StylingObject::TargetFrameRole;
    styling.pens[underRole] = QPen(Qt::black, underWidth);
    // For the target frame both role variables name the same role, so assigning here
    // unconditionally would overwrite the pen just set.
    if (which == Painter::Frame)
        styling.pens[overRole] = QPen(Qt::white, overWidth);
    Canvas canvas(world);
    paintWith(which, &canvas.painter, &styling);

    const QList<DrawCall> calls = canvas.device.calls();
    // A lower bound rather than an exact count, because paintTargetFrame adds its cross after the
    // two outlines.
    QVERIFY(calls.size() >= 2);
    for (int i = 0; i < 2; ++i) {
        QCOMPARE(calls.at(i).kind, DrawCall::Polygon);
        QCOMPARE(calls.at(i).polygonMode, int(QPaintEngine::OddEvenMode));
        // The polygon's points are already in device pixels; with any other transform they would
        // be mapped twice and the pen width would be scaled.
        QVERIFY(calls.at(i).transform.isIdentity());
        // A QPolygonF made from a rectangle has five points, the first repeated at the end, so the
        // recorded outline must be closed and start at the top-left corner too.
        COMPARE_POLYGON(calls.at(i).polygon, QPolygonF(deviceOutline));
    }
    QCOMPARE(calls.at(0).pen.widthF(), underWidth);
    QCOMPARE(calls.at(1).pen.widthF(), which == Painter::Frame ? overWidth : underWidth);
}

void tst_DrawUtils::strokesFramesAndPathsInDevicePixels_data()
{
    QTest::addColumn<Painter>("which");
    QTest::addColumn<QTransform>("world");

    // These worlds rotate or shear, so most of them turn the rectangle into a shape that a QRectF
    // in device pixels cannot describe. Each is run for the frame and for the path.
    const QList<QPair<const char *, QTransform>> worlds = {
        {"rotated 30 scaled 3", rotated30Scaled3()},
        {"rotated 90", QTransform().rotate(90)},
        {"rotated -45 scaled 0.5", QTransform().rotate(-45).scale(0.5, 0.5)},
        {"sheared", QTransform().shear(0.5, 0)},
    };
    for (const auto &world : worlds) {
        QTest::addRow("paintFrame %s", world.first) << Painter::Frame << world.second;
        QTest::addRow("paintPath %s", world.first) << Painter::Path << world.second;
    }
}

void tst_DrawUtils::strokesFramesAndPathsInDevicePixels()
{
    QFETCH(Painter, which);
    QFETCH(QTransform, world);

    RecordingStyling styling;
    styling.pens[StylingObject::FrameUnderRole] = QPen(Qt::black, 3, Qt::DashLine);
    styling.pens[StylingObject::FrameOverRole] = QPen(Qt::white, 1);
    Canvas canvas(world);
    paintWith(which, &canvas.painter, &styling);

    const QList<DrawCall> calls = canvas.device.calls();
    QCOMPARE(calls.size(), 2);
    // Compares whole pens, so width and dash style must reach the device unscaled, whatever the
    // world transform is.
    QCOMPARE(calls.at(0).pen, styling.pens[StylingObject::FrameUnderRole]);
    QCOMPARE(calls.at(1).pen, styling.pens[StylingObject::FrameOverRole]);
    for (const DrawCall &call : calls) {
        QVERIFY2(fuzzyEqual(call.transform, QTransform()), "stroked with the world transform");
        if (which == Painter::Path) {
            QCOMPARE(call.kind, DrawCall::Path);
            // No inset: the device path is the path itself, mapped.
            COMPARE_POLYGON(call.path.toFillPolygon(), world.map(triangle()).toFillPolygon());
        } else {
            QCOMPARE(call.kind, DrawCall::Polygon);
            // One device pixel measured in painter units along each axis, times half of 3.
            const QSizeF pixel = world.inverted().mapRect(QRectF(0, 0, 1, 1)).size();
            // For a 30 degree turn at scale 3, a device pixel's bounding box in painter units has
            // sides of (cos 30 + sin 30) / 3, about 0.455, so dx and dy are about 0.683. For the
            // 0.5 shear the box is 1.5 by 1, giving dx 2.25 and dy 1.5.
            const qreal dx = pixel.width() * 1.5;
            const qreal dy = pixel.height() * 1.5;
            COMPARE_POLYGON(call.polygon, world.map(QPolygonF(kRect.adjusted(dx, dy, -dx, -dy))));
        }
    }
}

// The knob is a square of `handleSize` at the top of the rectangle, centred across it; the stem
// runs from the knob's centre to the middle of the bottom edge. With width 20 and size 10 the knob
// starts at x = (20 - 10) / 2 = 5 and the stem goes from (10, 5) to (10, 40).
void tst_DrawUtils::drawsTheRotationHandleInCurrentCoordinates_data()
{
    QTest::addColumn<QRectF>("rect");
    QTest::addColumn<int>("handleSize");
    QTest::addColumn<QTransform>("world");
    QTest::addColumn<QRectF>("knob");
    QTest::addColumn<QLineF>("stem");

    QTest::newRow("20x40, size 10") << QRectF(0, 0, 20, 40) << 10 << QTransform()
                                    << QRectF(5, 0, 10, 10) << QLineF(10, 5, 10, 40);
    // Coordinates do not change with the scale because the handle is drawn in painter units, so it
    // grows with the world, unlike frame pens and crosses.
    QTest::newRow("20x40, size 10, scaled 2: same coordinates")
        << QRectF(0, 0, 20, 40) << 10 << QTransform::fromScale(2, 2) << QRectF(5, 0, 10, 10)
        << QLineF(10, 5, 10, 40);
    QTest::newRow("standing on the origin")
        << QRectF(-10, -40, 20, 40) << 6 << QTransform().rotate(30) << QRectF(-3, -40, 6, 6)
        << QLineF(0, -37, 0, 0);
    // The knob is not clamped to the rectangle: (10 - 16) / 2 puts its left edge at -3, and it
    // overhangs by 3 on both sides.
    QTest::newRow("size wider than rect: centred, wider")
        << QRectF(0, 0, 10, 30) << 16 << QTransform() << QRectF(-3, 0, 16, 16)
        << QLineF(5, 8, 5, 30);
    QTest::newRow("size equal to width") << QRectF(0, 0, 10, 30) << 10 << QTransform()
                                         << QRectF(0, 0, 10, 10) << QLineF(5, 5, 5, 30);
}

void tst_DrawUtils::drawsTheRotationHandleInCurrentCoordinates()
{
    QFETCH(QRectF, rect);
    QFETCH(int, handleSize);
    QFETCH(QTransform, world);
    QFETCH(QRectF, knob);
    QFETCH(QLineF, stem);

    RecordingStyling styling;
    // Set before record(), which replaces pens and the handle brush but keeps this size.
    styling.handleSizeValue = handleSize;
    const QList<DrawCall> calls = record(Painter::Rotation, styling, world, rect);
    QCOMPARE(calls.size(), 2);
    QCOMPARE(calls.at(0).kind, DrawCall::Lines);
    QCOMPARE(calls.at(0).lines, QVector<QLineF>{stem});
    QCOMPARE(calls.at(0).transform, world);
    QCOMPARE(calls.at(1).kind, DrawCall::Ellipse);
    QCOMPARE(calls.at(1).rect, knob);
    QCOMPARE(calls.at(1).transform, world);
}

// The ellipse takes the rectangle as given, with no inset for the pen, and the world transform is
// passed on to the device rather than applied to the coordinates beforehand.
void tst_DrawUtils::drawsTheHandleEllipseInCurrentCoordinates()
{
    RecordingStyling styling;
    const QList<DrawCall> calls =
        record(Painter::Handle, styling, rotated30Scaled3(), QRectF(-3, -4, 6, 8));
    QCOMPARE(calls.size(), 1);
    QCOMPARE(calls.at(0).kind, DrawCall::Ellipse);
    QCOMPARE(calls.at(0).rect, QRectF(-3, -4, 6, 8));
    QCOMPARE(calls.at(0).transform, rotated30Scaled3());
    QCOMPARE(calls.at(0).pen, styling.pens[StylingObject::HandleRole]);
}

// `reach` is the length of each arm from the centre, half the cross size rounded down: 9 gives 4
// and 10 gives 5. It is counted in device pixels, so neither scaling nor rotation alters it.
void tst_DrawUtils::drawsAnUprightTargetCross_data()
{
    QTest::addColumn<int>("crossSize");
    QTest::addColumn<QTransform>("world");
    QTest::addColumn<QPointF>("centre");
    QTest::addColumn<int>("reach");

    // kRect's centre (30, 35), in device pixels.
    QTest::newRow("size 9: 4 each side") << 9 << QTransform() << QPointF(30, 35) << 4;
    QTest::newRow("size 10: 5 each side") << 10 << QTransform() << QPointF(30, 35) << 5;
    QTest::newRow("size 1: zero-length bars") << 1 << QTransform() << QPointF(30, 35) << 0;
    QTest::newRow("size 0: zero-length bars") << 0 << QTransform() << QPointF(30, 35) << 0;
    QTest::newRow("size 9 at 2x: still 4 pixels")
        << 9 << QTransform::fromScale(2, 2) << QPointF(60, 70) << 4;
    // A quarter turn maps (x, y) to (-y, x), which takes the centre (30, 35) to (-35, 30).
    QTest::newRow("size 10 rotated 90: upright")
        << 10 << QTransform().rotate(90) << QPointF(-35, 30) << 5;
    // The bounding box of the mapped rectangle has the same centre as the rectangle itself after
    // mapping, here about (65.4, 165.9), so taking the box's centre is exact enough for
    // fuzzyEqual.
    QTest::newRow("size 10 rotated 30 scaled 3: upright")
        << 10 << rotated30Scaled3() << rotated30Scaled3().mapRect(kRect).center() << 5;
}

void tst_DrawUtils::drawsAnUprightTargetCross()
{
    QFETCH(int, crossSize);
    QFETCH(QTransform, world);
    QFETCH(QPointF, centre);
    QFETCH(int, reach);

    RecordingStyling styling;
    styling.crossSizeValue = crossSize;
    const QList<DrawCall> calls = record(Painter::Target, styling, world);
    // Two outlines come first, followed by two crosses; the loops below rely on that order.
    QCOMPARE(calls.size(), 4);
    // The outline turns with the world transform, inset by half of its 1-pixel pen.
    const QSizeF pixel = world.inverted().mapRect(QRectF(0, 0, 1, 1)).size();
    const qreal dx = pixel.width() * 0.5;
    const qreal dy = pixel.height() * 0.5;
    for (int i = 0; i < 2; ++i) {
        QCOMPARE(calls.at(i).pen, styling.pens[StylingObject::TargetFrameRole]);
        COMPARE_POLYGON(calls.at(i).polygon,
                        world.map(QPolygonF(kRect.adjusted(dx, dy, -dx, -dy))));
    }
    for (int i = 2; i < 4; ++i) {
        const QPainterPath cross = calls.at(i).path;
        QCOMPARE(calls.at(i).kind, DrawCall::Path);
        QVERIFY(fuzzyEqual(calls.at(i).transform, QTransform()));
        if (reach == 0) {
            // QPainterPath drops zero-length segments: what is left sits on the centre.
            QVERIFY(cross.elementCount() >= 1);
            for (int e = 0; e < cross.elementCount(); ++e)
                QVERIFY(fuzzyEqual(QPointF(cross.elementAt(e)), centre));
            continue;
        }
        // The cross is one path of two separate bars, the vertical one first. Each is a moveTo and
        // a lineTo, so no stroke joins the end of one bar to the start of the other.
        QCOMPARE(cross.elementCount(), 4);
        const QPainterPath::Element top = cross.elementAt(0);
        const QPainterPath::Element bottom = cross.elementAt(1);
        const QPainterPath::Element left = cross.elementAt(2);
        const QPainterPath::Element right = cross.elementAt(3);
        QVERIFY(top.isMoveTo() && bottom.isLineTo() && left.isMoveTo() && right.isLineTo());
        // Device y grows downwards, so the top end is at minus `reach`.
        QVERIFY(fuzzyEqual(QPointF(top), centre + QPointF(0, -reach)));
        QVERIFY(fuzzyEqual(QPointF(bottom), centre + QPointF(0, reach)));
        QVERIFY(fuzzyEqual(QPointF(left), centre + QPointF(-reach, 0)));
        QVERIFY(fuzzyEqual(QPointF(right), centre + QPointF(reach, 0)));
    }
    // The under pen must come first, or it would cover the over pen's stroke.
    QCOMPARE(calls.at(2).pen, styling.pens[StylingObject::CrossUnderRole]);
    QCOMPARE(calls.at(3).pen, styling.pens[StylingObject::CrossOverRole]);
}

// Lists the expected brush of each draw call in drawing order, so the number of entries also fixes
// the number of calls.
void tst_DrawUtils::leavesTheCallersBrushToFramesAndPaths_data()
{
    QTest::addColumn<Painter>("which");
    QTest::addColumn<QBrush>("callerBrush");
    QTest::addColumn<QStringList>("brushes");

    const QStringList caller2{"caller", "caller"};
    QTest::newRow("paintFrame fills with a solid caller brush")
        << Painter::Frame << kCallerBrush << caller2;
    QTest::newRow("paintPath fills with a solid caller brush")
        << Painter::Path << kCallerBrush << caller2;
    QTest::newRow("paintTargetFrame fills with a solid caller brush")
        << Painter::Target << kCallerBrush << QStringList{"caller", "caller", "caller", "caller"};
    // A default QBrush has the style Qt::NoBrush. The outlines are still drawn twice, but without
    // a fill.
    QTest::newRow("paintFrame with no caller brush: no fill")
        << Painter::Frame << QBrush() << QStringList{"none", "none"};
    QTest::newRow("paintPath with no caller brush: no fill")
        << Painter::Path << QBrush() << QStringList{"none", "none"};
    QTest::newRow("paintHandle uses the styling brush")
        << Painter::Handle << kCallerBrush << QStringList{"styling"};
    // The first entry belongs to the stem. A line has no interior, so the caller's brush is
    // recorded there without being visible.
    QTest::newRow("paintRotationHandle knob uses the styling brush")
        << Painter::Rotation << kCallerBrush << QStringList{"caller", "styling"};
}

void tst_DrawUtils::leavesTheCallersBrushToFramesAndPaths()
{
    QFETCH(Painter, which);
    QFETCH(QBrush, callerBrush);
    QFETCH(QStringList, brushes);

    RecordingStyling styling;
    styleByRole(styling);
    Canvas canvas(QTransform::fromScale(2, 2));
    canvas.painter.setBrush(callerBrush);
    paintWith(which, &canvas.painter, &styling);

    QStringList actual;
    // Keeps only the last word of each description, which is the brush, so pens and shapes do not
    // matter in this test.
    for (const DrawCall &call : canvas.device.calls())
        actual << describe(call).section(QLatin1Char(' '), -1);
    QCOMPARE(actual, brushes);
    // Also covers the two handle functions, which switch to the styling brush and must put the
    // caller's brush back.
    QCOMPARE(canvas.painter.brush(), callerBrush);
}

// Supplies main() with an application object and runs the test class. The moc output is included
// below because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(tst_DrawUtils)
#include "tst_drawutils.moc"
