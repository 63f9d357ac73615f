// SPDX-License-Identifier: MIT
// Minimum and maximum sizes of scale and size drags: the frame's, and each wrapped item's own.
#include <gvdecor/decoration/GroupDecoration.h>
#include <gvdecor/handles/ScaleHandle.h>
#include <gvdecor/tools/ScaleTool.h>
#include <gvdecor/tools/SizeTool.h>

#include "ScaleTesting.h"
#include "TestItems.h"

#include <QGraphicsRectItem>
#include <QSignalSpy>
#include <QTest>

#include <cmath>
#include <limits>

Q_DECLARE_METATYPE(ScaleTool::AspectMode)

namespace {

// The rectangle starts at the item's own origin and is placed with setPos(), so a rotation turns
// it about its top-left corner; sceneRect is the area covered only while rotation is 0. There is
// no pen to widen the bounds. The caller holds the item until it is wrapped or added to a scene.
QGraphicsRectItem *rectItem(const QRectF &sceneRect, qreal rotation = 0)
{
    auto *item = new QGraphicsRectItem(QRectF(QPointF(), sceneRect.size()));
    item->setPen(Qt::NoPen);
    item->setPos(sceneRect.topLeft());
    item->setRotation(rotation);
    return item;
}

QRectF sceneRectOf(const QGraphicsItem *item)
{
    return item->sceneBoundingRect();
}

// Stands for no maximum, the same value a new tool reports for both axes.
constexpr qreal Unlimited = std::numeric_limits<qreal>::infinity();

} // namespace

class tst_ScaleLimits : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void unlimitedByDefault();
    void limitReachedMidDragAndLeftAgain();
    void maximumStopsGrowth_data();
    void maximumStopsGrowth();
    void keptAspectStopsOnBothAxesAtOnce();
    void centreHoldsWhenALimitStopsAnAltDrag();
    void smallestMemberStopsTheGroup();
    void turnedMemberLimitsTheAxisItLiesAlong();
    void memberAlreadyBelowItsLimitIsNotShrunkFurther();
    void memberLimitsFollowHostChangesMidDrag_data();
    void memberLimitsFollowHostChangesMidDrag();
    void sizeToolLimitsTheItemsSize_data();
    void sizeToolLimitsTheItemsSize();
    void refusesUnusableLimits();
};

// Checks the defaults through the getters and then by dragging: once far in and once far out, so a
// hidden limit in either direction would show.
void tst_ScaleLimits::unlimitedByDefault()
{
    ScaleTool tool(allScaleSections(), ScaleTool::IgnoreAspect);
    QCOMPARE(tool.minimumSize(), QSizeF(0, 0));
    QVERIFY(std::isinf(tool.maximumSize().width()) && std::isinf(tool.maximumSize().height()));
    DecoratedScene scene;
    // The tool is declared ahead of the scene that is given its address, so it outlives the scene.
    // The other tests keep the same order.
    scene.group->setTools({&tool});
    auto *item = rectItem(QRectF(200, 100, 100, 50));
    scene.wrap({item});
    QCOMPARE(ScaleTool::itemMinimumSize(item), QSizeF(0, 0));

    // Pressed on the bottom-right corner, with the top-left as anchor: 205 - 200 = 5 wide and 102
    // - 100 = 2 high.
    scene.mouse.drag(QPointF(300, 150), QPointF(205, 102), 5);
    COMPARE_RECT(sceneFrame(scene), QRectF(200, 100, 5, 2));

    // Growth gets its own tool and scene, so it starts again from 100 x 50 rather than from the 5
    // x 2 frame left above.
    ScaleTool growing(allScaleSections(), ScaleTool::IgnoreAspect);
    DecoratedScene grown;
    grown.group->setTools({&growing});
    grown.wrap({rectItem(QRectF(200, 100, 100, 50))});
    grown.mouse.drag(QPointF(300, 150), QPointF(2200, 1100), 5);
    COMPARE_RECT(sceneFrame(grown), QRectF(200, 100, 2000, 1000));
}

