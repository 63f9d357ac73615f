// SPDX-License-Identifier: MIT
// Shift and Alt during scale drags: keep-aspect toggled, scaling about the frame centre.
#include <gvdecor/decoration/GroupDecoration.h>
#include <gvdecor/handles/ScaleHandle.h>
#include <gvdecor/tools/ScaleTool.h>
#include <gvdecor/tools/SizeTool.h>

#include "ScaleTesting.h"
#include "TestItems.h"

#include <QGraphicsRectItem>
#include <QTest>

#include <cmath>

// QTest stores the values of data columns by metatype, so the enum has to be declared as one
// before addColumn() and QFETCH can carry it.
Q_DECLARE_METATYPE(ScaleTool::AspectMode)

namespace {

// A rectangle (0, 0, 100, 50) at (200, 100), wrapped alone: the frame in the scene is
// (200, 100, 100, 50).
QGraphicsRectItem *frameItem()
{
    auto *item = new QGraphicsRectItem(QRectF(0, 0, 100, 50));
    // The default pen is one unit wide and would widen the bounding rectangle to 101 by 51, which
    // would shift the numbers expected below.
    item->setPen(Qt::NoPen);
    item->setPos(200, 100);
    return item;
}

} // namespace

// Each test drags a handle with simulated mouse events that carry their own modifiers, then
// compares the resulting frame with one worked out by hand. The tool is declared before the scene,
// so it is destroyed after the decoration that uses it.
class tst_ScaleModifiers : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void shiftTogglesKeepAspect_data();
    void shiftTogglesKeepAspect();
    void altScalesAboutTheFrameCentre_data();
    void altScalesAboutTheFrameCentre();
    void keysPressedAndReleasedMidDragActAtTheNextMove();
    void modifiersAreOffByDefault();
    void sizeToolResizesAboutTheCentreWithAlt();
};

void tst_ScaleModifiers::shiftTogglesKeepAspect_data()
{
    QTest::addColumn<ScaleTool::AspectMode>("mode");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<QRectF>("frame");

    // The bottom-right handle dragged from (300, 150) to (350, 200).
    const QRectF free(200, 100, 150, 100);
    // From the anchor (200, 100) the pointer is at (150, 100) and the grabbed corner at (100, 50):
    // (150 * 100 + 100 * 50) / (100 * 100 + 50 * 50) = 1.6.
    const QRectF kept(200, 100, 160, 80); // the projection onto the diagonal: factor 1.6
    QTest::newRow("free, no key") << ScaleTool::IgnoreAspect << Qt::KeyboardModifiers() << free;
    QTest::newRow("free, Shift keeps the aspect")
        << ScaleTool::IgnoreAspect << Qt::KeyboardModifiers(Qt::ShiftModifier) << kept;
    QTest::newRow("kept, no key") << ScaleTool::KeepAspect << Qt::KeyboardModifiers() << kept;
    QTest::newRow("kept, Shift frees it")
        << ScaleTool::KeepAspect << Qt::KeyboardModifiers(Qt::ShiftModifier) << free;
    // A key other than Shift must leave the mode as it was set, so the frame is that of the row
    // without a key.
    QTest::newRow("kept, Ctrl does nothing")
        << ScaleTool::KeepAspect << Qt::KeyboardModifiers(Qt::ControlModifier) << kept;
}

void tst_ScaleModifiers::shiftTogglesKeepAspect()
{
    QFETCH(ScaleTool::AspectMode, mode);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(QRectF, frame);

    ScaleTool tool(allScaleSections(), mode);
    // Set before the tool is installed, so the switch has to reach the handles when they are made;
    // the check after wrapping proves that it did.
    tool.setModifiersEnabled(true);
    DecoratedScene scene;
    scene.group->setTools({&tool});
    scene.wrap({frameItem()});
    QVERIFY(scaleHandle(&tool, Qt::BottomRightSection)->areModifiersEnabled());

    scene.mouse.press(QPointF(300, 150));
    // The press carries no modifiers, so the result shows that the mode is chosen from the keys
    // held during the move and not at the press.
    scene.mouse.move(QPointF(350, 200), modifiers);
    scene.mouse.release(QPointF(350, 200), Qt::LeftButton, modifiers);
    COMPARE_RECT(sceneFrame(scene), frame);
}

void tst_ScaleModifiers::altScalesAboutTheFrameCentre_data()
{
    QTest::addColumn<Qt::WindowFrameSection>("section");
    QTest::addColumn<QPointF>("offset");
    QTest::addColumn<QRectF>("frame");

    // Each handle pulled outward by 10 on the axes it moves: the opposite side goes out by 10
    // as well, and the centre (250, 125) stays.
    QTest::newRow("right") << Qt::RightSection << QPointF(10, 0) << QRectF(190, 100, 120, 50);
    QTest::newRow("left") << Qt::LeftSection << QPointF(-10, 0) << QRectF(190, 100, 120, 50);
    QTest::newRow("top") << Qt::TopSection << QPointF(0, -10) << QRectF(200, 90, 100, 70);
    QTest::newRow("bottom") << Qt::BottomSection << QPointF(0, 10) << QRectF(200, 90, 100, 70);
    QTest::newRow("top left") << Qt::TopLeftSection << QPointF(-10, -10)
                              << QRectF(190, 90, 120, 70);
    QTest::newRow("bottom right") << Qt::BottomRightSection << QPointF(10, 10)
                                  << QRectF(190, 90, 120, 70);
    // The corner goes in by 20 and 5 and the opposite one follows: 100 - 40 = 60 wide and 50 - 10
    // = 40 high, with the top left at (220, 105).
    QTest::newRow("bottom right, inward")
        << Qt::BottomRightSection << QPointF(-20, -5) << QRectF(220, 105, 60, 40);
}

