// SPDX-License-Identifier: MIT
#include <gvdecor/decoration/GroupDecoration.h>
#include <gvdecor/styling/PaletteStyling.h>
#include <gvdecor/tools/ScaleTool.h>

#include <QApplication>
#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QImage>
#include <QPainter>
#include <QPalette>
#include <QtTest>

namespace {

// Distinct colours, so that a pixel or a pen tells which palette role it came from.
QPalette testPalette(const QColor &highlight, const QColor &base, const QColor &link)
{
    // Every role not set below keeps its application value, and setColor without a colour group
    // sets the role for the active, inactive and disabled groups alike, so no lookup depends on
    // the state of a window.
    QPalette palette = QApplication::palette();
    palette.setColor(QPalette::Highlight, highlight);
    palette.setColor(QPalette::Base, base);
    palette.setColor(QPalette::Link, link);
    return palette;
}

// All three are opaque and differ from the white that the paint test fills its image with, so a
// pixel can be compared for the exact colour.
const QColor kHighlight(200, 0, 100);
const QColor kBase(250, 250, 210);
const QColor kLink(0, 120, 40);

// Sets the application palette for one test and gives the previous one back.
class PaletteScope
{
public:
    // The old palette is stored by the initialiser, before the body replaces it. Taken any later,
    // it would be the test's own palette that is put back.
    explicit PaletteScope(const QPalette &palette)
        : m_previous(QApplication::palette())
    {
        QApplication::setPalette(palette);
    }
    // A failed QCOMPARE or QVERIFY leaves the test function early. Restoring in the destructor
    // covers that way out too, so a failure does not change the colours the next test starts from.
    ~PaletteScope() { QApplication::setPalette(m_previous); }

private:
    QPalette m_previous;
};

// A host that wants its own frame line and nothing else changed.
class DashedFrameStyling : public PaletteStyling
{
public:
    using PaletteStyling::PaletteStyling;

    QPen pen(int role, bool alternate) override
    {
        // Other roles go to the base class with both arguments unchanged, so hostOverridesOneRole
        // can compare them with the pens of a plain PaletteStyling.
        if (role != FrameOverRole)
            return PaletteStyling::pen(role, alternate);
        // The qualified call reaches the base version; an unqualified one would call this override
        // again without end. Only the style is changed on the result, so colour, width and
        // cosmetic flag still come from the palette styling.
        QPen pen = PaletteStyling::pen(role, alternate);
        pen.setStyle(Qt::DashLine);
        return pen;
    }
};

} // namespace

// The colour tests build a palette from the three constants, put it in place with a PaletteScope
// and compare what PaletteStyling answers. The size tests need no palette, and the last test
// follows the colours through a real decoration into an image.
class tst_PaletteStyling : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void givesUsableCosmeticPens_data();
    void givesUsableCosmeticPens();
    void fillsOnlyHandles_data();
    void fillsOnlyHandles();
    void followsPaletteChanges();
    void hasSensibleSizes();
    void refusesSizesBelowOne_data();
    void refusesSizesBelowOne();
    void hostOverridesOneRole();
    void paintsDecorationInTheHighlightColour();
};

void tst_PaletteStyling::givesUsableCosmeticPens_data()
{
    QTest::addColumn<int>("role");
    QTest::addColumn<bool>("alternate");
    QTest::addColumn<QColor>("colour");
    QTest::addColumn<qreal>("width");

    // `under` settles both expectations of a role: an under stroke is 3 wide in the base colour,
    // the others are 1 wide in the highlight or link colour.
    const struct
    {
        const char *name;
        StylingObject::StyleRole role;
        bool under;
    } roles[] = {
        {"handle", StylingObject::HandleRole, false},
        {"rotation stem", StylingObject::RotationStemRole, false},
        {"frame under", StylingObject::FrameUnderRole, true},
        {"frame over", StylingObject::FrameOverRole, false},
        {"target frame", StylingObject::TargetFrameRole, false},
        {"cross under", StylingObject::CrossUnderRole, true},
        {"cross over", StylingObject::CrossOverRole, false},
    };
    for (const auto &r : roles) {
        for (bool alternate : {false, true}) {
            // An under stroke ignores `alternate`: "frame under, alternate" expects kBase at width
            // 3, while "frame over, alternate" expects kLink at width 1. Seven roles, each with
            // and without `alternate`, give 14 rows.
            const QColor colour = r.under ? kBase : (alternate ? kLink : kHighlight);
            QTest::addRow("%s%s", r.name, alternate ? ", alternate" : "")
                << int(r.role) << alternate << colour << qreal(r.under ? 3 : 1);
        }
    }
}