// One press carries the frame to its minimum, beyond it and out again, to show that the size
// follows from where the pointer is and not from a sum of the steps that took effect.
void tst_ScaleLimits::limitReachedMidDragAndLeftAgain()
{
    ScaleTool tool(allScaleSections(), ScaleTool::IgnoreAspect);
    tool.setMinimumSize(QSizeF(60, 30));
    DecoratedScene scene;
    scene.group->setTools({&tool});
    scene.wrap({rectItem(QRectF(200, 100, 100, 50))});
    // Both spies are attached after wrap(), so whatever it emits is not counted.
    QSignalSpy geometry(scene.group, &GroupDecoration::geometryChanged);
    QSignalSpy edited(scene.group, &GroupDecoration::contentEdited);

    scene.mouse.press(QPointF(300, 150));
    scene.mouse.move(QPointF(280, 140));
    COMPARE_RECT(sceneFrame(scene), QRectF(200, 100, 80, 40));
    // Past the minimum: the frame stops on it, the top-left anchor where it was.
    scene.mouse.move(QPointF(230, 115));
    COMPARE_RECT(sceneFrame(scene), QRectF(200, 100, 60, 30));
    // Further in, the limit leaves nothing of the move: no change, no cycle.
    const int cycles = geometry.count();
    // These two positions ask for 10 x 5 and 50 x 20, both below 60 x 30 on each axis, so the
    // frame stays as it is even while the pointer moves back outwards.
    scene.mouse.move(QPointF(210, 105));
    scene.mouse.move(QPointF(250, 120));
    COMPARE_RECT(sceneFrame(scene), QRectF(200, 100, 60, 30));
    QCOMPARE(geometry.count(), cycles);
    // Out again past the handle: the frame follows the pointer once more.
    scene.mouse.move(QPointF(270, 135));
    // Measured from the anchor at (200, 100), the pointer asks for 70 x 35, which is above the
    // minimum again. No offset is left over from the stretch in which the frame stood still.
    COMPARE_RECT(sceneFrame(scene), QRectF(200, 100, 70, 35));
    // One axis at its limit, the other free.
    scene.mouse.move(QPointF(230, 160));
    // x asks for 30 and is held at 60, while y asks for 60 and gets it: each axis is limited on
    // its own.
    COMPARE_RECT(sceneFrame(scene), QRectF(200, 100, 60, 60));
    scene.mouse.release(QPointF(230, 160));
    // However many moves and stops the drag had, it reports a single edit.
    QCOMPARE(edited.count(), 1);
}

void tst_ScaleLimits::maximumStopsGrowth_data()
{
    QTest::addColumn<Qt::WindowFrameSection>("section");
    QTest::addColumn<QPointF>("to");
    QTest::addColumn<QRectF>("frame");

    // Maximum 150 x 80 for the frame (200, 100, 100, 50).
    QTest::newRow("right") << Qt::RightSection << QPointF(400, 125) << QRectF(200, 100, 150, 50);
    // The right side at x = 300 is the anchor, so a frame stopped at 150 wide begins at 300 - 150
    // = 150.
    QTest::newRow("left") << Qt::LeftSection << QPointF(0, 125) << QRectF(150, 100, 150, 50);
    QTest::newRow("bottom") << Qt::BottomSection << QPointF(250, 300) << QRectF(200, 100, 100, 80);
    // The anchor is (300, 150), and both axes stop: the left side at 300 - 150 = 150, the top at
    // 150 - 80 = 70.
    QTest::newRow("top left") << Qt::TopLeftSection << QPointF(0, 0) << QRectF(150, 70, 150, 80);
    // The pointer asks for 300 x 60. The width is cut to 150, while 60 is under the maximum of 80
    // and is kept.
    QTest::newRow("bottom right, width only")
        << Qt::BottomRightSection << QPointF(500, 160) << QRectF(200, 100, 150, 60);
}

void tst_ScaleLimits::maximumStopsGrowth()
{
    QFETCH(Qt::WindowFrameSection, section);
    QFETCH(QPointF, to);
    QFETCH(QRectF, frame);

    ScaleTool tool(allScaleSections(), ScaleTool::IgnoreAspect);
    tool.setMaximumSize(QSizeF(150, 80));
    DecoratedScene scene;
    scene.group->setTools({&tool});
    scene.wrap({rectItem(QRectF(200, 100, 100, 50))});
    scene.dragHandle(scaleHandle(&tool, section), to, 4);
    COMPARE_RECT(sceneFrame(scene), frame);
}

