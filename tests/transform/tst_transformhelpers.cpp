// SPDX-License-Identifier: MIT
#include <gvdecor/transform/TransformHelpers.h>

#include "Geometry.h"

#include <QtTest>

#include <cmath>
#include <limits>

namespace {

// Absolute for matrix entries up to 1 and relative above that in nearlyEqual; in the angle checks
// it is a limit in degrees.
const double kTolerance = 1e-9;
const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

// Scale first, then rotate, then translate: the shape the library's transforms have.
QTransform composed(const QSizeF &scale, double angle, const QPointF &translation)
{
    // QTransform multiplies row vectors, so the leftmost factor acts first. With scale 2 x 4, 90
    // degrees and translation (5, -3), the point (1, 0) goes to (2, 0), then (0, 2), then (5, -1).
    // Because the translation comes last, it ends up unscaled and unrotated in dx and dy.
    return QTransform::fromScale(scale.width(), scale.height()) * QTransform().rotate(angle)
        * QTransform::fromTranslate(translation.x(), translation.y());
}

// Compares all nine entries, the projective ones included. The tolerance scales with `b`, so the
// expected matrix belongs in second place.
bool nearlyEqual(const QTransform &a, const QTransform &b)
{
    const double as[] = {a.m11(), a.m12(), a.m13(), a.m21(), a.m22(),
                         a.m23(), a.m31(), a.m32(), a.m33()};
    const double bs[] = {b.m11(), b.m12(), b.m13(), b.m21(), b.m22(),
                         b.m23(), b.m31(), b.m32(), b.m33()};
    for (int i = 0; i < 9; ++i) {
        // Written as a negated `<=` so that NaN counts as a difference: every comparison with NaN
        // is false, and `>` would let it pass. The floor of 1 keeps the limit usable for entries
        // near zero.
        if (!(std::abs(as[i] - bs[i]) <= kTolerance * std::max(1.0, std::abs(bs[i]))))
            return false;
    }
    return true;
}

// Mixes quarter turns, an angle close to the half turn, negative values and one beyond a full
// turn: 725 is two turns plus 5 degrees and has to act like 5. 180 and -180 name the same
// direction.
const QList<double> kTargetAngles = {0, 30, 90, 179.5, 180, 270, -45, -180, 725};

// Exact comparison: QCOMPARE on doubles is fuzzy, these must not be.
#define VERIFY_EXACT(actual, expected)                                                             \
    QVERIFY2((actual) == (expected),                                                               \
             qPrintable(QStringLiteral(#actual " = %1, expected %2")                               \
                            .arg(actual, 0, 'g', 17)                                               \
                            .arg(expected, 0, 'g', 17)))

} // namespace

// Lets the enum be used as a column type in addColumn and QFETCH. The macro specialises a Qt
// template, so it has to stay at global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(Qt::WindowFrameSection)

class tst_TransformHelpers : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void decomposesScaleRotationTranslation_data();
    void decomposesScaleRotationTranslation();
    void setRotationReplacesOnlyTheRotation_data();
    void setRotationReplacesOnlyTheRotation();
    void setRotationAlignsAxesExactly_data();
    void setRotationAlignsAxesExactly();
    void setRotationIgnoresANonFiniteAngle_data();
    void setRotationIgnoresANonFiniteAngle();
    void extractRotationStaysInHalfOpenRange_data();
    void extractRotationStaysInHalfOpenRange();
    void staysFiniteForAnyTransform_data();
    void staysFiniteForAnyTransform();
    void resizeFactorCarriesPressOntoPointer_data();
    void resizeFactorCarriesPressOntoPointer();
    void resizeFactorKeepsAspectOnCorners_data();
    void resizeFactorKeepsAspectOnCorners();
    void resizeFactorRefusesDegenerateMoves_data();
    void resizeFactorRefusesDegenerateMoves();
};

