// SPDX-License-Identifier: MIT
// Snapping of handle drags: the edges a resize handle moves, and a point handle's point.
#include <gvdecor/decoration/GroupDecoration.h>
#include <gvdecor/selection/SelectionDecorator.h>
#include <gvdecor/tools/PointTool.h>
#include <gvdecor/tools/ScaleTool.h>
#include <gvdecor/transform/SnapSettings.h>

#include "Geometry.h"
#include "GroupScene.h"
#include "TestItems.h"
#include "ViewFixture.h"

#include <QApplication>
#include <QGraphicsRectItem>
#include <QMouseEvent>
#include <QTest>

#include <limits>

namespace {

// Drags handles through a real view and checks where snapping leaves the item or the point. Each
// test takes its rows from the _data() slot of its name, builds a fresh fixture with the grid on,
// shows it and finds the handle by name before any mouse input. The resize test sends its own
// moves, since it needs modifiers and a look at the guide before the release; the point test uses
// the fixture's drag(). In both, no guide may be left after the release.
const QSet<Qt::WindowFrameSection> allSections = {
    Qt::LeftSection,  Qt::TopLeftSection,     Qt::TopSection,    Qt::TopRightSection,
    Qt::RightSection, Qt::BottomRightSection, Qt::BottomSection, Qt::BottomLeftSection};

// Whether a guide shows: the library's top-most item, above every other.
bool guideShown(const QGraphicsScene &scene)
{
    // Visibility is not asked, so a guide counts as gone once it leaves the scene or its bounds
    // are empty.
    for (const QGraphicsItem *item : scene.items()) {
        // The layer that lifts the handles stands as high, with the handles in it.
        if (item->zValue() == std::numeric_limits<qreal>::max() && !item->parentItem()
            && item->childItems().isEmpty() && !item->boundingRect().isEmpty())
            return true;
    }
    return false;
}

// ViewFixture::move() sends no modifiers, so the row with Ctrl needs this one. The left button is
// passed as held, not as the button that changed, since a move changes none.
void moveWith(ViewFixture &fixture, const QPoint &pos, Qt::KeyboardModifiers modifiers)
{
    QWidget *viewport = fixture.view.viewport();
    QMouseEvent event(QEvent::MouseMove, pos, viewport->mapToGlobal(pos), Qt::NoButton,
                      Qt::LeftButton, modifiers);
    QApplication::sendEvent(viewport, &event);
}

} // namespace

class tst_HandleSnapping : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void resizeHandleSnapsItsEdges_data();
    void resizeHandleSnapsItsEdges();
    void pointHandleSnapsItsPoint_data();
    void pointHandleSnapsItsPoint();
};

void tst_HandleSnapping::resizeHandleSnapsItsEdges_data()
{
    QTest::addColumn<QString>("handle");
    QTest::addColumn<QPointF>("to");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QRectF>("expected");
    QTest::addColumn<bool>("guide");

    // The item spans (0, 0) .. (50, 50); grid lines every 100, another item from x 130 on.
    QTest::newRow("right edge to the grid, within")
        << "right_handle" << QPointF(96, 25) << 0 << QRectF(0, 0, 100, 50) << false;
    // 91 is 9 short of the line at 100 and stays; 96 in the row above is 4 short and is drawn in.
    QTest::newRow("right edge, just outside")
        << "right_handle" << QPointF(91, 25) << 0 << QRectF(0, 0, 91, 50) << false;
    // 126 is 4 short of the other item's left edge and 26 past the grid line at 100, so the item's
    // edge takes it. This is the one row that expects a guide; snapping to the grid shows none.
    QTest::newRow("right edge to another item")
        << "right_handle" << QPointF(126, 25) << 0 << QRectF(0, 0, 130, 50) << true;
    // Ends where the first row does, so Ctrl alone makes the difference between 96 and 100.
    QTest::newRow("suspended by Ctrl") << "right_handle" << QPointF(96, 25)
                                       << int(Qt::ControlModifier) << QRectF(0, 0, 96, 50) << false;
    // -95 goes on to -100 while the right edge stays at 50, which makes the width 150.
    QTest::newRow("left edge to the grid")
        << "left_handle" << QPointF(-95, 25) << 0 << QRectF(-100, 0, 150, 50) << false;
    // Each axis snaps for itself: x goes back from 105 to 100, y goes on from 94 to 100.
    QTest::newRow("bottom-right corner, both axes")
        << "bottom_right_handle" << QPointF(105, 94) << 0 << QRectF(0, 0, 100, 100) << false;
}