// The frame is 2:1 and only its width has a minimum. The pointer asks for 10 x 5, the width stops
// at 80, and the height has to stop with it at 40. Limiting the axes separately would let the
// height go on and break the aspect.
void tst_ScaleLimits::keptAspectStopsOnBothAxesAtOnce()
{
    ScaleTool tool(allScaleSections(), ScaleTool::KeepAspect);
    tool.setMinimumSize(QSizeF(80, 0));
    DecoratedScene scene;
    scene.group->setTools({&tool});
    scene.wrap({rectItem(QRectF(200, 100, 100, 50))});
    scene.dragHandle(scaleHandle(&tool, Qt::BottomRightSection), QPointF(210, 105), 4);
    COMPARE_RECT(sceneFrame(scene), QRectF(200, 100, 80, 40));
}

void tst_ScaleLimits::centreHoldsWhenALimitStopsAnAltDrag()
{
    ScaleTool tool(allScaleSections(), ScaleTool::IgnoreAspect);
    // Alt is passed with the moves below, and the expected frame relies on the tool heeding it.
    tool.setModifiersEnabled(true);
    tool.setMinimumSize(QSizeF(40, 0));
    DecoratedScene scene;
    scene.group->setTools({&tool});
    scene.wrap({rectItem(QRectF(200, 100, 100, 50))});
    scene.mouse.press(QPointF(300, 125));
    scene.mouse.move(QPointF(255, 125), Qt::AltModifier);
    scene.mouse.release(QPointF(255, 125), Qt::LeftButton, Qt::AltModifier);
    // The centre is x = 250. A pointer at 255 asks for 5 on each side, 10 in all; the minimum of
    // 40 makes it 20 on each side, from 230 to 270. Applying the limit against the left side
    // instead would shift the centre.
    COMPARE_RECT(sceneFrame(scene), QRectF(230, 100, 40, 50));
}

// The limit belongs to one member, yet it stops the whole group, since the members are scaled
// together. How far the group may shrink is the member's minimum divided by its present size, for
// each axis.
void tst_ScaleLimits::smallestMemberStopsTheGroup()
{
    ScaleTool tool(allScaleSections(), ScaleTool::IgnoreAspect);
    DecoratedScene scene;
    scene.group->setTools({&tool});
    auto *large = rectItem(QRectF(200, 100, 100, 50));
    auto *small = rectItem(QRectF(320, 100, 20, 20));
    ScaleTool::setItemMinimumSize(small, QSizeF(10, 10));
    QCOMPARE(ScaleTool::itemMinimumSize(small), QSizeF(10, 10));
    scene.wrap({large, small});
    COMPARE_RECT(sceneFrame(scene), QRectF(200, 100, 140, 50));

    // Dragging the right side far in: the small item stops it at half the width.
    scene.dragHandle(scaleHandle(&tool, Qt::RightSection), QPointF(210, 125), 6);
    // The small item may go from 20 to 10, a factor of 0.5, so the frame stops at 140 * 0.5 = 70.
    // The item's offset of 120 from the anchor halves too, which puts it at x = 260.
    COMPARE_RECT(sceneFrame(scene), QRectF(200, 100, 70, 50));
    COMPARE_RECT(sceneRectOf(small), QRectF(260, 100, 10, 20));
    // The bottom may still go until the small item's height is at its limit.
    scene.dragHandle(scaleHandle(&tool, Qt::BottomSection), QPointF(235, 105), 6);
    // The same factor on the other axis: 10 / 20 of the height of 50 is 25. The width stays where
    // the first drag left it.
    COMPARE_RECT(sceneFrame(scene), QRectF(200, 100, 70, 25));
    COMPARE_RECT(sceneRectOf(small), QRectF(260, 100, 10, 10));
    // The items come back with their limit.
    scene.group->clear();
    // The limit is kept with the item and not with the group, so clearing the group does not drop
    // it.
    QCOMPARE(ScaleTool::itemMinimumSize(small), QSizeF(10, 10));
}

