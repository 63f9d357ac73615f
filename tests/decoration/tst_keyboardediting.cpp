// SPDX-License-Identifier: MIT
// Arrow keys and [ ] on a focused decoration, through key events on a shown view.
#include <gvdecor/decoration/GroupDecoration.h>
#include <gvdecor/tools/RotationTool.h>

#include "Geometry.h"
#include "ViewFixture.h"

#include <QGraphicsRectItem>
#include <QKeyEvent>
#include <QSignalSpy>
#include <QTest>

#include <cmath>

namespace {

// A 100 x 50 rectangle at (0, 0) under a decoration with a rotation tool, in a shown view
// whose scene has focus on the decoration.
struct KeyRig
{
    // The scene takes ownership of the group, so the rig keeps a bare pointer. Passing false
    // leaves the keyboard switched off, which offByDefault() needs.
    explicit KeyRig(bool enabled = true)
        : group(new GroupDecoration)
    {
        view.scene.addItem(group);
        group->setTools({&rotation});
        auto *item = new QGraphicsRectItem(QRectF(0, 0, 100, 50));
        // Without a pen the item's bounding rectangle is exactly 100 x 50; a pen would widen it by
        // half its width on every side.
        item->setPen(Qt::NoPen);
        view.scene.addItem(item);
        group->setItems({item});
        group->setKeyboardEditingEnabled(enabled);
    }

    // Shows and activates the view, then asks for the focus. False means that one of these steps
    // failed; offByDefault() counts on the last one failing, because a group that is not focusable
    // refuses setFocus().
    bool focus()
    {
        if (!view.show())
            return false;
        view.view.activateWindow();
        // An item reports hasFocus() only while its scene is active, so the window must be active
        // before the group is asked.
        if (!QTest::qWaitForWindowActive(&view.view))
            return false;
        group->setFocus();
        return group->hasFocus();
    }

    // Sends one half of a key stroke. QTest::keyClick() sends press and release together and
    // cannot mark them as repeats, so tests of a held key build the events here.
    void send(QEvent::Type type, int key, Qt::KeyboardModifiers modifiers, bool autoRepeat)
    {
        QKeyEvent event(type, key, modifiers, QString(), autoRepeat);
        QApplication::sendEvent(&view.view, &event);
    }

    // itemsRect() is in the group's own coordinates; mapping its centre to the scene brings in
    // whatever move and turn the group has had.
    QPointF frameCentre() const { return group->mapToScene(group->itemsRect().center()); }

    // Declared before the view and so destroyed after it: the scene goes first with its group,
    // while the tool that the group points to still exists.
    RotationTool rotation;
    ViewFixture view;
    GroupDecoration *group;
};

} // namespace

// Each test builds its own view and group, so no edit carries over. Keys go to the view, which
// passes them to the scene and on to the item with focus. The count of contentEdited tells how
// many edits a run of keys made, and the frame's centre and the tool's angle tell what the edits
// did.
class tst_KeyboardEditing : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void arrowsMoveByScreenPixels_data();
    void arrowsMoveByScreenPixels();
    void bracketsTurnByTheRotationStep_data();
    void bracketsTurnByTheRotationStep();
    void autoRepeatRunIsOneEdit();
    void focusLostMidRunEndsTheEdit();
    void otherKeysAndModifiersPassThrough();
    void bracketsWithoutARotationToolEditNothing();
    void offByDefault();
    void switchingOffGivesUpFocus();
    void clickOnTheFrameGivesFocus();
};

void tst_KeyboardEditing::arrowsMoveByScreenPixels_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    // Scene units per screen pixel, the inverse of the zoom. The expected move is pixels times
    // this scale: Shift+Up at 2.0 is 10 pixels, so 20 units up.
    QTest::addColumn<qreal>("viewScale");
    QTest::addColumn<QPointF>("moved");

    const Qt::KeyboardModifiers none;
    QTest::newRow("right") << int(Qt::Key_Right) << none << 1.0 << QPointF(1, 0);
    QTest::newRow("left") << int(Qt::Key_Left) << none << 1.0 << QPointF(-1, 0);
    QTest::newRow("up") << int(Qt::Key_Up) << none << 1.0 << QPointF(0, -1);
    QTest::newRow("down") << int(Qt::Key_Down) << none << 1.0 << QPointF(0, 1);
    // Modifiers are wrapped in the flags type because a bare enum value would not match the type
    // of the column.
    QTest::newRow("shift left: ten")
        << int(Qt::Key_Left) << Qt::KeyboardModifiers(Qt::ShiftModifier) << 1.0 << QPointF(-10, 0);
    QTest::newRow("zoomed in 4x: a quarter")
        << int(Qt::Key_Down) << none << 0.25 << QPointF(0, 0.25);
    QTest::newRow("zoomed out, shift up")
        << int(Qt::Key_Up) << Qt::KeyboardModifiers(Qt::ShiftModifier) << 2.0 << QPointF(0, -20);
    // Arrow keys of the keypad arrive with this modifier set. It must neither block the key nor
    // change the length of the step.
    QTest::newRow("keypad right") << int(Qt::Key_Right) << Qt::KeyboardModifiers(Qt::KeypadModifier)
                                  << 1.0 << QPointF(1, 0);
}