void tst_PaletteStyling::givesUsableCosmeticPens()
{
    QFETCH(int, role);
    QFETCH(bool, alternate);
    QFETCH(QColor, colour);
    QFETCH(qreal, width);

    const PaletteScope scope(testPalette(kHighlight, kBase, kLink));
    PaletteStyling styling;
    const QPen pen = styling.pen(role, alternate);
    QVERIFY(pen.style() != Qt::NoPen);
    // A cosmetic pen keeps its width in device pixels under any transform, so the widths of 1 and
    // 3 hold at every zoom.
    QVERIFY(pen.isCosmetic());
    QCOMPARE(pen.widthF(), width);
    QCOMPARE(pen.color(), colour);
    QCOMPARE(pen.brush().style(), Qt::SolidPattern);
    // color() has to agree with the pen for the same role and flag, since a caller may ask for
    // either.
    QCOMPARE(styling.color(role, alternate), colour);
}

void tst_PaletteStyling::fillsOnlyHandles_data()
{
    QTest::addColumn<int>("role");
    QTest::addColumn<bool>("alternate");
    QTest::addColumn<bool>("filled");

    // The two handle rows expect the same result, because `alternate` changes a handle's outline
    // but not its fill.
    QTest::newRow("handle") << int(StylingObject::HandleRole) << false << true;
    QTest::newRow("handle, alternate") << int(StylingObject::HandleRole) << true << true;
    QTest::newRow("frame over") << int(StylingObject::FrameOverRole) << false << false;
    QTest::newRow("frame under") << int(StylingObject::FrameUnderRole) << false << false;
    QTest::newRow("target frame") << int(StylingObject::TargetFrameRole) << true << false;
}

void tst_PaletteStyling::fillsOnlyHandles()
{
    QFETCH(int, role);
    QFETCH(bool, alternate);
    QFETCH(bool, filled);

    const PaletteScope scope(testPalette(kHighlight, kBase, kLink));
    PaletteStyling styling;
    const QBrush brush = styling.brush(role, alternate);
    QCOMPARE(brush.style(), filled ? Qt::SolidPattern : Qt::NoBrush);
    // The colour matters only for a brush that paints; for NoBrush the style alone is compared.
    if (filled)
        QCOMPARE(brush.color(), kBase);
}

void tst_PaletteStyling::followsPaletteChanges()
{
    // Built before the palette is replaced, and used for all the checks below, so colours
    // remembered at construction would fail them.
    PaletteStyling styling;
    {
        const PaletteScope scope(testPalette(kHighlight, kBase, kLink));
        QCOMPARE(styling.pen(StylingObject::FrameOverRole, false).color(), kHighlight);
        QCOMPARE(styling.brush(StylingObject::HandleRole, false).color(), kBase);
        // This second change goes past the scope object, which still holds the palette from before
        // both changes and brings that one back at the closing brace.
        QApplication::setPalette(testPalette(Qt::darkCyan, Qt::black, Qt::yellow));
        QCOMPARE(styling.pen(StylingObject::FrameOverRole, false).color(), QColor(Qt::darkCyan));
        QCOMPARE(styling.pen(StylingObject::FrameOverRole, true).color(), QColor(Qt::yellow));
        QCOMPARE(styling.pen(StylingObject::FrameUnderRole, false).color(), QColor(Qt::black));
        QCOMPARE(styling.brush(StylingObject::HandleRole, false).color(), QColor(Qt::black));
    }
    // The scope has ended, so the same styling object must now answer with the restored
    // application palette.
    QCOMPARE(styling.pen(StylingObject::HandleRole, false).color(),
             QApplication::palette().color(QPalette::Highlight));
}

void tst_PaletteStyling::hasSensibleSizes()
{
    PaletteStyling styling;
    QCOMPARE(styling.handleSize(), 8);
    QCOMPARE(styling.crossSize(), 9);
    // 12 and 15 differ from the defaults and from each other, so a setter that wrote the other
    // size would show.
    styling.setHandleSize(12);
    styling.setCrossSize(15);
    QCOMPARE(styling.handleSize(), 12);
    QCOMPARE(styling.crossSize(), 15);
}

void tst_PaletteStyling::refusesSizesBelowOne_data()
{
    QTest::addColumn<int>("size");
    QTest::newRow("zero") << 0;
    QTest::newRow("negative") << -4;
}