// An item's minimum is given in its own coordinates, so for a turned member it has to be applied
// to the group axis that its width or height lies along.
void tst_ScaleLimits::turnedMemberLimitsTheAxisItLiesAlong()
{
    ScaleTool tool(allScaleSections(), ScaleTool::IgnoreAspect);
    DecoratedScene scene;
    scene.group->setTools({&tool});
    auto *upright = rectItem(QRectF(200, 100, 100, 50));
    // 40 wide and 20 high in its own terms, turned to stand 40 high in the scene.
    auto *standing = rectItem(QRectF(340, 100, 40, 20), 90);
    // Only the item's width is limited; a zero height means no minimum on that axis.
    ScaleTool::setItemMinimumSize(standing, QSizeF(30, 0));
    scene.wrap({upright, standing});
    // Turned about its corner at (340, 100), the item covers x 320 to 340 and y 100 to 140, so the
    // frame reaches from 200 to 340.
    COMPARE_RECT(sceneFrame(scene), QRectF(200, 100, 140, 50));

    // Its own width lies along the group's height: that axis stops at 30 / 40.
    scene.dragHandle(scaleHandle(&tool, Qt::BottomSection), QPointF(270, 101), 6);
    // The pointer asks for a height of 1, but the factor may not go below 30 / 40 = 0.75, and 50 *
    // 0.75 = 37.5.
    COMPARE_RECT(sceneFrame(scene), QRectF(200, 100, 140, 37.5));
    // Its height has no limit, so the width goes on.
    scene.dragHandle(scaleHandle(&tool, Qt::RightSection), QPointF(214, 118.75), 6);
    // 118.75 is the middle of the 37.5 high frame. The width follows the pointer to 214 - 200 =
    // 14, a tenth of what it was.
    COMPARE_RECT(sceneFrame(scene), QRectF(200, 100, 14, 37.5));
}

// The item is 100 wide with a minimum of 120. Its present width then acts as the bound: it must
// neither shrink nor jump up to 120 when a drag starts.
void tst_ScaleLimits::memberAlreadyBelowItsLimitIsNotShrunkFurther()
{
    ScaleTool tool(allScaleSections(), ScaleTool::IgnoreAspect);
    DecoratedScene scene;
    scene.group->setTools({&tool});
    auto *item = rectItem(QRectF(200, 100, 100, 50));
    ScaleTool::setItemMinimumSize(item, QSizeF(120, 0));
    scene.wrap({item});
    QSignalSpy geometry(scene.group, &GroupDecoration::geometryChanged);
    scene.dragHandle(scaleHandle(&tool, Qt::RightSection), QPointF(250, 125), 4);
    COMPARE_RECT(sceneFrame(scene), QRectF(200, 100, 100, 50));
    // Not just the same frame at the end: no step in between may have changed the geometry either.
    QCOMPARE(geometry.count(), 0);
    // Growing towards the limit, and past it, is allowed.
    scene.dragHandle(scaleHandle(&tool, Qt::RightSection), QPointF(340, 125), 4);
    // The pointer asks for 340 - 200 = 140, which passes the item's minimum of 120 without
    // stopping there.
    COMPARE_RECT(sceneFrame(scene), QRectF(200, 100, 140, 50));
}

// What the host does to the small, limiting item while a drag is under way. The metatype
// declaration below lets the values serve as a test data column.
enum class MidDragChange { DeleteLimitingItem, GrowLimitingItem, AdoptLimitingItem };
Q_DECLARE_METATYPE(MidDragChange)

void tst_ScaleLimits::memberLimitsFollowHostChangesMidDrag_data()
{
    QTest::addColumn<MidDragChange>("change");

    QTest::newRow("limiting item deleted") << MidDragChange::DeleteLimitingItem;
    QTest::newRow("limiting item grown") << MidDragChange::GrowLimitingItem;
    // A child the host parents to the decoration counts as wrapped, its limit included.
    QTest::newRow("limiting item adopted") << MidDragChange::AdoptLimitingItem;
}