// Crosses 5 scales, 13 angles and 3 translations into 195 rows, which
// setRotationReplacesOnlyTheRotation reuses.
void tst_TransformHelpers::decomposesScaleRotationTranslation_data()
{
    QTest::addColumn<QSizeF>("scale");
    QTest::addColumn<double>("angle");
    QTest::addColumn<QPointF>("translation");

    // All scales are positive, because a mirrored x axis would turn the extracted angle by 180
    // degrees. The last pair differs by a factor of a million between the axes, which would expose
    // an angle taken from a mixture of both.
    const QList<QSizeF> scales = {QSizeF(1, 1), QSizeF(2, 2), QSizeF(0.5, 3), QSizeF(3, 0.25),
                                  QSizeF(1e-3, 1e3)};
    const QList<double> angles = {0, 15, 45, 90, 135, 180, 225, 270, 315, 359.9, -30, -90, 400};
    const QList<QPointF> translations = {QPointF(0, 0), QPointF(12.5, -7), QPointF(-1e4, 3e3)};
    for (const QSizeF &s : scales) {
        for (const double a : angles) {
            for (const QPointF &t : translations) {
                QTest::addRow("scale %gx%g, %g deg, at (%g,%g)", s.width(), s.height(), a, t.x(),
                              t.y())
                    << s << a << t;
            }
        }
    }
}

void tst_TransformHelpers::decomposesScaleRotationTranslation()
{
    QFETCH(QSizeF, scale);
    QFETCH(double, angle);
    QFETCH(QPointF, translation);

    const QTransform t = composed(scale, angle, translation);
    const double extracted = Tessel::ExtractRotation(t);
    // The input angle may lie outside the range that comes back: 225 is extracted as -135 and 400
    // as 40. Hence the check on angular distance instead of a plain comparison.
    QVERIFY2(angleDistance(extracted, angle) <= kTolerance, QByteArray::number(extracted, 'g', 17));
    QCOMPARE(Tessel::ExtractTranslate(t), translation);
    // The fuzzy comparison above would accept a rounded value; the translation has to come back
    // without any rounding.
    VERIFY_EXACT(Tessel::ExtractTranslate(t).x(), translation.x());
    VERIFY_EXACT(Tessel::ExtractTranslate(t).y(), translation.y());
}

void tst_TransformHelpers::setRotationReplacesOnlyTheRotation_data()
{
    // Same starting transforms as the decomposition test, so a change to those rows changes both
    // tests.
    decomposesScaleRotationTranslation_data();
}

void tst_TransformHelpers::setRotationReplacesOnlyTheRotation()
{
    QFETCH(QSizeF, scale);
    QFETCH(double, angle);
    QFETCH(QPointF, translation);

    const QTransform t = composed(scale, angle, translation);
    // Targets are looped over inside the test instead of being rows: 195 rows times 9 targets
    // would otherwise make 1755 entries. The failure messages therefore name the target.
    for (const double target : kTargetAngles) {
        // The angle is absolute, not added to the present one: a transform at 45 degrees set to 30
        // must match one composed at 30, with scale and translation as before.
        const QTransform set = Tessel::SetRotation(t, target);
        const QTransform expected = composed(scale, target, translation);
        QVERIFY2(nearlyEqual(set, expected),
                 qPrintable(QStringLiteral("to %1: %2 != %3")
                                .arg(target)
                                .arg(describe(set), describe(expected))));
        // The turn is about the local origin, which maps to (dx, dy), so the translation may not
        // change even in the last bit.
        VERIFY_EXACT(set.dx(), translation.x());
        VERIFY_EXACT(set.dy(), translation.y());
        // Reads the angle back through the other helper, so the two must agree on direction and
        // zero. A target of 270 comes back as -90, which is the same angle.
        const double back = Tessel::ExtractRotation(set);
        QVERIFY2(angleDistance(back, target) <= kTolerance,
                 QByteArray::number(target) + " came back as " + QByteArray::number(back, 'g', 17));
    }
}

// The sine and cosine are written out because computing them from radians gives a tiny remainder
// in place of 0, and the test demands true zeros. Angles below 0 and above 360 must be reduced to
// the same exact values: 450 behaves as 90.
void tst_TransformHelpers::setRotationAlignsAxesExactly_data()
{
    QTest::addColumn<double>("angle");
    QTest::addColumn<double>("cos");
    QTest::addColumn<double>("sin");

    QTest::newRow("0") << 0.0 << 1.0 << 0.0;
    QTest::newRow("90") << 90.0 << 0.0 << 1.0;
    QTest::newRow("180") << 180.0 << -1.0 << 0.0;
    QTest::newRow("270") << 270.0 << 0.0 << -1.0;
    QTest::newRow("-90") << -90.0 << 0.0 << -1.0;
    QTest::newRow("-180") << -180.0 << -1.0 << 0.0;
    QTest::newRow("450") << 450.0 << 0.0 << 1.0;
    QTest::newRow("720") << 720.0 << 1.0 << 0.0;
}