void tst_PaletteStyling::refusesSizesBelowOne()
{
    QFETCH(int, size);
    PaletteStyling styling;
    // The expected message has to be announced before the call that prints it, and the test fails
    // if it never comes. The text must match exactly: for -4 it reads "ignoring -4, the size must
    // be at least 1".
    QTest::ignoreMessage(QtWarningMsg,
                         qPrintable(QStringLiteral("PaletteStyling::setHandleSize: ignoring %1, "
                                                   "the size must be at least 1")
                                        .arg(size)));
    styling.setHandleSize(size);
    QTest::ignoreMessage(QtWarningMsg,
                         qPrintable(QStringLiteral("PaletteStyling::setCrossSize: ignoring %1, "
                                                   "the size must be at least 1")
                                        .arg(size)));
    styling.setCrossSize(size);
    // A refused size leaves the earlier value standing, here the defaults 8 and 9; it is not
    // raised to 1.
    QCOMPARE(styling.handleSize(), 8);
    QCOMPARE(styling.crossSize(), 9);
}

void tst_PaletteStyling::hostOverridesOneRole()
{
    const PaletteScope scope(testPalette(kHighlight, kBase, kLink));
    DashedFrameStyling host;
    PaletteStyling plain;
    // Calls go through the base pointer, the way code that knows only StylingObject reaches a
    // host's override.
    StylingObject *styling = &host;

    QCOMPARE(styling->pen(StylingObject::FrameOverRole, false).style(), Qt::DashLine);
    QCOMPARE(styling->pen(StylingObject::FrameOverRole, false).color(), kHighlight);
    for (int role : {StylingObject::HandleRole, StylingObject::FrameUnderRole,
                     StylingObject::TargetFrameRole, StylingObject::CrossOverRole})
        QCOMPARE(styling->pen(role, false), plain.pen(role, false));
    QCOMPARE(styling->brush(StylingObject::HandleRole, false),
             plain.brush(StylingObject::HandleRole, false));
}

void tst_PaletteStyling::paintsDecorationInTheHighlightColour()
{
    // Declared first and so destroyed last: the test palette stays in force until the scene and
    // everything in it are gone.
    const PaletteScope scope(testPalette(kHighlight, kBase, kLink));
    QGraphicsScene scene;
    auto *decoration = new GroupDecoration;
    scene.addItem(decoration);
    // The item has neither pen nor brush, so the coloured pixels can only come from the
    // decoration. At (40, 40) it spans x 40 to 140 and y 40 to 100.
    auto *item = scene.addRect(QRectF(0, 0, 100, 60), Qt::NoPen, Qt::NoBrush);
    item->setPos(40, 40);
    ScaleTool tool({Qt::BottomRightSection}, ScaleTool::IgnoreAspect);
    decoration->setTools({&tool});
    PaletteStyling styling;
    decoration->setStylingObject(&styling);
    decoration->setBoundsVisible(true);
    decoration->setItems({item});

    QImage image(200, 160, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    // Source and target are the same size, so one scene unit is one pixel and scene positions can
    // be used directly as pixel positions below.
    scene.render(&painter, QRectF(0, 0, 200, 160), QRectF(0, 0, 200, 160));
    painter.end();

    // The frame's top edge away from the handles, and the outline of the corner handle.
    const QRgb highlight = kHighlight.rgb();
    // x = 90 is the middle of the top edge. Rows 37 to 43 leave room around y = 40 for rounding,
    // yet exactly one of them may have the highlight colour, as the over line is 1 pixel wide.
    int onTopEdge = 0;
    for (int y = 37; y <= 43; ++y)
        onTopEdge += image.pixel(90, y) == highlight;
    QCOMPARE(onTopEdge, 1);
    // With the over line on row 40, the 3-pixel under line covers rows 39 to 41 and shows in the
    // base colour beside it. One of the two neighbours is enough.
    QVERIFY(image.pixel(90, 39) == kBase.rgb() || image.pixel(90, 41) == kBase.rgb());
    // Row 100 passes through the handle on the corner (140, 100), so it crosses the outline once
    // on the left and once on the right: at least 2 highlight pixels. The centre pixel checked
    // last shows the handle's own fill.
    int onHandle = 0;
    for (int x = 130; x <= 150; ++x)
        onHandle += image.pixel(x, 100) == highlight;
    QVERIFY2(onHandle >= 2, qPrintable(QString::number(onHandle)));
    QCOMPARE(image.pixel(140, 100), kBase.rgb());
}

QTEST_MAIN(tst_PaletteStyling)
#include "tst_palettestyling.moc"
