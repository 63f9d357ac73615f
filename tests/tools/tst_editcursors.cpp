// SPDX-License-Identifier: MIT
// Cursors that say what each handle does, and the hands they replace.
#include <gvdecor/decoration/GroupDecoration.h>
#include <gvdecor/handles/RotationHandle.h>
#include <gvdecor/handles/ScaleHandle.h>
#include <gvdecor/tools/RotationTool.h>
#include <gvdecor/tools/ScaleTool.h>

#include "ScaleTesting.h"

#include <QGraphicsRectItem>
#include <QGraphicsView>
#include <QPixmap>
#include <QTest>

// Checks the cursor shapes of the resize handles, the rotation knob and the frame, with edit
// cursors switched on, left at their default, and switched off again. Each test builds a fresh
// CursorRig, may turn the group through the rotation tool or the scene through a view, and then
// reads the shapes back. Drags are sent as scene mouse events, so no window has to be shown. The
// declaration here lets a data table carry cursor shapes.
Q_DECLARE_METATYPE(Qt::CursorShape)

namespace {

// A 100 x 50 rectangle at (200, 100) under a decoration with a rotation tool and all eight
// resize handles.
struct CursorRig
{
    CursorRig()
        : scale(allScaleSections(), ScaleTool::IgnoreAspect)
    {
        scene.group->setTools({&rotation, &scale});
        auto *item = new QGraphicsRectItem(QRectF(0, 0, 100, 50));
        // An outline would widen the bounding rectangle by half the pen width on each side.
        // Without one the frame is exactly 100 x 50 and its bottom-right corner lies at (300,
        // 150).
        item->setPen(Qt::NoPen);
        item->setPos(200, 100);
        scene.wrap({item});
        for (QGraphicsItem *child : scene.group->childItems()) {
            // toGraphicsObject() gives null for an item that is no QObject, and the cast passes
            // null on, so such children are skipped. If no knob turns up, the pointer stays null.
            if (auto *h = qobject_cast<RotationHandle *>(child->toGraphicsObject()))
                knob = h;
        }
    }

    Qt::CursorShape shapeOf(Qt::WindowFrameSection section) const
    {
        // The lookup needs a non-const tool, hence the cast. It returns null for a section without
        // a handle, but the rig makes all eight.
        return scaleHandle(const_cast<ScaleTool *>(&scale), section)->cursor().shape();
    }

    // Members are destroyed in reverse order, so with the tools declared ahead of the scene they
    // are still alive when the decoration goes.
    RotationTool rotation;
    ScaleTool scale;
    DecoratedScene scene;
    RotationHandle *knob = nullptr;
};

} // namespace

class tst_EditCursors : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void resizeHandlesPointTheirWayOnScreen_data();
    void resizeHandlesPointTheirWayOnScreen();
    void followATurnedView();
    void knobAndFrameShowTheirOwn();
    void keepTheirCursorWhileDragged();
    void handsByDefault();
    void switchedOffGiveTheHandsBack();
};

void tst_EditCursors::resizeHandlesPointTheirWayOnScreen_data()
{
    QTest::addColumn<double>("angle");
    QTest::addColumn<Qt::WindowFrameSection>("section");
    QTest::addColumn<Qt::CursorShape>("shape");

    // Holds a handle's expected shape at three angles. The loop below turns each entry into four
    // test rows, 32 in all.
    struct Row
    {
        Qt::WindowFrameSection section;
        const char *name;
        Qt::CursorShape at0;
        Qt::CursorShape at45;
        Qt::CursorShape at90;
    };
    // Every 45 degrees clockwise moves a handle one place along the cycle horizontal, falling
    // diagonal, vertical, rising diagonal. The right handle points right at 0, down-right at 45
    // and down at 90. Opposite handles lie on one line and share their shapes.
    const Row rows[] = {
        {Qt::RightSection, "right", Qt::SizeHorCursor, Qt::SizeFDiagCursor, Qt::SizeVerCursor},
        {Qt::BottomRightSection, "bottom right", Qt::SizeFDiagCursor, Qt::SizeVerCursor,
         Qt::SizeBDiagCursor},
        {Qt::BottomSection, "bottom", Qt::SizeVerCursor, Qt::SizeBDiagCursor, Qt::SizeHorCursor},
        {Qt::BottomLeftSection, "bottom left", Qt::SizeBDiagCursor, Qt::SizeHorCursor,
         Qt::SizeFDiagCursor},
        {Qt::LeftSection, "left", Qt::SizeHorCursor, Qt::SizeFDiagCursor, Qt::SizeVerCursor},
        {Qt::TopLeftSection, "top left", Qt::SizeFDiagCursor, Qt::SizeVerCursor,
         Qt::SizeBDiagCursor},
        {Qt::TopSection, "top", Qt::SizeVerCursor, Qt::SizeBDiagCursor, Qt::SizeHorCursor},
        {Qt::TopRightSection, "top right", Qt::SizeBDiagCursor, Qt::SizeHorCursor,
         Qt::SizeFDiagCursor},
    };
    for (const Row &row : rows) {
        QTest::addRow("%s at 0", row.name) << 0.0 << row.section << row.at0;
        QTest::addRow("%s at 45", row.name) << 45.0 << row.section << row.at45;
        QTest::addRow("%s at 90", row.name) << 90.0 << row.section << row.at90;
        // -90 and 90 are half a turn apart. That reverses the handle's direction but leaves a
        // two-headed arrow looking the same, so at90 serves both.
        QTest::addRow("%s at -90", row.name) << -90.0 << row.section << row.at90;
    }
}