void tst_ScaleModifiers::altScalesAboutTheFrameCentre()
{
    QFETCH(Qt::WindowFrameSection, section);
    QFETCH(QPointF, offset);
    QFETCH(QRectF, frame);

    ScaleTool tool(allScaleSections(), ScaleTool::IgnoreAspect);
    tool.setModifiersEnabled(true);
    DecoratedScene scene;
    scene.group->setTools({&tool});
    scene.wrap({frameItem()});

    // Starting from the exact centre of the handle makes the pointer's offset equal to the travel
    // of the grabbed side.
    const QPointF grip = sceneCentre(scaleHandle(&tool, section));
    scene.mouse.press(grip);
    scene.mouse.move(grip + offset, Qt::AltModifier);
    scene.mouse.release(grip + offset, Qt::LeftButton, Qt::AltModifier);
    COMPARE_RECT(sceneFrame(scene), frame);
}

// One drag runs through four states of the keys. Each step starts from the frame that the previous
// one left, so the expected frames build on each other and the order of the moves matters. The
// pointer stays at y = 150, on the bottom edge, which keeps the height at 50 until Shift is held.
void tst_ScaleModifiers::keysPressedAndReleasedMidDragActAtTheNextMove()
{
    ScaleTool tool(allScaleSections(), ScaleTool::IgnoreAspect);
    tool.setModifiersEnabled(true);
    DecoratedScene scene;
    scene.group->setTools({&tool});
    scene.wrap({frameItem()});

    scene.mouse.press(QPointF(300, 150));
    scene.mouse.move(QPointF(320, 150));
    COMPARE_RECT(sceneFrame(scene), QRectF(200, 100, 120, 50));
    // Alt pressed: the next move scales about the centre (260, 125).
    scene.mouse.move(QPointF(330, 150), Qt::AltModifier);
    // From the centre at x = 260 the pointer is 70 away, so the width is 140 and the left edge
    // goes out to 190.
    COMPARE_RECT(sceneFrame(scene), QRectF(190, 100, 140, 50));
    // Alt released: the left edge, where it now is, holds again.
    scene.mouse.move(QPointF(340, 150));
    COMPARE_RECT(sceneFrame(scene), QRectF(190, 100, 150, 50));
    // Shift pressed: the aspect 150:50 is kept.
    scene.mouse.move(QPointF(370, 150), Qt::ShiftModifier);
    const QRectF kept = sceneFrame(scene);
    // Only the ratio, the held corner and the growth are checked here, not the exact size that the
    // projection gives.
    QVERIFY(std::abs(kept.width() / kept.height() - 3) < 1e-9);
    COMPARE_POINT(kept.topLeft(), QPointF(190, 100), 1e-9);
    QVERIFY(kept.width() > 150);
    scene.mouse.release(QPointF(370, 150), Qt::LeftButton, Qt::ShiftModifier);
}

void tst_ScaleModifiers::modifiersAreOffByDefault()
{
    ScaleTool tool(allScaleSections(), ScaleTool::IgnoreAspect);
    QVERIFY(!tool.areModifiersEnabled());
    DecoratedScene scene;
    scene.group->setTools({&tool});
    scene.wrap({frameItem()});
    QVERIFY(!scaleHandle(&tool, Qt::BottomRightSection)->areModifiersEnabled());

    // Either key would show if it acted: Shift would give 160 by 80, and Alt a frame of 200 by 150
    // at (150, 50). The expected 150 by 100 is the plain free drag.
    const Qt::KeyboardModifiers both = Qt::ShiftModifier | Qt::AltModifier;
    scene.mouse.press(QPointF(300, 150), Qt::LeftButton, both);
    scene.mouse.move(QPointF(350, 200), both);
    scene.mouse.release(QPointF(350, 200), Qt::LeftButton, both);
    COMPARE_RECT(sceneFrame(scene), QRectF(200, 100, 150, 100));
}

// The size tool puts the change into the item's size and position and leaves the decoration's
// transform alone. With Alt, 10 outward at the corner adds 20 to each extent and moves the item
// back by 10 on both axes.
void tst_ScaleModifiers::sizeToolResizesAboutTheCentreWithAlt()
{
    SizeTool tool(allScaleSections(), ScaleTool::IgnoreAspect);
    tool.setModifiersEnabled(true);
    DecoratedScene scene;
    scene.group->setTools({&tool});
    auto *item = new SizedObject(QSizeF(100, 50));
    item->setPos(200, 100);
    scene.wrap({item});

    scene.mouse.press(QPointF(300, 150));
    scene.mouse.move(QPointF(310, 160), Qt::AltModifier);
    scene.mouse.release(QPointF(310, 160), Qt::LeftButton, Qt::AltModifier);
    COMPARE_SIZE(item->size(), QSizeF(120, 70), 1e-9);
    COMPARE_POINT(item->scenePos(), QPointF(190, 90), 1e-9);
    QVERIFY(scene.group->transform().isIdentity());
}

// The moc output is included below because the Q_OBJECT class is defined in this source file and
// not in a header.
QTEST_MAIN(tst_ScaleModifiers)
#include "tst_scalemodifiers.moc"
