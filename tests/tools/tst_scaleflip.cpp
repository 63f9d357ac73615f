// SPDX-License-Identifier: MIT
// A ScaleTool drag past the opposite side: it stops there by default, mirrors the group with
// flipping on, never leaves a singular transform, and undo puts the group back exactly.
#include <gvdecor/decoration/GroupDecoration.h>
#include <gvdecor/selection/SelectionDecorator.h>
#include <gvdecor/tools/RotationTool.h>
#include <gvdecor/tools/ScaleTool.h>

#include "Geometry.h"
#include "GroupScene.h"
#include "ViewFixture.h"

#include <QGraphicsRectItem>
#include <QMouseEvent>
#include <QTest>
#include <QUndoStack>

namespace {

// Item rectangles are read back through composed transforms, so they are matched within 1e-6
// instead of exactly.
bool nearRect(const QRectF &a, const QRectF &b)
{
    return fuzzyEqual(a, b, 1e-6);
}

const QSet<Qt::WindowFrameSection> allSections = {
    Qt::LeftSection,  Qt::TopLeftSection,     Qt::TopSection,    Qt::TopRightSection,
    Qt::RightSection, Qt::BottomRightSection, Qt::BottomSection, Qt::BottomLeftSection};

// One 100 x 60 item at the scene origin, selected under a decorator whose only tool is a ScaleTool
// with flipping on or off. Each test builds its own, so no transform or undo entry carries over.
struct FlipView
{
    explicit FlipView(bool flip)
        : decorator(&fixture.scene, &fixture.view)
    {
        // The stack and the factory go in before the item is selected below, so both are in place
        // when the selection changes.
        decorator.setUndoStack(&stack);
        // flip is captured by value because the stored factory may run after this constructor has
        // returned. The tool takes the owner it is handed as its parent.
        decorator.setToolFactory([flip](const QList<QGraphicsItem *> &, QObject *owner) {
            auto *scale = new ScaleTool(allSections, ScaleTool::IgnoreAspect, owner);
            scale->setFlipEnabled(flip);
            return QList<AbstractTool *>{scale};
        });
        item = new QGraphicsRectItem(0, 0, 100, 60);
        // A pen would widen the bounding rectangle by half its width on each side. Without one,
        // sceneBoundingRect() is the plain (0, 0, 100, 60) the tests compare with.
        item->setPen(Qt::NoPen);
        item->setBrush(Qt::gray);
        item->setFlags(QGraphicsItem::ItemIsMovable | QGraphicsItem::ItemIsSelectable);
        fixture.scene.addItem(item);
        item->setSelected(true);
    }

    // Searches the decoration the decorator has at the time of the call, so the item must be
    // selected by then. Callers check the result for null.
    QGraphicsObject *handle(const QString &name) const
    {
        return toolHandleNamed(decorator.decoration(), name);
    }

    // Keep this order: the decorator is given the addresses of the fixture's scene and view and of
    // the stack, so it must be built after them and destroyed before them.
    ViewFixture fixture;
    QUndoStack stack;
    SelectionDecorator decorator;
    // Owned by the scene since addItem(), so nothing here deletes it.
    QGraphicsRectItem *item;
};

} // namespace

class tst_ScaleFlip : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void dragPastTheOppositeSide_data();
    void dragPastTheOppositeSide();
    void pointerOnTheAnchorKeepsAnExtent();
    void aSideHandleDraggedNarrowKeepsItsDrag();
    void flipIsOffByDefault();
};