void tst_TransformHelpers::setRotationAlignsAxesExactly()
{
    QFETCH(double, angle);
    QFETCH(double, cos);
    QFETCH(double, sin);

    // From a rotated start too: the axes must come out exact, not merely close, so that a
    // snapped group maps rectangles onto rectangles.
    QList<double> starts;
    // Gives 50 starts, from -180 to about 177.7. Apart from the first, none falls on a quarter
    // turn, so the exact zeros cannot simply be carried over from the input.
    for (double from = -180.0; from < 180.0; from += 7.3)
        starts << from;
    for (const double from : starts) {
        const QTransform set =
            Tessel::SetRotation(composed(QSizeF(2, 4), from, QPointF(5, -3)), angle);
        // The x axis has length 2 and the y axis length 4. At 90 degrees the entries are 0, 2, -4
        // and 0, meaning x points along +y and y along -x.
        const double expected[] = {2 * cos, 2 * sin, -4 * sin, 4 * cos};
        const double actual[] = {set.m11(), set.m12(), set.m21(), set.m22()};
        for (int i = 0; i < 4; ++i) {
            // Zeros must be exact, while the other entries may carry rounding from recovering the
            // axis lengths out of a rotated start. `==` treats -0 as 0, so the sign of a zero does
            // not matter.
            if (expected[i] == 0.0)
                VERIFY_EXACT(actual[i], 0.0);
            else
                QVERIFY2(std::abs(actual[i] - expected[i]) <= kTolerance,
                         qPrintable(describe(set)));
        }
        VERIFY_EXACT(set.dx(), 5.0);
        VERIFY_EXACT(set.dy(), -3.0);
    }
}

void tst_TransformHelpers::setRotationIgnoresANonFiniteAngle_data()
{
    QTest::addColumn<double>("angle");
    QTest::newRow("NaN") << kNaN;
    QTest::newRow("+inf") << kInf;
    QTest::newRow("-inf") << -kInf;
}

void tst_TransformHelpers::setRotationIgnoresANonFiniteAngle()
{
    QFETCH(double, angle);

    const QTransform t = composed(QSizeF(2, 3), 30, QPointF(4, 5));
    // Has to precede the call. This overload matches the whole text, so rewording the warning
    // breaks the test.
    QTest::ignoreMessage(QtWarningMsg, "Tessel::SetRotation: ignoring a non-finite angle");
    // A refused angle hands back the input transform as it was, not the identity and not one
    // filled with NaN.
    QCOMPARE(Tessel::SetRotation(t, angle), t);
}

// The range is open at -180 and closed at 180, so a half turn has a single representation. The
// rows approach it from both sides and from beyond a full turn, as 540 does.
void tst_TransformHelpers::extractRotationStaysInHalfOpenRange_data()
{
    QTest::addColumn<QTransform>("transform");
    QTest::addColumn<double>("expected");

    QTest::newRow("identity") << QTransform() << 0.0;
    QTest::newRow("half turn, +0 shear term") << QTransform(-1, 0.0, 0, -1, 0, 0) << 180.0;
    // With a negative zero as sine and -1 as cosine, atan2 yields minus pi, which is -180 degrees
    // and outside the range. This row requires it to be folded to 180.
    QTest::newRow("half turn, -0 shear term") << QTransform(-1, -0.0, 0, -1, 0, 0) << 180.0;
    QTest::newRow("rotate(-180)") << QTransform().rotate(-180) << 180.0;
    QTest::newRow("rotate(540)") << QTransform().rotate(540) << 180.0;
    QTest::newRow("rotate(-90)") << QTransform().rotate(-90) << -90.0;
    QTest::newRow("rotate(350)") << QTransform().rotate(350) << -10.0;
    // Only the direction of the x axis counts. It points to -x here, so the angle is 180 although
    // the transform is a mirror and not a turn.
    QTest::newRow("mirrored x") << QTransform::fromScale(-1, 1) << 180.0;
}

void tst_TransformHelpers::extractRotationStaysInHalfOpenRange()
{
    QFETCH(QTransform, transform);
    QFETCH(double, expected);

    const double angle = Tessel::ExtractRotation(transform);
    // Checked separately from the distance below: a comparison that takes 40 for 400, as the
    // decomposition rows need, would also take -180 for 180.
    QVERIFY2(angle > -180.0 && angle <= 180.0, QByteArray::number(angle, 'g', 17));
    QVERIFY2(angleDistance(angle, expected) <= kTolerance, QByteArray::number(angle, 'g', 17));
}