void tst_HandleSnapping::resizeHandleSnapsItsEdges()
{
    QFETCH(QString, handle);
    QFETCH(QPointF, to);
    QFETCH(int, modifiers);
    QFETCH(QRectF, expected);
    QFETCH(bool, guide);

    ViewFixture fixture;
    SelectionDecorator decorator(&fixture.scene, &fixture.view);
    decorator.setToolFactory([](const QList<QGraphicsItem *> &, QObject *owner) {
        return QList<AbstractTool *>{new ScaleTool(allSections, ScaleTool::IgnoreAspect, owner)};
    });
    SnapSettings settings;
    settings.setGridEnabled(true);
    settings.setGridSpacing(QSizeF(100, 100));
    settings.setItemSnappingEnabled(true);
    decorator.setSnapSettings(settings);
    // Lies at y -100 to -40, clear of the dragged item's 0 to 50, so the drag meets the line of
    // its left edge but never the item. Without a pen the bounds are exactly the rectangle; a pen
    // of width 1 would add half a unit on each side.
    auto *other = fixture.scene.addRect(QRectF(130, -100, 60, 60), Qt::NoPen);
    Q_UNUSED(other)
    auto *item = fixture.scene.addRect(QRectF(0, 0, 50, 50), Qt::NoPen);
    item->setFlags(QGraphicsItem::ItemIsMovable | QGraphicsItem::ItemIsSelectable);
    // The decorator follows the selection, so this comes before the decoration is asked for its
    // handle.
    item->setSelected(true);
    QVERIFY(fixture.show());

    QGraphicsObject *grip = toolHandleNamed(decorator.decoration(), handle);
    QVERIFY(grip);
    const QPoint from = fixture.toViewport(grip, QPointF());
    const QPoint end = fixture.toViewport(to);
    fixture.press(from);
    for (int i = 1; i <= 6; ++i)
        moveWith(fixture, from + (end - from) * (i / 6.0), Qt::KeyboardModifiers(modifiers));
    // Checked with the button still down, because the release must take the guide away.
    QCOMPARE(guideShown(fixture.scene), guide);
    fixture.release(end);
    QVERIFY(!guideShown(fixture.scene));
    COMPARE_RECT(item->sceneBoundingRect(), expected);
}

void tst_HandleSnapping::pointHandleSnapsItsPoint_data()
{
    QTest::addColumn<QPointF>("to");
    QTest::addColumn<QPointF>("expected");

    // Grid lines every 50; the point starts at (10, 10) of an item placed at the origin.
    QTest::newRow("onto a crossing") << QPointF(47, 54) << QPointF(50, 50);
    // 96 is 4 from the line at 100, but 75 lies midway between 50 and 100, so y keeps its value.
    QTest::newRow("onto a vertical line only") << QPointF(96, 75) << QPointF(100, 75);
    // Both 70 and 30 are 20 from the line at 50, the nearest one, and stay.
    QTest::newRow("away from every line") << QPointF(70, 30) << QPointF(70, 30);
    // The line at 150 lies past the bounds right edge, 147.
    QTest::newRow("held inside its bounds") << QPointF(146, 20) << QPointF(147, 20);
}

void tst_HandleSnapping::pointHandleSnapsItsPoint()
{
    QFETCH(QPointF, to);
    QFETCH(QPointF, expected);

    ViewFixture fixture;
    auto *target = new PlainObject(QRectF(0, 0, 60, 40));
    fixture.scene.addItem(target);
    auto *decoration = new GroupDecoration;
    fixture.scene.addItem(decoration);
    // The bounds reach past the target's own 60 by 40, so the point can be dragged outside the
    // item.
    PointTool tool(target, QRectF(0, 0, 147, 140), QPointF(10, 10));
    decoration->setTools({&tool});
    decoration->setItems({target});
    SnapSettings settings;
    settings.setGridEnabled(true);
    settings.setGridSpacing(QSizeF(50, 50));
    decoration->setSnapSettings(settings);
    QVERIFY(fixture.show());

    QGraphicsObject *grip = toolHandleNamed(decoration, QStringLiteral("point_handle"));
    QVERIFY(grip);
    fixture.drag(fixture.toViewport(grip, QPointF()), fixture.toViewport(to), 5);
    // The target stands unscaled at the scene's origin, so the point in its coordinates equals the
    // scene position in the row.
    QCOMPARE(tool.point(), expected);
    QVERIFY(!guideShown(fixture.scene));
}

QTEST_MAIN(tst_HandleSnapping)
#include "tst_handlesnapping.moc"