// Limits worked out once at the press would be out of date here, or would refer to a deleted item.
// The members change inside the first geometryChanged, and the rest of the drag must go by what
// the group holds then.
void tst_ScaleLimits::memberLimitsFollowHostChangesMidDrag()
{
    QFETCH(MidDragChange, change);

    ScaleTool tool(allScaleSections(), ScaleTool::IgnoreAspect);
    DecoratedScene scene;
    scene.group->setTools({&tool});
    auto *large = rectItem(QRectF(200, 100, 100, 50));
    auto *small = rectItem(QRectF(320, 100, 20, 20));
    ScaleTool::setItemMinimumSize(small, QSizeF(10, 10));
    // In this case the small item is in the scene but not in the group at the press, so its
    // minimum has no say until the slot adopts it.
    if (change == MidDragChange::AdoptLimitingItem) {
        scene.wrap({large});
        scene.scene.addItem(small);
    } else {
        scene.wrap({large, small});
    }

    // Read after wrapping, because the right side is at 300 with the large item alone and at 340
    // with both.
    const QPointF start = sceneCentre(scaleHandle(&tool, Qt::RightSection));
    QVERIFY(scene.mouse.press(start));
    // At the drag's first step, the host changes the members from a slot.
    bool changed = false;
    QObject::connect(scene.group, &GroupDecoration::geometryChanged, scene.group, [&]() {
        if (changed)
            return;
        // Set before the change is made, since the change may emit geometryChanged again and come
        // back into this slot.
        changed = true;
        switch (change) {
        case MidDragChange::DeleteLimitingItem:
            delete small;
            // Cleared so that the checks at the end can tell the deleted case from the others and
            // do not touch the item.
            small = nullptr;
            break;
        case MidDragChange::GrowLimitingItem:
            // Its own width doubles to 40 while its minimum stays 10, so it may now shrink to a
            // quarter of its width instead of half.
            small->setRect(QRectF(0, 0, 40, 20));
            break;
        case MidDragChange::AdoptLimitingItem: {
            // setParentItem() leaves pos() as it is and reads it in the parent's coordinates,
            // which would move the item. The scene position is saved first and mapped back
            // afterwards.
            const QPointF scenePos = small->scenePos();
            small->setParentItem(scene.group);
            small->setPos(scene.group->mapFromScene(scenePos));
            break;
        }
        }
    });
    const QPointF end(210, start.y());
    // Six moves, so that several follow the one on which the members change.
    for (int step = 1; step <= 6; ++step)
        scene.mouse.move(start + (end - start) * step / 6);
    scene.mouse.release(end);
    // Without this, a slot that never ran would let the test go by without having changed
    // anything.
    QVERIFY(changed);
    if (small) {
        // Held at its own limit, which it reaches before the pointer does.
        QCOMPARE(sceneRectOf(small).width(), 10.0);
        // The frame's right side differs between the two cases, so it is only checked to have
        // stopped short of the pointer.
        QVERIFY(sceneFrame(scene).right() > end.x());
    } else {
        // Nothing holds the side back any more: it follows the pointer.
        COMPARE_RECT(sceneFrame(scene), QRectF(200, 100, 10, 50));
    }
}

void tst_ScaleLimits::sizeToolLimitsTheItemsSize_data()
{
    QTest::addColumn<QSizeF>("minimum");
    QTest::addColumn<QSizeF>("maximum");
    QTest::addColumn<QSizeF>("own");
    QTest::addColumn<QPointF>("to");
    QTest::addColumn<QRectF>("item");

    // A 100 x 50 item at (200, 100), its bottom-right handle dragged to `to`.
    const QSizeF none(0, 0);
    const QSizeF unlimited(Unlimited, Unlimited);
    QTest::newRow("tool minimum") << QSizeF(40, 20) << unlimited << none << QPointF(205, 102)
                                  << QRectF(200, 100, 40, 20);
    QTest::newRow("tool maximum") << none << QSizeF(150, 75) << none << QPointF(500, 400)
                                  << QRectF(200, 100, 150, 75);
    // The tool sets no limit, so the item's 30 x 40 alone holds back a drag that asks for 5 x 2.
    QTest::newRow("item's own minimum")
        << none << unlimited << QSizeF(30, 40) << QPointF(205, 102) << QRectF(200, 100, 30, 40);
    // Chosen for each axis: the tool's 50 beats the item's 30 in width, the item's 40 beats the
    // tool's 10 in height.
    QTest::newRow("the larger minimum wins") << QSizeF(50, 10) << unlimited << QSizeF(30, 40)
                                             << QPointF(205, 102) << QRectF(200, 100, 50, 40);
    QTest::newRow("unlimited") << none << unlimited << none << QPointF(205, 102)
                               << QRectF(200, 100, 5, 2);
}