// `hasXAxis` is true if m11 and m12 are not both zero, so that the x axis has a direction to read
// an angle from. A collapsed y axis does not matter for that.
void tst_TransformHelpers::staysFiniteForAnyTransform_data()
{
    QTest::addColumn<QTransform>("transform");
    QTest::addColumn<bool>("hasXAxis");

    QTest::newRow("mirrored x") << composed(QSizeF(-2, 3), 30, QPointF(4, 5)) << true;
    QTest::newRow("mirrored y") << composed(QSizeF(2, -3), 200, QPointF(4, 5)) << true;
    QTest::newRow("sheared") << QTransform().shear(0.5, 0.25).rotate(40).translate(3, 1) << true;
    QTest::newRow("sheared then rotated")
        << QTransform::fromScale(2, 1) * QTransform().shear(0.7, 0) * QTransform().rotate(-70)
        << true;
    QTest::newRow("y axis collapsed") << QTransform(2, 1, 0, 0, 3, 4) << true;
    QTest::newRow("x axis collapsed") << QTransform(0, 0, 1, 2, 3, 4) << false;
    QTest::newRow("all zero") << QTransform(0, 0, 0, 0, 0, 0) << false;
    // The third column holds non-zero projective terms, which setting a rotation must pass through
    // untouched.
    QTest::newRow("projective") << QTransform(1, 0.5, 0.001, 0.25, 2, 0.002, 5, 6, 1) << true;
    // Squaring entries of this size overflows to infinity, so an axis length taken naively as the
    // root of a sum of squares would spoil the result.
    QTest::newRow("huge") << composed(QSizeF(1e300, 1e299), 33, QPointF(1e300, -1e300)) << true;
    // The opposite case: squares of such entries underflow to zero, and the x axis would seem to
    // be missing although the row expects it to be found.
    QTest::newRow("tiny") << composed(QSizeF(1e-300, 1e-290), 123, QPointF(1e-300, 0)) << true;
}

void tst_TransformHelpers::staysFiniteForAnyTransform()
{
    QFETCH(QTransform, transform);
    QFETCH(bool, hasXAxis);

    // Without an x axis there is no direction to measure, and the answer must be exactly the
    // neutral 0 rather than NaN.
    const double angle = Tessel::ExtractRotation(transform);
    QVERIFY(std::isfinite(angle));
    QVERIFY(angle > -180.0 && angle <= 180.0);
    if (!hasXAxis)
        QCOMPARE(angle, 0.0);
    // The raw dx and dy are expected, also for the projective row.
    QCOMPARE(Tessel::ExtractTranslate(transform), QPointF(transform.dx(), transform.dy()));

    // Runs for collapsed transforms as well: with no angle to replace, the result must still
    // consist of finite numbers.
    for (const double target : kTargetAngles) {
        const QTransform set = Tessel::SetRotation(transform, target);
        const double m[] = {set.m11(), set.m12(), set.m13(), set.m21(), set.m22(),
                            set.m23(), set.m31(), set.m32(), set.m33()};
        for (const double v : m)
            QVERIFY2(std::isfinite(v), qPrintable(describe(set)));
        QCOMPARE(set.dx(), transform.dx());
        QCOMPARE(set.dy(), transform.dy());
        QCOMPARE(set.m13(), transform.m13());
        QCOMPARE(set.m23(), transform.m23());
        QCOMPARE(set.m33(), transform.m33());
        // Area and orientation survive: a mirrored group stays mirrored.
        const double before = transform.m11() * transform.m22() - transform.m12() * transform.m21();
        // The determinant gives the area factor, and its sign tells a mirror from a plain turn.
        // The row scaled by -2 x 3 has -6 before and must have -6 after; +6 would mean the
        // mirroring was lost.
        const double after = set.m11() * set.m22() - set.m12() * set.m21();
        // The huge row's determinant overflows, which leaves nothing to compare. For a determinant
        // of zero the floor of 1e-300 keeps the limit above zero.
        if (std::isfinite(before))
            QVERIFY2(std::abs(after - before) <= 1e-9 * std::max(std::abs(before), 1e-300),
                     QByteArray::number(before) + " became " + QByteArray::number(after));
        if (hasXAxis)
            QVERIFY(angleDistance(Tessel::ExtractRotation(set), target) <= kTolerance);
    }
}