void tst_KeyboardEditing::arrowsMoveByScreenPixels()
{
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(qreal, viewScale);
    QFETCH(QPointF, moved);

    KeyRig rig;
    // Given to the group by hand; the test does not scale the view itself.
    rig.group->setViewScale(viewScale);
    QVERIFY(rig.focus());
    QVERIFY(rig.group->flags() & QGraphicsItem::ItemIsFocusable);
    QSignalSpy edited(rig.group, &GroupDecoration::contentEdited);
    const QPointF before = rig.frameCentre();
    // A click is a press and a release, and the release closes the edit, so each click counts as
    // one contentEdited.
    QTest::keyClick(&rig.view.view, Qt::Key(key), modifiers);
    QCOMPARE(rig.frameCentre() - before, moved);
    QCOMPARE(edited.count(), 1);
    QTest::keyClick(&rig.view.view, Qt::Key(key), modifiers);
    QCOMPARE(rig.frameCentre() - before, moved * 2);
    QCOMPARE(edited.count(), 2);
}

void tst_KeyboardEditing::bracketsTurnByTheRotationStep_data()
{
    QTest::addColumn<double>("step");
    QTest::addColumn<int>("key");
    QTest::addColumn<double>("angle");

    // Positive angles turn clockwise because the scene's y axis points down.
    QTest::newRow("] turns clockwise by 15") << 15.0 << int(Qt::Key_BracketRight) << 15.0;
    QTest::newRow("[ turns back by 15") << 15.0 << int(Qt::Key_BracketLeft) << -15.0;
    QTest::newRow("] by a step of 5") << 5.0 << int(Qt::Key_BracketRight) << 5.0;
}

void tst_KeyboardEditing::bracketsTurnByTheRotationStep()
{
    QFETCH(double, step);
    QFETCH(int, key);
    QFETCH(double, angle);

    KeyRig rig;
    rig.rotation.setStepAngle(step);
    QVERIFY(rig.focus());
    QSignalSpy edited(rig.group, &GroupDecoration::contentEdited);
    QSignalSpy turned(&rig.rotation, &RotationTool::angleChanged);
    const QPointF centre = rig.frameCentre();
    QTest::keyClick(&rig.view.view, Qt::Key(key));
    QVERIFY(angleDistance(rig.rotation.angle(), angle) < 1e-9);
    QCOMPARE(turned.count(), 1);
    QCOMPARE(edited.count(), 1);
    // The turn is about the centre of the frame, so the centre may move by rounding alone.
    QVERIFY(QLineF(rig.frameCentre(), centre).length() < 1e-9);
    // Steps add up from wherever the group stands, magnets or not.
    QTest::keyClick(&rig.view.view, Qt::Key(key));
    QVERIFY(angleDistance(rig.rotation.angle(), 2 * angle) < 1e-9);
    QCOMPARE(edited.count(), 2);
}

void tst_KeyboardEditing::autoRepeatRunIsOneEdit()
{
    KeyRig rig;
    QVERIFY(rig.focus());
    QSignalSpy edited(rig.group, &GroupDecoration::contentEdited);
    const QPointF before = rig.frameCentre();
    rig.send(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier, false);
    // One real press and three repeats make four steps of one pixel, hence the move of (4, 0)
    // below. The repeated releases must not close the edit; the count stays 0 until the real
    // release.
    for (int i = 0; i < 3; ++i) {
        // Some platforms pair every repeated press with a repeated release.
        rig.send(QEvent::KeyRelease, Qt::Key_Right, Qt::NoModifier, true);
        rig.send(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier, true);
    }
    QCOMPARE(edited.count(), 0);
    rig.send(QEvent::KeyRelease, Qt::Key_Right, Qt::NoModifier, false);
    QCOMPARE(edited.count(), 1);
    QCOMPARE(rig.frameCentre() - before, QPointF(4, 0));

    // The same for a held ].
    rig.send(QEvent::KeyPress, Qt::Key_BracketRight, Qt::NoModifier, false);
    // Two presses at the tool's default step add up to the 30 degrees checked below.
    rig.send(QEvent::KeyPress, Qt::Key_BracketRight, Qt::NoModifier, true);
    rig.send(QEvent::KeyRelease, Qt::Key_BracketRight, Qt::NoModifier, false);
    QCOMPARE(edited.count(), 2);
    QVERIFY(angleDistance(rig.rotation.angle(), 30) < 1e-9);
}

void tst_KeyboardEditing::focusLostMidRunEndsTheEdit()
{
    KeyRig rig;
    QVERIFY(rig.focus());
    QSignalSpy edited(rig.group, &GroupDecoration::contentEdited);
    rig.send(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier, false);
    // Losing the focus closes the open edit at once, since the release may go elsewhere.
    rig.group->clearFocus();
    QCOMPARE(edited.count(), 1);
    // The late release, wherever it goes, adds nothing.
    rig.send(QEvent::KeyRelease, Qt::Key_Down, Qt::NoModifier, false);
    QCOMPARE(edited.count(), 1);
}