void tst_ScaleLimits::sizeToolLimitsTheItemsSize()
{
    QFETCH(QSizeF, minimum);
    QFETCH(QSizeF, maximum);
    QFETCH(QSizeF, own);
    QFETCH(QPointF, to);
    QFETCH(QRectF, item);

    SizeTool tool(allScaleSections(), ScaleTool::IgnoreAspect);
    // setMinimumSize() checks against the maximum in force, so the row's maximum goes in first.
    tool.setMaximumSize(maximum);
    tool.setMinimumSize(minimum);
    DecoratedScene scene;
    scene.group->setTools({&tool});
    auto *object = new SizedObject(QSizeF(100, 50));
    object->setPos(200, 100);
    // Rows without a limit of the item's own pass 0 x 0, which is also what an item without one
    // reports.
    ScaleTool::setItemMinimumSize(object, own);
    scene.wrap({object});
    scene.mouse.drag(QPointF(300, 150), to, 5);
    // The size is read from the object itself, not from its bounds in the scene, because this tool
    // is meant to change the size property and not a scale.
    COMPARE_SIZE(object->size(), item.size(), 1e-9);
    COMPARE_POINT(object->scenePos(), item.topLeft(), 1e-9);
}

void tst_ScaleLimits::refusesUnusableLimits()
{
    ScaleTool tool(allScaleSections(), ScaleTool::IgnoreAspect);
    // Valid limits go in first, so a refused value can be seen to leave them alone rather than
    // fall back to the defaults.
    tool.setMinimumSize(QSizeF(10, 20));
    tool.setMaximumSize(QSizeF(100, 200));

    const char *minimumWarning = "ScaleTool::setMinimumSize: ignoring %1 x %2, the size must be "
                                 "finite, not negative and within the maximum size";
    const char *maximumWarning = "ScaleTool::setMaximumSize: ignoring %1 x %2, the size must be "
                                 "positive and within reach of the minimum size";
    // In turn: negative, not a number, infinite, and a width of 101 above the maximum of 100.
    const QList<QSizeF> badMinimums{QSizeF(-1, 0), QSizeF(qQNaN(), 0), QSizeF(0, qInf()),
                                    QSizeF(101, 0)};
    for (const QSizeF &size : badMinimums) {
        // Has to come before the call. It also makes the test fail if the warning does not arrive,
        // so each bad size is known to have been reported.
        QTest::ignoreMessage(
            QtWarningMsg,
            qPrintable(QString::fromLatin1(minimumWarning).arg(size.width()).arg(size.height())));
        tool.setMinimumSize(size);
    }
    // In turn: a zero width, not a number, and a width of 5 below the minimum of 10.
    const QList<QSizeF> badMaximums{QSizeF(0, 200), QSizeF(100, qQNaN()), QSizeF(5, 200)};
    for (const QSizeF &size : badMaximums) {
        QTest::ignoreMessage(
            QtWarningMsg,
            qPrintable(QString::fromLatin1(maximumWarning).arg(size.width()).arg(size.height())));
        tool.setMaximumSize(size);
    }
    // Checked once after both loops: had any of the bad sizes been stored, even on one axis, the
    // limits would most likely differ here.
    QCOMPARE(tool.minimumSize(), QSizeF(10, 20));
    QCOMPARE(tool.maximumSize(), QSizeF(100, 200));

    QTest::ignoreMessage(QtWarningMsg,
                         "ScaleTool::setItemMinimumSize: ignoring a null item, the "
                         "size must be finite and not negative");
    ScaleTool::setItemMinimumSize(nullptr, QSizeF(1, 1));
    QGraphicsRectItem item;
    QTest::ignoreMessage(QtWarningMsg,
                         "ScaleTool::setItemMinimumSize: ignoring a size, the size "
                         "must be finite and not negative");
    ScaleTool::setItemMinimumSize(&item, QSizeF(-1, 1));
    // The refused size was not stored, so the item still reports no limit.
    QCOMPARE(ScaleTool::itemMinimumSize(&item), QSizeF(0, 0));
    // A host's own data of another kind under the key is no limit.
    item.setData(ScaleTool::MinimumSizeKey, QStringLiteral("large"));
    // The key is an ordinary item data key that a host could already be using. A string there must
    // read as 0 x 0, not as a size.
    QCOMPARE(ScaleTool::itemMinimumSize(&item), QSizeF(0, 0));
}

QTEST_MAIN(tst_ScaleLimits)
#include "tst_scalelimits.moc"