// The factor on a moved axis is (current - anchor) / (press - anchor). For the left handle that is
// (-50 - 100) / (0 - 100) = 1.5, while the height stays at 1.
void tst_TransformHelpers::resizeFactorCarriesPressOntoPointer_data()
{
    QTest::addColumn<Qt::WindowFrameSection>("section");
    QTest::addColumn<bool>("keepAspect");
    QTest::addColumn<QPointF>("anchor");
    QTest::addColumn<QPointF>("press");
    QTest::addColumn<QPointF>("current");
    QTest::addColumn<QSizeF>("factor");

    // A frame (0, 0, 100, 50); each handle's anchor is the opposite handle.
    struct Row
    {
        const char *name;
        Qt::WindowFrameSection section;
        QPointF anchor, press, current;
        QSizeF free, kept;
    };
    // `free` is the factor without and `kept` the one with a fixed aspect ratio. An empty `kept`
    // is an invalid QSizeF and marks corners whose axes ask for different factors. The press
    // inside the handle shows that distances start at the press point and not at the corner: 48 /
    // 96 and 26 / 52 both give 0.5.
    const Row rows[] = {
        {"left", Qt::LeftSection, {100, 25}, {0, 25}, {-50, 10}, {1.5, 1}, {1.5, 1.5}},
        {"right", Qt::RightSection, {0, 25}, {100, 25}, {150, 40}, {1.5, 1}, {1.5, 1.5}},
        {"top", Qt::TopSection, {50, 50}, {50, 0}, {70, -25}, {1, 1.5}, {1.5, 1.5}},
        {"bottom", Qt::BottomSection, {50, 0}, {50, 50}, {20, 25}, {1, 0.5}, {0.5, 0.5}},
        {"right, pointer off the handle's line",
         Qt::RightSection,
         {0, 25},
         {100, 20},
         {50, 90},
         {0.5, 1},
         {0.5, 0.5}},
        {"top left, along the diagonal",
         Qt::TopLeftSection,
         {100, 50},
         {0, 0},
         {-100, -50},
         {2, 2},
         {2, 2}},
        {"top right", Qt::TopRightSection, {0, 50}, {100, 0}, {50, -50}, {0.5, 2}, {}},
        {"bottom right", Qt::BottomRightSection, {0, 0}, {100, 50}, {300, 25}, {3, 0.5}, {}},
        {"bottom left", Qt::BottomLeftSection, {100, 0}, {0, 50}, {75, 100}, {0.25, 2}, {}},
        {"bottom right, along the diagonal",
         Qt::BottomRightSection,
         {0, 0},
         {100, 50},
         {50, 25},
         {0.5, 0.5},
         {0.5, 0.5}},
        {"press inside the handle, off the corner",
         Qt::BottomRightSection,
         {0, 0},
         {96, 52},
         {48, 26},
         {0.5, 0.5},
         {0.5, 0.5}},
    };
    for (const Row &row : rows) {
        QTest::addRow("%s", row.name)
            << row.section << false << row.anchor << row.press << row.current << row.free;
        // Eleven rows give eleven free cases and eight with the aspect kept. The three corners
        // left out here are of the kind that resizeFactorKeepsAspectOnCorners bounds instead of
        // fixing a value.
        if (row.kept.isValid()) {
            QTest::addRow("%s, keep aspect", row.name)
                << row.section << true << row.anchor << row.press << row.current << row.kept;
        }
    }
}