void tst_ScaleFlip::dragPastTheOppositeSide_data()
{
    QTest::addColumn<QString>("handle");
    QTest::addColumn<QPointF>("to");
    QTest::addColumn<bool>("flipX");
    QTest::addColumn<bool>("flipY");
    // Where the item shows after a flipping drag; without flipping the drag stops short of
    // the anchor and nothing is mirrored.
    QTest::addColumn<QRectF>("flipped");

    // The item spans (0, 0) .. (100, 60).
    QTest::newRow("right") << "right_handle" << QPointF(-50, 30) << true << false
                           << QRectF(-50, 0, 50, 60);
    // The anchor is the right side, x = 100. The pointer at 150 leaves a mirrored item 50 wide,
    // from 100 to 150.
    QTest::newRow("left") << "left_handle" << QPointF(150, 30) << true << false
                          << QRectF(100, 0, 50, 60);
    // Here y = 60 is fixed, and the pointer at 90 gives 90 - 60 = 30 of height below it.
    QTest::newRow("top") << "top_handle" << QPointF(50, 90) << false << true
                         << QRectF(0, 60, 100, 30);
    QTest::newRow("bottom") << "bottom_handle" << QPointF(50, -30) << false << true
                            << QRectF(0, -30, 100, 30);
    // A corner handle anchors the opposite corner, here (0, 0), and the pointer crosses it on both
    // axes.
    QTest::newRow("bottom-right") << "bottom_right_handle" << QPointF(-50, -30) << true << true
                                  << QRectF(-50, -30, 50, 30);
    QTest::newRow("top-left") << "top_left_handle" << QPointF(150, 90) << true << true
                              << QRectF(100, 60, 50, 30);
    QTest::newRow("top-right") << "top_right_handle" << QPointF(-50, 90) << true << true
                               << QRectF(-50, 60, 50, 30);
    QTest::newRow("bottom-left") << "bottom_left_handle" << QPointF(150, -30) << true << true
                                 << QRectF(100, -30, 50, 30);
    // The anchor is (0, 60). x = -40 is past it, so that axis mirrors to a width of 40; y = 20 is
    // not, so the height only shrinks to 60 - 20 = 40.
    QTest::newRow("right, only across on x")
        << "top_right_handle" << QPointF(-40, 20) << true << false << QRectF(-40, 20, 40, 40);
}

void tst_ScaleFlip::dragPastTheOppositeSide()
{
    QFETCH(QString, handle);
    QFETCH(QPointF, to);
    QFETCH(bool, flipX);
    QFETCH(bool, flipY);
    QFETCH(QRectF, flipped);

    // Both modes run the same drag, each on a fresh view, so the second pass starts from an
    // untouched item and an empty stack.
    for (bool flip : {true, false}) {
        FlipView view(flip);
        QVERIFY(view.fixture.show());
        const QTransform before = view.item->sceneTransform();
        QObject *knob = view.handle(handle);
        QVERIFY(knob);
        const auto *grabbed = static_cast<QGraphicsObject *>(knob);
        const QPoint from = view.fixture.toViewport(grabbed, QPointF());
        view.fixture.drag(from, view.fixture.toViewport(to), 12);

        const GroupDecoration *decoration = view.decorator.decoration();
        QVERIFY(decoration);
        const QTransform t = decoration->transform();
        // A scale of zero on either axis would make the determinant zero, and this would fail in
        // both modes.
        QVERIFY(t.isInvertible());
        const QRectF shown = view.item->sceneBoundingRect();
        if (flip) {
            // A mirrored axis has a negative scale: m11 carries the sign for x, m22 for y.
            // Comparing with the flags also catches a flip on an axis the pointer did not cross.
            QCOMPARE(t.m11() < 0, flipX);
            QCOMPARE(t.m22() < 0, flipY);
            QVERIFY2(nearRect(shown, flipped), qPrintable(describe(QPolygonF(shown))));
        } else {
            // The rows hold no rectangle for this mode, so only the signs, a non-empty extent and
            // a difference from the mirrored result are checked.
            QVERIFY(t.m11() > 0);
            QVERIFY(t.m22() > 0);
            QVERIFY(shown.width() > 0 && shown.height() > 0);
            QVERIFY(!nearRect(shown, flipped));
        }
        // All the moves of one drag must end up as a single undo entry, or the one undo() below
        // would not take the item all the way back.
        QCOMPARE(view.stack.count(), 1);
        view.stack.undo();
        QCOMPARE(view.item->sceneTransform(), before);
        QCOMPARE(view.item->sceneBoundingRect(), QRectF(0, 0, 100, 60));
        view.stack.redo();
        // The expected rectangle applies to the flipping pass only; !flip lets the other pass
        // through.
        QVERIFY2(!flip || nearRect(view.item->sceneBoundingRect(), flipped),
                 qPrintable(describe(QPolygonF(view.item->sceneBoundingRect()))));
    }
}