void tst_KeyboardEditing::otherKeysAndModifiersPassThrough()
{
    KeyRig rig;
    QVERIFY(rig.focus());
    QSignalSpy edited(rig.group, &GroupDecoration::contentEdited);
    const QPointF before = rig.frameCentre();
    for (const Qt::KeyboardModifiers modifiers :
         {Qt::KeyboardModifiers(Qt::ControlModifier), Qt::KeyboardModifiers(Qt::AltModifier)}) {
        // Left to the view (scrolling) and the host.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Right, modifiers);
        // Sent to the scene and not the view, whose own scrolling could accept the key. An event
        // starts out accepted, so a cleared flag shows that the decoration ignored it.
        QApplication::sendEvent(&rig.view.scene, &press);
        QVERIFY(!press.isAccepted());
    }
    QTest::keyClick(&rig.view.view, Qt::Key_A);
    QTest::keyClick(&rig.view.view, Qt::Key_Right, Qt::ControlModifier);
    QCOMPARE(rig.frameCentre(), before);
    QCOMPARE(edited.count(), 0);
}

// KeyRig always adds a rotation tool, so this test sets up its own view. The bracket is still
// announced by rotationStepRequested, with 1 for a turn clockwise, but nothing turns and no edit
// is reported.
void tst_KeyboardEditing::bracketsWithoutARotationToolEditNothing()
{
    ViewFixture view;
    auto *group = new GroupDecoration;
    view.scene.addItem(group);
    auto *item = view.scene.addRect(0, 0, 100, 50);
    group->setItems({item});
    group->setKeyboardEditingEnabled(true);
    QVERIFY(view.show());
    view.view.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&view.view));
    group->setFocus();
    QSignalSpy edited(group, &GroupDecoration::contentEdited);
    QSignalSpy requested(group, &GroupDecoration::rotationStepRequested);
    QTest::keyClick(&view.view, Qt::Key_BracketRight);
    QCOMPARE(requested.count(), 1);
    QCOMPARE(requested.first().first().toInt(), 1);
    QVERIFY(group->transform().isIdentity());
    QCOMPARE(edited.count(), 0);
}

void tst_KeyboardEditing::offByDefault()
{
    KeyRig rig(false);
    QVERIFY(!rig.group->isKeyboardEditingEnabled());
    QVERIFY(!(rig.group->flags() & QGraphicsItem::ItemIsFocusable));
    // focus() shows and activates the view before it asks the group, so the keys below go to a
    // shown view.
    QVERIFY(!rig.focus());
    QSignalSpy edited(rig.group, &GroupDecoration::contentEdited);
    const QPointF before = rig.frameCentre();
    QTest::keyClick(&rig.view.view, Qt::Key_Right);
    QTest::keyClick(&rig.view.view, Qt::Key_BracketRight);
    QCOMPARE(rig.frameCentre(), before);
    QCOMPARE(rig.rotation.angle(), 0.0);
    QCOMPARE(edited.count(), 0);
}

void tst_KeyboardEditing::switchingOffGivesUpFocus()
{
    KeyRig rig;
    QVERIFY(rig.focus());
    QSignalSpy edited(rig.group, &GroupDecoration::contentEdited);
    // Pressed and not released: the edit is still open when the keyboard is switched off, and
    // switching off has to close it as one edit.
    rig.send(QEvent::KeyPress, Qt::Key_Left, Qt::NoModifier, false);
    rig.group->setKeyboardEditingEnabled(false);
    QCOMPARE(edited.count(), 1);
    QVERIFY(!rig.group->hasFocus());
    QVERIFY(!(rig.group->flags() & QGraphicsItem::ItemIsFocusable));
    rig.group->setKeyboardEditingEnabled(true);
    QVERIFY(rig.group->flags() & QGraphicsItem::ItemIsFocusable);
}

// Does not use focus(), which would give the group the focus by code; here the click must do it.
void tst_KeyboardEditing::clickOnTheFrameGivesFocus()
{
    KeyRig rig;
    QVERIFY(rig.view.show());
    rig.view.view.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&rig.view.view));
    QVERIFY(!rig.group->hasFocus());
    const QPoint centre = rig.view.toViewport(rig.frameCentre());
    QTest::mouseClick(rig.view.view.viewport(), Qt::LeftButton, Qt::NoModifier, centre);
    QVERIFY(rig.group->hasFocus());
    QTest::keyClick(&rig.view.view, Qt::Key_Right);
    // The frame's centre starts at (50, 25). One arrow step gives 51, so the click itself moved
    // nothing.
    QCOMPARE(rig.frameCentre(), QPointF(51, 25));
}

QTEST_MAIN(tst_KeyboardEditing)
#include "tst_keyboardediting.moc"