void tst_TransformHelpers::resizeFactorCarriesPressOntoPointer()
{
    QFETCH(Qt::WindowFrameSection, section);
    QFETCH(bool, keepAspect);
    QFETCH(QPointF, anchor);
    QFETCH(QPointF, press);
    QFETCH(QPointF, current);
    QFETCH(QSizeF, factor);

    const QSizeF result =
        Tessel::CalculateResizeFactor(anchor, press, current, keepAspect, section);
    // An invalid size is how the function refuses a move, so this separates a refusal from a wrong
    // factor.
    QVERIFY(result.isValid());
    QCOMPARE(result, factor);

    const bool side = section == Qt::LeftSection || section == Qt::RightSection
        || section == Qt::TopSection || section == Qt::BottomSection;
    // Left and right handles move x only, so for them the height is the factor that must stay at 1
    // and y is left out of the landing check.
    const bool horizontal = section == Qt::LeftSection || section == Qt::RightSection;
    if (keepAspect) {
        // Both sides have to carry the very same number; two factors that are merely close would
        // change the proportions.
        VERIFY_EXACT(result.width(), result.height());
    } else if (side) {
        // The axis a side does not move keeps exactly its size.
        VERIFY_EXACT(horizontal ? result.height() : result.width(), 1.0);
    }

    // The scale about the anchor lands the press point on the pointer along the moved axes.
    const QPointF landed = anchor
        + QPointF((press.x() - anchor.x()) * result.width(),
                  (press.y() - anchor.y()) * result.height());
    // Top and bottom handles do not follow the pointer on x: in the "top" row it moves sideways
    // from 50 to 70 without any effect. The corner rows with kept aspect lie on the diagonal, so
    // they can land on both axes.
    if (section != Qt::TopSection && section != Qt::BottomSection)
        QCOMPARE(landed.x(), current.x());
    if (!horizontal)
        QCOMPARE(landed.y(), current.y());
}

// The axes disagree in these rows, so no single factor satisfies both: "wider" asks for 2 on x and
// 1 on y, "one axis grows, one shrinks" for 1.5 and 0.2. The test accepts any uniform factor
// between the two.
void tst_TransformHelpers::resizeFactorKeepsAspectOnCorners_data()
{
    QTest::addColumn<Qt::WindowFrameSection>("section");
    QTest::addColumn<QPointF>("anchor");
    QTest::addColumn<QPointF>("press");
    QTest::addColumn<QPointF>("current");

    QTest::newRow("bottom right, wider")
        << Qt::BottomRightSection << QPointF(0, 0) << QPointF(100, 50) << QPointF(200, 50);
    QTest::newRow("bottom right, taller")
        << Qt::BottomRightSection << QPointF(0, 0) << QPointF(100, 50) << QPointF(100, 150);
    QTest::newRow("top left, narrower")
        << Qt::TopLeftSection << QPointF(100, 50) << QPointF(0, 0) << QPointF(60, -20);
    QTest::newRow("top right, one axis grows, one shrinks")
        << Qt::TopRightSection << QPointF(0, 50) << QPointF(100, 0) << QPointF(150, 40);
    // The press has no vertical distance from the anchor, so y gives no factor. Only x counts, and
    // (-50 - 100) / (0 - 100) pins the result to 1.5.
    QTest::newRow("bottom left, press on the anchor's row")
        << Qt::BottomLeftSection << QPointF(100, 0) << QPointF(0, 0) << QPointF(-50, 30);
}

void tst_TransformHelpers::resizeFactorKeepsAspectOnCorners()
{
    QFETCH(Qt::WindowFrameSection, section);
    QFETCH(QPointF, anchor);
    QFETCH(QPointF, press);
    QFETCH(QPointF, current);

    const QSizeF result = Tessel::CalculateResizeFactor(anchor, press, current, true, section);
    QVERIFY(result.isValid());
    VERIFY_EXACT(result.width(), result.height());
    QVERIFY(result.width() > 0);

    // One uniform factor between what each axis alone would ask for (where it asks anything).
    QList<double> perAxis;
    // Skips an axis on which press and anchor coincide, which would mean dividing by zero.
    if (press.x() != anchor.x())
        perAxis << (current.x() - anchor.x()) / (press.x() - anchor.x());
    if (press.y() != anchor.y())
        perAxis << (current.y() - anchor.y()) / (press.y() - anchor.y());
    // Dereferencing the bounds below needs at least one entry, so in every row the press must
    // differ from the anchor on some axis.
    const auto bounds = std::minmax_element(perAxis.cbegin(), perAxis.cend());
    QVERIFY2(result.width() >= *bounds.first - kTolerance
                 && result.width() <= *bounds.second + kTolerance,
             QByteArray::number(result.width()));
}