void tst_ScaleFlip::pointerOnTheAnchorKeepsAnExtent()
{
    FlipView view(true);
    QVERIFY(view.fixture.show());
    auto *right = view.handle(QStringLiteral("right_handle"));
    QVERIFY(right);
    const QPoint from = view.fixture.toViewport(right, QPointF());
    // Ends on the left side, the anchor: the frame keeps one pixel, on either side.
    view.fixture.drag(from, view.fixture.toViewport(QPointF(0, 30)), 7);
    const QTransform t = view.decorator.decoration()->transform();
    QVERIFY(t.isInvertible());
    // The remaining pixel may lie on either side of the anchor, so the sign is left open.
    QVERIFY(std::abs(t.m11()) > 0);
    const QRectF shown = view.item->sceneBoundingRect();
    // The lower bound allows 1e-9 for rounding; the upper one makes sure the frame really shrank
    // to about a pixel.
    QVERIFY2(shown.width() >= 1 - 1e-9 && shown.width() < 2,
             qPrintable(describe(QPolygonF(shown))));
    // And grows again from there, on the side the pointer takes.
    const QPoint back = view.fixture.toViewport(right, QPointF());
    // The handle moved with its side, so its viewport position was mapped again for this second
    // drag. Ending at x = 80 must give a width of 80 whichever side the pixel was on.
    view.fixture.drag(back, view.fixture.toViewport(QPointF(80, 30)), 5);
    QVERIFY2(nearRect(view.item->sceneBoundingRect(), QRectF(0, 0, 80, 60)),
             qPrintable(describe(QPolygonF(view.item->sceneBoundingRect()))));
}

void tst_ScaleFlip::aSideHandleDraggedNarrowKeepsItsDrag()
{
    // Lifted above every item, side handles hide on a frame too narrow for them; the one being
    // dragged must not, or it loses the mouse and the drag ends under the pointer.
    FlipView view(false);
    QVERIFY(view.fixture.show());
    QGraphicsObject *right = view.handle(QStringLiteral("right_handle"));
    QVERIFY(right);
    const QPoint from = view.fixture.toViewport(right, QPointF());
    view.fixture.press(from);
    // The frame narrows to 3 and widens again within one press. Had the handle lost the mouse on
    // the way, the later moves would do nothing and the width would not reach 90.
    for (int x : {80, 50, 20, 6, 3, 20, 60, 90})
        view.fixture.move(view.fixture.toViewport(QPointF(x, 30)));
    view.fixture.release(view.fixture.toViewport(QPointF(90, 30)));
    QVERIFY2(nearRect(view.item->sceneBoundingRect(), QRectF(0, 0, 90, 60)),
             qPrintable(describe(QPolygonF(view.item->sceneBoundingRect()))));
}

void tst_ScaleFlip::flipIsOffByDefault()
{
    // FlipView calls setFlipEnabled() itself, so the default can only be seen on a bare tool.
    ScaleTool tool(allSections, ScaleTool::IgnoreAspect);
    QVERIFY(!tool.isFlipEnabled());
    QCOMPARE(tool.resizeMode(), ScaleTool::ScaleGroup);
}

// The Q_OBJECT class is declared in this .cpp, so its moc file has to be included here as well.
QTEST_MAIN(tst_ScaleFlip)
#include "tst_scaleflip.moc"