void tst_EditCursors::resizeHandlesPointTheirWayOnScreen()
{
    QFETCH(double, angle);
    QFETCH(Qt::WindowFrameSection, section);
    QFETCH(Qt::CursorShape, shape);

    CursorRig rig;
    rig.scene.group->setEditCursorsEnabled(true);
    // Turned after the cursors are enabled, so shapes worked out once at enabling would fail every
    // row with an angle other than 0.
    rig.rotation.setAngle(angle);
    QCOMPARE(rig.shapeOf(section), shape);
}

void tst_EditCursors::followATurnedView()
{
    CursorRig rig;
    // Not shown: being attached to the scene is enough for its rotation to count.
    QGraphicsView view(&rig.scene.scene);
    view.rotate(90);
    rig.scene.group->setEditCursorsEnabled(true);
    // The group itself is still at angle 0. The view's quarter turn makes the right handle point
    // down and the top-right one point down-right.
    QCOMPARE(rig.shapeOf(Qt::RightSection), Qt::SizeVerCursor);
    QCOMPARE(rig.shapeOf(Qt::TopRightSection), Qt::SizeFDiagCursor);
    // Turned back by the group, the handles stand upright on screen again.
    rig.rotation.setAngle(-90);
    QCOMPARE(rig.shapeOf(Qt::RightSection), Qt::SizeHorCursor);
    QCOMPARE(rig.shapeOf(Qt::TopRightSection), Qt::SizeBDiagCursor);
}

void tst_EditCursors::knobAndFrameShowTheirOwn()
{
    CursorRig rig;
    QVERIFY(rig.knob);
    rig.scene.group->setEditCursorsEnabled(true);
    QVERIFY(rig.scene.group->areEditCursorsEnabled());
    QVERIFY(rig.scene.group->hasCursor());
    QCOMPARE(rig.scene.group->cursor().shape(), Qt::SizeAllCursor);
    QCOMPARE(rig.knob->cursor().shape(), Qt::BitmapCursor);
    // The shape says just that the cursor is drawn from an image, so this also checks that there
    // is one.
    QVERIFY(!rig.knob->cursor().pixmap().isNull());
    QCOMPARE(rig.knob->draggedCursor().shape(), Qt::BitmapCursor);
}

void tst_EditCursors::keepTheirCursorWhileDragged()
{
    CursorRig rig;
    rig.scene.group->setEditCursorsEnabled(true);
    ScaleHandle *corner = scaleHandle(&rig.scale, Qt::BottomRightSection);
    // The frame's bottom-right corner: 200 + 100 across, 100 + 50 down.
    rig.scene.mouse.press(QPointF(300, 150));
    // Checked while pressed, while moving and after release, because the default hand closes
    // during a drag and this cursor must not change.
    QCOMPARE(corner->cursor().shape(), Qt::SizeFDiagCursor);
    rig.scene.mouse.move(QPointF(320, 160));
    QCOMPARE(corner->cursor().shape(), Qt::SizeFDiagCursor);
    rig.scene.mouse.release(QPointF(320, 160));
    QCOMPARE(corner->cursor().shape(), Qt::SizeFDiagCursor);

    // Mapped to the scene only now, since the resize above may have moved the knob. The point is
    // 10 units above the knob's origin in its own coordinates.
    const QPointF grip = rig.knob->mapToScene(0, -10);
    rig.scene.mouse.press(grip);
    QCOMPARE(rig.knob->cursor().shape(), Qt::BitmapCursor);
    rig.scene.mouse.release(grip + QPointF(30, 0));
    QCOMPARE(rig.knob->cursor().shape(), Qt::BitmapCursor);
}

void tst_EditCursors::handsByDefault()
{
    CursorRig rig;
    QVERIFY(!rig.scene.group->areEditCursorsEnabled());
    QVERIFY(!rig.scene.group->hasCursor());
    // With edit cursors on, this turn would change the arrows. Here it must make no difference.
    rig.rotation.setAngle(45);
    for (Qt::WindowFrameSection section : allScaleSections())
        QCOMPARE(rig.shapeOf(section), Qt::OpenHandCursor);
    QCOMPARE(rig.knob->cursor().shape(), Qt::OpenHandCursor);

    ScaleHandle *corner = scaleHandle(&rig.scale, Qt::BottomRightSection);
    // Read from the handle after the turn, as (300, 150) is the corner of the unturned frame.
    const QPointF grip = sceneCentre(corner);
    rig.scene.mouse.press(grip);
    QCOMPARE(corner->cursor().shape(), Qt::ClosedHandCursor);
    rig.scene.mouse.release(grip + QPointF(5, 5));
    QCOMPARE(corner->cursor().shape(), Qt::OpenHandCursor);
}

void tst_EditCursors::switchedOffGiveTheHandsBack()
{
    CursorRig rig;
    rig.scene.group->setEditCursorsEnabled(true);
    // Switching on first gives the frame, handles and knob cursors that must all be undone, so a
    // leftover from any of them shows up below.
    rig.scene.group->setEditCursorsEnabled(false);
    // Asks for no cursor at all on the frame; resetting it to an arrow would still count as having
    // one.
    QVERIFY(!rig.scene.group->hasCursor());
    for (Qt::WindowFrameSection section : allScaleSections())
        QCOMPARE(rig.shapeOf(section), Qt::OpenHandCursor);
    QCOMPARE(rig.knob->cursor().shape(), Qt::OpenHandCursor);
    // The knob's cursor for dragging is kept apart from its resting one, so its return to the
    // closed hand is checked separately.
    QCOMPARE(rig.knob->draggedCursor().shape(), Qt::ClosedHandCursor);
}

QTEST_MAIN(tst_EditCursors)
#include "tst_editcursors.moc"