void tst_TransformHelpers::resizeFactorRefusesDegenerateMoves_data()
{
    QTest::addColumn<Qt::WindowFrameSection>("section");
    QTest::addColumn<bool>("keepAspect");
    QTest::addColumn<QPointF>("anchor");
    QTest::addColumn<QPointF>("press");
    QTest::addColumn<QPointF>("current");

    struct Row
    {
        const char *name;
        Qt::WindowFrameSection section;
        QPointF anchor, press, current;
        // False leaves out the keep-aspect variant. With "x on the anchor" the width factor is 0
        // but the height asks for (-20 - 50) / (0 - 50) = 1.4, so a uniform factor may be valid
        // where two separate ones are not.
        bool alsoKept = true; // a uniform factor would still be positive and finite
    };
    // Refusals fall into a few kinds: a factor of zero or below, which would collapse or flip the
    // frame; a press level with the anchor, which leaves nothing to divide by; a quotient too
    // large for a double, as 1e300 / 1e-300; a non-finite coordinate, even on an axis the handle
    // does not move; and a section that is no resize handle.
    const Row rows[] = {
        {"right, pointer on the anchor", Qt::RightSection, {0, 25}, {100, 25}, {0, 30}},
        {"right, pointer past the anchor", Qt::RightSection, {0, 25}, {100, 25}, {-20, 25}},
        {"right, press on the anchor's axis", Qt::RightSection, {0, 25}, {0, 10}, {50, 25}},
        {"left, pointer past the anchor", Qt::LeftSection, {100, 25}, {0, 25}, {130, 25}},
        {"top, pointer on the anchor", Qt::TopSection, {50, 50}, {50, 0}, {10, 50}},
        {"bottom, pointer past the anchor", Qt::BottomSection, {50, 0}, {50, 50}, {50, -1}},
        {"bottom, press on the anchor's axis", Qt::BottomSection, {50, 0}, {20, 0}, {50, 40}},
        {"top left, x on the anchor", Qt::TopLeftSection, {100, 50}, {0, 0}, {100, -20}, false},
        {"top left, y past the anchor", Qt::TopLeftSection, {100, 50}, {0, 0}, {-20, 60}, false},
        {"top right, press on the anchor's column",
         Qt::TopRightSection,
         {0, 50},
         {0, 0},
         {50, -10},
         false},
        {"bottom right, past the anchor", Qt::BottomRightSection, {0, 0}, {100, 50}, {-100, -50}},
        {"bottom right, pointer on the anchor", Qt::BottomRightSection, {0, 0}, {100, 50}, {0, 0}},
        {"bottom right, press on the anchor", Qt::BottomRightSection, {0, 0}, {0, 0}, {10, 10}},
        {"factor overflows", Qt::RightSection, {0, 0}, {1e-300, 0}, {1e300, 0}},
        {"NaN pointer", Qt::RightSection, {0, 25}, {100, 25}, {kNaN, 25}},
        {"NaN on the axis a side does not move", Qt::RightSection, {0, 25}, {100, 25}, {150, kNaN}},
        {"infinite pointer", Qt::BottomRightSection, {0, 0}, {100, 50}, {kInf, 60}},
        {"infinite press", Qt::TopSection, {50, 50}, {50, -kInf}, {50, 0}},
        {"NaN anchor", Qt::TopLeftSection, {kNaN, 50}, {0, 0}, {-10, -10}},
        {"no section", Qt::NoSection, {0, 0}, {100, 50}, {200, 100}},
        {"not a frame section", Qt::TitleBarArea, {0, 0}, {100, 50}, {200, 100}},
    };
    for (const Row &row : rows) {
        // Runs each move with and without a fixed aspect ratio, except for the three rows that opt
        // out, which makes 39 cases from 21 rows.
        for (const bool keep : {false, true}) {
            if (keep && !row.alsoKept)
                continue;
            QTest::addRow("%s%s", row.name, keep ? ", keep aspect" : "")
                << row.section << keep << row.anchor << row.press << row.current;
        }
    }
}

void tst_TransformHelpers::resizeFactorRefusesDegenerateMoves()
{
    QFETCH(Qt::WindowFrameSection, section);
    QFETCH(bool, keepAspect);
    QFETCH(QPointF, anchor);
    QFETCH(QPointF, press);
    QFETCH(QPointF, current);

    const QSizeF result =
        Tessel::CalculateResizeFactor(anchor, press, current, keepAspect, section);
    // QSizeF counts zero and infinity as valid, so returning a collapsed or overflowed factor
    // fails here; at least one side has to be negative or NaN.
    QVERIFY2(!result.isValid(),
             qPrintable(QStringLiteral("%1 x %2").arg(result.width()).arg(result.height())));
}

QTEST_MAIN(tst_TransformHelpers)
#include "tst_transformhelpers.moc"
