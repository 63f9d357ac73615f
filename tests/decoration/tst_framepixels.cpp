// SPDX-License-Identifier: MIT
// The decoration's frame as a view shows it, at fractional positions and zoom levels.
#include <gvdecor/decoration/GroupDecoration.h>

#include "RecordingStyling.h"
#include "SmearedPixels.h"

#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QImage>
#include <QPainter>
#include <QTest>

namespace {

const QRgb kBackground = qRgb(255, 255, 255);

// The frame of a decoration wrapping an invisible (12.3, 7.6, 61.7, 33.4) rectangle, rendered
// antialiased from the scene rectangle `source` into a 160 x 120 image.
QImage renderFrame(const QRectF &source, bool pixelAligned)
{
    RecordingStyling styling;
    styling.setPixelAligned(pixelAligned);
    QPen pen(Qt::black, 1, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin);
    pen.setCosmetic(true);
    styling.pens[StylingObject::FrameUnderRole] = pen;
    styling.pens[StylingObject::FrameOverRole] = pen;

    QGraphicsScene scene;
    auto *item = new QGraphicsRectItem(QRectF(0, 0, 61.7, 33.4));
    item->setPen(Qt::NoPen);
    item->setPos(12.3, 7.6);
    scene.addItem(item);
    auto *group = new GroupDecoration;
    scene.addItem(group);
    group->setItems({item});
    group->setStylingObject(&styling);
    group->setBoundsVisible(true);

    QImage image(160, 120, QImage::Format_RGB32);
    image.fill(kBackground);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    scene.render(&painter, QRectF(0, 0, 160, 120), source, Qt::IgnoreAspectRatio);
    return image;
}

} // namespace

class tst_FramePixels : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void frameLandsOnWholePixels_data();
    void frameLandsOnWholePixels();
};

void tst_FramePixels::frameLandsOnWholePixels_data()
{
    QTest::addColumn<QRectF>("source");
    // 160 x 120 device pixels show this much of the scene: zoom = 160 / width.
    QTest::newRow("zoom 1 at a fraction") << QRectF(-0.35, -0.8, 160, 120);
    QTest::newRow("zoom 1.6") << QRectF(-3.1, -2.7, 100, 75);
    QTest::newRow("zoom 1.37") << QRectF(-1.9, -4.45, 116.8, 87.6);
    QTest::newRow("zoom 0.8") << QRectF(-20.2, -15.05, 200, 150);
}

void tst_FramePixels::frameLandsOnWholePixels()
{
    QFETCH(QRectF, source);
    QCOMPARE(smearedPixels(renderFrame(source, true), kBackground, qRgb(0, 0, 0)), 0);
    // Unaligned, the same frame smears its lines over two pixels.
    QVERIFY(smearedPixels(renderFrame(source, false), kBackground, qRgb(0, 0, 0)) > 0);
}

QTEST_MAIN(tst_FramePixels)
#include "tst_framepixels.moc"
