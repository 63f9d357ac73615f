// SPDX-License-Identifier: MIT
#include "SelectionScene.h"
#include "ViewFixture.h"

#include <gvdecor/decoration/GroupDecoration.h>
#include <gvdecor/selection/SelectionDecorator.h>
#include <gvdecor/styling/PaletteStyling.h>
#include <gvdecor/tools/RotationTool.h>
#include <gvdecor/tools/ScaleTool.h>

#include <QGraphicsRectItem>
#include <QGraphicsTextItem>
#include <QHash>
#include <QKeyEvent>
#include <QSignalSpy>
#include <QTest>
#include <QTextCursor>

#include <cmath>
#include <utility>

// Checks how the decorator wraps selected, movable items in a GroupDecoration with tools, and how
// it hands them back. While an item is wrapped, the decoration is its parent and takes its mouse
// presses; on release the item must regain its parent, flags, accepted buttons and place in the
// scene. A change of selection rebuilds the decoration, except that a held mouse button puts this
// off until its release. Some tests send events straight to a SelectionScene, which brings its own
// decorator; those that need a viewport, a zoom or a paint make one on a ViewFixture. Every test
// starts from a fresh scene.
Q_DECLARE_METATYPE(Qt::MouseButtons)

namespace {

// Counts the events of each type that reach it as a filter, and lets them through.
class EventCounter : public QObject
{
public:
    // A type that was never seen counts as 0, because QHash::value() returns a default int without
    // adding an entry.
    int count(QEvent::Type type) const { return m_counts.value(type); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Counts before passing on. The base class returns false, so the event goes on to the
        // other filters and to the scene.
        ++m_counts[event->type()];
        return QObject::eventFilter(watched, event);
    }

private:
    QHash<int, int> m_counts;
};

} // namespace

class tst_SelectionDecorator : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void decoratesTheSelection_data();
    void decoratesTheSelection();
    void buildsNewToolsForEverySelection();
    void usesTheHostsFactory();
    void rebuildsOnRequest();
    void createsTheDecorationUnderTheMembersParent();
    void leavesUnselectableItemsAlone();
    void restoresFlagsAndButtonsExactly_data();
    void restoresFlagsAndButtonsExactly();
    void releasesItemWhoseSelectableFlagGoes();
    void waitsWhileButtonIsHeld_data();
    void waitsWhileButtonIsHeld();
    void followsRubberBandThroughView();
    void clickOnMember_data();
    void clickOnMember();
    void dragOfGroupKeepsSelection();
    void clicksAndDragsThroughView();
    void doubleClickStartsTextEditing_data();
    void doubleClickStartsTextEditing();
    void hostSceneFilterSeesEachEventOnce_data();
    void hostSceneFilterSeesEachEventOnce();
    void followsZoom_data();
    void followsZoom();
    void followsMembersZ();
    void followsPlainMembersZBeforePainting();
    void keepsStackingAmongEqualZ();
    void stylesWithPaletteUntilHostSetsOne();
    void forwardsGeometryChanges();
    void forwardsSceneGeometryUnderBothNames_data();
    void forwardsSceneGeometryUnderBothNames();
    void pausesWhenDisabled();
    void restoresItemTakenOutByHost();
};

void tst_SelectionDecorator::decoratesTheSelection_data()
{
    QTest::addColumn<int>("objects");
    QTest::addColumn<int>("plain");
    QTest::newRow("one object") << 1 << 0;
    QTest::newRow("one plain item") << 0 << 1;
    QTest::newRow("two objects") << 2 << 0;
    QTest::newRow("objects and plain items") << 2 << 2;
}

void tst_SelectionDecorator::decoratesTheSelection()
{
    QFETCH(int, objects);
    QFETCH(int, plain);
    SelectionScene s;
    // Created before the selection, so that it also hears the first build.
    QSignalSpy changes(s.decorator, &SelectionDecorator::decorationChanged);
    QList<QGraphicsItem *> items;
    // Boxes stand 120 apart, at x = -300 and then -180, and the plain items use the same columns
    // lower down, at y = 50.
    for (int i = 0; i < objects; ++i)
        items << s.addBox(QPointF(-300 + 120 * i, -100));
    for (int i = 0; i < plain; ++i)
        items << s.addRect(QPointF(-300 + 120 * i, 50));
    // Only the first item is turned, so wrapping has to keep a rotation as well as a position,
    // also beside members without one.
    items.first()->setRotation(30);
    QList<QPolygonF> before;
    for (QGraphicsItem *item : std::as_const(items))
        before << sceneCorners(item);

    s.select(items);

    QVERIFY(s.decorator->decoration());
    // Only the last signal is looked at, so the test does not fix how many builds a selection of
    // several items takes.
    QCOMPARE(changes.last().at(0).value<GroupDecoration *>(), s.decorator->decoration());
    QCOMPARE(asSet(s.decorator->decoratedItems()), asSet(items));
    QCOMPARE(asSet(s.scene.selectedItems()), asSet(items));
    for (int i = 0; i < items.size(); ++i) {
        QVERIFY(items.at(i)->flags() & QGraphicsItem::ItemIsSelectable);
        // Corners are compared in scene coordinates because wrapping changes the parent, and with
        // it what pos() means.
        COMPARE_CORNERS(sceneCorners(items.at(i)), before.at(i));
    }

    s.scene.clearSelection();
    QVERIFY(!s.decorator->decoration());
    QCOMPARE(changes.last().at(0).value<GroupDecoration *>(), nullptr);
    for (int i = 0; i < items.size(); ++i) {
        // The items were top-level before, so they must be top-level again, with the decoration's
        // transform folded into their own.
        QCOMPARE(items.at(i)->parentItem(), nullptr);
        COMPARE_CORNERS(sceneCorners(items.at(i)), before.at(i));
    }
}

void tst_SelectionDecorator::buildsNewToolsForEverySelection()
{
    SelectionScene s;
    Box *a = s.addBox(QPointF(-200, 0));
    Box *b = s.addBox(QPointF(100, 0));
    a->setSelected(true);
    // A QPointer turns null when its object is deleted, which is how the checks below see that the
    // old decoration and tool are gone.
    QPointer<GroupDecoration> first = s.decorator->decoration();
    QPointer<RotationTool> rotation = s.decorator->tool<RotationTool>();
    QVERIFY(rotation);
    auto *scale = s.decorator->tool<ScaleTool>();
    QVERIFY(scale);
    // These are the defaults without a host factory: a rotation tool and a scale tool, the latter
    // with all eight handles and free proportions.
    QCOMPARE(scale->availableHandles().size(), 8);
    QCOMPARE(scale->aspectMode(), ScaleTool::IgnoreAspect);
    QCOMPARE(s.decorator->tools().size(), 2);

    // Extending the selection replaces the decoration and its tools instead of adding to them. A
    // pointer from decoration() or tool() must therefore not be kept across a change of selection.
    b->setSelected(true);
    QCOMPARE(asSet(s.decorator->decoratedItems()), asSet({a, b}));
    QVERIFY(!first);
    QVERIFY(!rotation);
    QVERIFY(s.decorator->tool<RotationTool>());
}

void tst_SelectionDecorator::usesTheHostsFactory()
{
    SelectionScene s;
    Box *a = s.addBox(QPointF(-200, 0));
    a->setSelected(true);
    QList<QList<QGraphicsItem *>> asked;
    // The factory gets the members and the owner for the new tools. Every call is recorded in
    // asked, so the test can see when it ran and for which items.
    s.decorator->setToolFactory([&asked](const QList<QGraphicsItem *> &items, QObject *owner) {
        asked << items;
        return QList<AbstractTool *>{new RotationTool(owner)};
    });
    // Rebuilt at once with the host's tools.
    QCOMPARE(asked.size(), 1);
    QCOMPARE(asked.first(), QList<QGraphicsItem *>{a});
    QCOMPARE(s.decorator->tools().size(), 1);
    // Asking for a kind of tool that the factory did not make gives null.
    QVERIFY(!s.decorator->tool<ScaleTool>());
    QVERIFY(s.decorator->tool<RotationTool>());
}

void tst_SelectionDecorator::rebuildsOnRequest()
{
    SelectionScene s;
    Box *a = s.addBox(QPointF(-200, 0));
    Box *b = s.addBox(QPointF(100, 0));
    s.select({a, b});
    QPointer<GroupDecoration> first = s.decorator->decoration();
    // Created after the selection, so that it counts the signals of rebuild() alone.
    QSignalSpy changes(s.decorator, &SelectionDecorator::decorationChanged);
    s.decorator->rebuild();
    // The selection did not change, yet the decoration is a new object, and the replacement is
    // announced once rather than as a removal plus a build.
    QVERIFY(!first);
    QCOMPARE(changes.size(), 1);
    QCOMPARE(asSet(s.decorator->decoratedItems()), asSet({a, b}));
    s.scene.clearSelection();
    // A rebuild that took the flags of a wrapped item for its original ones would lose
    // ItemIsMovable here, since wrapping clears that flag.
    QCOMPARE(a->flags(), editableFlags);
    QCOMPARE(b->flags(), editableFlags);
}

void tst_SelectionDecorator::createsTheDecorationUnderTheMembersParent()
{
    SelectionScene s;
    // The page has no flags, so it can be neither selected nor moved. It only serves as the common
    // parent.
    Box *page = s.addBox(QPointF(-300, -200), QSizeF(500, 400), QGraphicsItem::GraphicsItemFlags());
    // The scale makes local and scene coordinates differ. With the default transform origin, b at
    // (120, 80) on the page lies at (-300 + 180, -200 + 120) = (-120, -80) in the scene.
    page->setScale(1.5);
    auto *a = new Box(QSizeF(50, 40), page);
    a->setFlags(editableFlags);
    a->setPos(20, 20);
    auto *b = new Box(QSizeF(50, 40), page);
    b->setFlags(editableFlags);
    b->setPos(120, 80);
    const QPolygonF before = sceneCorners(b);

    s.select({a, b});
    QVERIFY(s.decorator->decoration());
    // The decoration takes the members' place under the page, so the page's scale still applies to
    // them once, and they would follow the page if it moved.
    QCOMPARE(s.decorator->decoration()->parentItem(), page);
    COMPARE_CORNERS(sceneCorners(b), before);
    s.scene.clearSelection();
    QCOMPARE(b->parentItem(), page);
    COMPARE_CORNERS(sceneCorners(b), before);
}

void tst_SelectionDecorator::leavesUnselectableItemsAlone()
{
    SelectionScene s;
    Box *fixed = s.addBox(QPointF(0, 0), QSizeF(100, 60), QGraphicsItem::ItemIsMovable);
    const Qt::MouseButtons buttons = fixed->acceptedMouseButtons();
    // Qt ignores this call for an item without ItemIsSelectable, so the decorator must find
    // nothing to wrap and leave the item as it was.
    fixed->setSelected(true);
    QVERIFY(!s.decorator->decoration());
    QCOMPARE(fixed->parentItem(), nullptr);
    QCOMPARE(fixed->acceptedMouseButtons(), buttons);
}

void tst_SelectionDecorator::restoresFlagsAndButtonsExactly_data()
{
    QTest::addColumn<bool>("movable");
    // The column type must match the QFETCH type exactly. Qt::MouseButtons is usable here because
    // of the metatype declaration at the top.
    QTest::addColumn<Qt::MouseButtons>("buttons");
    QTest::newRow("movable, all buttons") << true << Qt::MouseButtons(Qt::AllButtons);
    QTest::newRow("movable, left only") << true << Qt::MouseButtons(Qt::LeftButton);
    QTest::newRow("movable, no buttons") << true << Qt::MouseButtons(Qt::NoButton);
    QTest::newRow("fixed, all buttons") << false << Qt::MouseButtons(Qt::AllButtons);
    QTest::newRow("fixed, left and right")
        << false << Qt::MouseButtons(Qt::LeftButton | Qt::RightButton);
    QTest::newRow("fixed, no buttons") << false << Qt::MouseButtons(Qt::NoButton);
}

void tst_SelectionDecorator::restoresFlagsAndButtonsExactly()
{
    QFETCH(bool, movable);
    QFETCH(Qt::MouseButtons, buttons);
    SelectionScene s;
    // ItemIsFocusable is there as a flag that wrapping has no business with; it must come through
    // unchanged.
    QGraphicsItem::GraphicsItemFlags flags =
        QGraphicsItem::ItemIsSelectable | QGraphicsItem::ItemIsFocusable;
    if (movable)
        flags |= QGraphicsItem::ItemIsMovable;
    Box *box = s.addBox(QPointF(0, 0), QSizeF(100, 60), flags);
    box->setAcceptedMouseButtons(buttons);
    QGraphicsRectItem *rect = s.addRect(QPointF(150, 0), QSizeF(100, 60), flags);
    rect->setAcceptedMouseButtons(buttons);
    // Qt keeps the buttons it knows of.
    buttons = box->acceptedMouseButtons();

    const QList<QGraphicsItem *> items = {box, rect};
    // The second round catches a restore that was only partial. If the first one left NoButton
    // behind, the second would take that for the original value.
    for (int round = 0; round < 2; ++round) {
        s.select(items);
        const QList<QGraphicsItem *> decorated = s.decorator->decoratedItems();
        for (QGraphicsItem *item : items) {
            // Items that must not move are not wrapped, and keep everything.
            QCOMPARE(decorated.contains(item), movable);
            // A wrapped member accepts no buttons, so presses on it fall to the decoration. An
            // item that is not movable keeps its own buttons.
            QCOMPARE(item->acceptedMouseButtons(),
                     movable ? Qt::MouseButtons(Qt::NoButton) : buttons);
            // For items that were not movable, masking out ItemIsMovable changes nothing, so one
            // line serves both kinds of row.
            QCOMPARE(item->flags(), flags & ~QGraphicsItem::ItemIsMovable);
        }
        s.scene.clearSelection();
        for (QGraphicsItem *item : items) {
            QCOMPARE(item->acceptedMouseButtons(), buttons);
            QCOMPARE(item->flags(), flags);
        }
    }
}

void tst_SelectionDecorator::releasesItemWhoseSelectableFlagGoes()
{
    SelectionScene s;
    Box *a = s.addBox(QPointF(-200, 0));
    Box *b = s.addBox(QPointF(100, 0));
    const Qt::MouseButtons buttons = a->acceptedMouseButtons();
    s.select({a, b});
    // Qt deselects an item that loses ItemIsSelectable, so a leaves the group while b stays.
    a->setFlag(QGraphicsItem::ItemIsSelectable, false);
    QCOMPARE(s.decorator->decoratedItems(), QList<QGraphicsItem *>{b});
    QCOMPARE(a->parentItem(), nullptr);
    // ItemIsMovable comes back but ItemIsSelectable does not: giving an item back must not
    // overwrite a flag that the host changed while the item was wrapped.
    QCOMPARE(a->flags(), QGraphicsItem::ItemIsMovable);
    QCOMPARE(a->acceptedMouseButtons(), buttons);
}

void tst_SelectionDecorator::waitsWhileButtonIsHeld_data()
{
    QTest::addColumn<bool>("wasSelected");
    QTest::newRow("press on an unselected item") << false;
    QTest::newRow("press on an unselected item beside a selection") << true;
}

void tst_SelectionDecorator::waitsWhileButtonIsHeld()
{
    QFETCH(bool, wasSelected);
    SelectionScene s;
    Box *other = s.addBox(QPointF(-300, -200));
    Box *box = s.addBox(QPointF(0, 0));
    if (wasSelected)
        other->setSelected(true);
    // Null in the first row and the decoration around other in the second. One comparison after
    // the press covers both: nothing was built, and nothing was torn down.
    GroupDecoration *old = s.decorator->decoration();

    const QPointF from = inside(box);
    s.mouse.press(from);
    // Qt selected the item on the press and moves it itself: nothing may wrap it now.
    QVERIFY(box->isSelected());
    QCOMPARE(s.decorator->decoration(), old);
    QCOMPARE(s.scene.mouseGrabberItem(), box);
    // The steps end at 5 * (10, 4) = (50, 20).
    for (int i = 1; i <= 5; ++i)
        s.mouse.move(from + QPointF(10 * i, 4 * i));
    // pos() equals the scene position here only because the box has no parent yet.
    QCOMPARE(box->pos(), QPointF(50, 20));
    QCOMPARE(box->parentItem(), nullptr);
    s.mouse.release(from + QPointF(50, 20));

    // The release ends the wait: the decorator now catches up with the selection as it stands,
    // which is box alone.
    QVERIFY(s.decorator->decoration());
    QCOMPARE(s.decorator->decoratedItems(), QList<QGraphicsItem *>{box});
    // Now the decoration may be the parent, so the position is read through mapToScene() instead
    // of pos().
    QCOMPARE(box->mapToScene(QPointF(0, 0)), QPointF(50, 20));
    QCOMPARE(s.scene.mouseGrabberItem(), nullptr);
    // The press on box deselected other in Qt; its decoration outlived that until the release, and
    // by now it must have let go of other.
    QVERIFY(!other->isSelected());
    QCOMPARE(other->parentItem(), nullptr);
}

void tst_SelectionDecorator::followsRubberBandThroughView()
{
    ViewFixture fixture;
    // In this mode a press on empty scene starts the band, so the gesture below begins well away
    // from both boxes.
    fixture.view.setDragMode(QGraphicsView::RubberBandDrag);
    auto *decorator = new SelectionDecorator(&fixture.scene, &fixture.view, &fixture.scene);
    auto *a = new Box(QSizeF(60, 40));
    a->setFlags(editableFlags);
    a->setPos(-100, -50);
    fixture.scene.addItem(a);
    auto *b = new Box(QSizeF(60, 40));
    b->setFlags(editableFlags);
    b->setPos(20, 0);
    fixture.scene.addItem(b);
    QVERIFY(fixture.show());
    QSignalSpy changes(decorator, &SelectionDecorator::decorationChanged);

    const QPoint from = fixture.toViewport(QPointF(-150, -100));
    const QPoint to = fixture.toViewport(QPointF(150, 100));
    fixture.press(from);
    // Dividing by 10.0 matters: with whole numbers i / 10 would be 0 until the last step, and the
    // band would jump open at once.
    for (int i = 1; i <= 10; ++i)
        fixture.move(from + (to - from) * (i / 10.0));
    // The band selected both, with the button still down.
    QCOMPARE(asSet(fixture.scene.selectedItems()), asSet({a, b}));
    // The band changes the selection on each move that reaches an item. Building here would wrap
    // items in the middle of Qt's own gesture.
    QVERIFY(!decorator->decoration());
    fixture.release(to);

    // The decoration is already there when the release returns, so decoration() and
    // decoratedItems() can be asked at once.
    QVERIFY(decorator->decoration());
    QCOMPARE(asSet(decorator->decoratedItems()), asSet({a, b}));
    // Its news comes once Qt is done with the release.
    QCOMPARE(changes.size(), 0);
    // Runs the event loop until the signal arrives. A host that waits for decorationChanged hears
    // of this build later than one that asks for decoration().
    QTRY_COMPARE(changes.size(), 1);
}

void tst_SelectionDecorator::clickOnMember_data()
{
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<int>("members");
    // Names the items that should remain, one letter each: "bc" stands for b and c, and an empty
    // string for no selection at all.
    QTest::addColumn<QString>("expected");
    QTest::newRow("plain click narrows") << Qt::KeyboardModifiers() << 3 << "a";
    QTest::newRow("control-click toggles out")
        << Qt::KeyboardModifiers(Qt::ControlModifier) << 3 << "bc";
    QTest::newRow("plain click on the only member keeps it") << Qt::KeyboardModifiers() << 1 << "a";
    QTest::newRow("control-click on the only member empties")
        << Qt::KeyboardModifiers(Qt::ControlModifier) << 1 << "";
}

void tst_SelectionDecorator::clickOnMember()
{
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(int, members);
    QFETCH(QString, expected);
    SelectionScene s;
    QMap<QChar, QGraphicsItem *> items;
    items[QLatin1Char('a')] = s.addBox(QPointF(-250, -50));
    items[QLatin1Char('b')] = s.addRect(QPointF(-50, -50));
    items[QLatin1Char('c')] = s.addBox(QPointF(150, -50));
    // QMap keeps its keys sorted, so values() runs a, b, c. With 1 member only a is selected, with
    // 3 all of them.
    s.select(items.values().mid(0, members));
    QGraphicsItem *a = items[QLatin1Char('a')];
    const QPolygonF before = sceneCorners(a);

    s.mouse.press(inside(a), Qt::LeftButton, modifiers);
    // The decoration has the mouse, not the item, since a wrapped item accepts no buttons. What
    // the click means is settled on the release.
    QCOMPARE(s.scene.mouseGrabberItem(), s.decorator->decoration());
    s.mouse.release(inside(a), Qt::LeftButton, modifiers);

    // Built from the letters, so the row with an empty string expects both the scene and the
    // decorator to hold nothing.
    QSet<QGraphicsItem *> wanted;
    for (const QChar c : expected)
        wanted.insert(items[c]);
    QCOMPARE(asSet(s.scene.selectedItems()), wanted);
    QCOMPARE(asSet(s.decorator->decoratedItems()), wanted);
    // A click may take a out of the decoration or put it in a new one, but must not shift it.
    COMPARE_CORNERS(sceneCorners(a), before);
}

void tst_SelectionDecorator::dragOfGroupKeepsSelection()
{
    SelectionScene s;
    Box *a = s.addBox(QPointF(-250, -50));
    QGraphicsRectItem *b = s.addRect(QPointF(0, -50));
    s.select({a, b});
    // The press is on a alone, as in a narrowing click, but the moves turn it into a drag, so the
    // group must stay whole.
    s.mouse.drag(inside(a), inside(a) + QPointF(30, 40), 6);
    QCOMPARE(asSet(s.decorator->decoratedItems()), asSet({a, b}));
    // (-250, -50) + (30, 40) = (-220, -10). The point goes through mapToScene() because pos() is
    // relative to the decoration.
    QCOMPARE(a->mapToScene(QPointF(0, 0)), QPointF(-220, -10));
    QCOMPARE(b->mapToScene(QPointF(0, 0)), QPointF(30, -10));
}

void tst_SelectionDecorator::clicksAndDragsThroughView()
{
    ViewFixture fixture;
    auto *decorator = new SelectionDecorator(&fixture.scene, &fixture.view, &fixture.scene);
    QList<QGraphicsItem *> boxes;
    for (int i = 0; i < 3; ++i) {
        auto *box = new Box(QSizeF(60, 40));
        box->setFlags(editableFlags);
        // The boxes stand at x = -200, -80 and 40, so they do not overlap and a press hits just
        // one.
        box->setPos(-200 + 120 * i, -20);
        fixture.scene.addItem(box);
        boxes << box;
    }
    QVERIFY(fixture.show());
    fixture.scene.clearSelection();
    for (QGraphicsItem *box : std::as_const(boxes))
        box->setSelected(true);

    // A drag of the group moves all three and keeps them.
    fixture.drag(fixture.toViewport(inside(boxes.at(1))),
                 fixture.toViewport(inside(boxes.at(1)) + QPointF(0, 50)), 5);
    QCOMPARE(decorator->decoratedItems().size(), 3);
    // The first box was not the one pressed, yet it moves by the same 50: from (-200, -20) to
    // (-200, 30).
    QCOMPARE(boxes.at(0)->mapToScene(QPointF(0, 0)), QPointF(-200, 30));
    // A click keeps only the one clicked.
    const QPoint at = fixture.toViewport(inside(boxes.at(2)));
    // The point was worked out after the drag, because the box no longer lies where it was added.
    fixture.press(at);
    fixture.release(at);
    // The press lands on a member of the group, so this is the narrowing click again, now with
    // real viewport events.
    QCOMPARE(decorator->decoratedItems(), QList<QGraphicsItem *>{boxes.at(2)});
    QCOMPARE(fixture.scene.selectedItems(), QList<QGraphicsItem *>{boxes.at(2)});
}

void tst_SelectionDecorator::doubleClickStartsTextEditing_data()
{
    // Chooses between events sent to the scene and events that go through the view's viewport.
    QTest::addColumn<bool>("throughView");
    QTest::addColumn<bool>("withOther");
    // After a click that narrows, the double-click reaches the text even without the
    // decorator's grab; a text selected alone gets it only through that grab.
    QTest::newRow("scene events, narrowed from two") << false << true;
    QTest::newRow("scene events, selected alone") << false << false;
    QTest::newRow("view events, narrowed from two") << true << true;
    QTest::newRow("view events, selected alone") << true << false;
}

void tst_SelectionDecorator::doubleClickStartsTextEditing()
{
    QFETCH(bool, throughView);
    QFETCH(bool, withOther);
    SelectionScene s;
    ViewFixture fixture;
    QGraphicsScene &scene = throughView ? fixture.scene : s.scene;
    // A SelectionScene already has a decorator for its own scene; the view's scene needs one of
    // its own.
    SelectionDecorator *decorator = throughView
        ? new SelectionDecorator(&fixture.scene, &fixture.view, &fixture.scene)
        : s.decorator;
    if (throughView)
        QVERIFY(fixture.show());
    // A scene gives keyboard focus to its items only while it is active. Sending the event by hand
    // makes it active without relying on the window system.
    QEvent activate(QEvent::WindowActivate);
    QApplication::sendEvent(&scene, &activate);
    auto *text = new QGraphicsTextItem(QStringLiteral("hello"));
    text->setFlags(editableFlags);
    // Must follow setFlags(): it adds ItemIsFocusable to the flags, and setFlags() replaces the
    // whole set, so the other order would leave the text unable to take focus.
    text->setTextInteractionFlags(Qt::TextEditorInteraction);
    text->setPos(-50, -20);
    scene.addItem(text);
    auto *other = new Box;
    other->setFlags(editableFlags);
    other->setPos(100, 100);
    scene.addItem(other);
    // Taken before the text is selected, because being wrapped changes both values.
    const QGraphicsItem::GraphicsItemFlags flags = text->flags();
    const Qt::MouseButtons buttons = text->acceptedMouseButtons();
    scene.clearSelection();
    text->setSelected(true);
    other->setSelected(withOther);

    const QPointF at = inside(text);
    const QPoint viewAt = fixture.toViewport(at);
    if (throughView) {
        fixture.press(viewAt);
        fixture.release(viewAt);
    } else {
        s.mouse.press(at);
        s.mouse.release(at);
    }
    // A first click narrows the selection; the second reaches the text as a double-click.
    QCOMPARE(decorator->decoratedItems(), QList<QGraphicsItem *>{text});
    if (throughView) {
        // In Qt a double-click event stands in for the second press, so the whole order is press,
        // release, double-click, release.
        fixture.doubleClick(viewAt);
        fixture.release(viewAt);
    } else {
        s.mouse.doubleClick(at);
        s.mouse.release(at);
    }
    // No grab may be left over, or the next press would go to the old grabber instead of the item
    // under the cursor.
    QCOMPARE(scene.mouseGrabberItem(), nullptr);
    QCOMPARE(scene.focusItem(), text);
    // A double-click in a text editor selects the word under the cursor, which shows that the
    // event reached the text and not only the decoration.
    QVERIFY(text->textCursor().hasSelection());
    // While being edited the text has its buttons back, so the mouse can place the cursor, but it
    // is still a member: not movable, and a child of the decoration.
    QCOMPARE(text->acceptedMouseButtons(), buttons);
    QVERIFY(!(text->flags() & QGraphicsItem::ItemIsMovable));
    QCOMPARE(text->parentItem(), decorator->decoration());

    QKeyEvent key(QEvent::KeyPress, Qt::Key_W, Qt::NoModifier, QStringLiteral("w"));
    // The scene hands the key to its focus item. As "hello" is selected, typing w replaces it, and
    // the text becomes "w", not "whello".
    QApplication::sendEvent(&scene, &key);
    QCOMPARE(text->toPlainText(), QStringLiteral("w"));

    scene.clearSelection();
    // ItemIsMovable returns only now, when the text leaves the group; starting to edit gave back
    // the buttons but not this flag.
    QCOMPARE(text->flags(), flags);
    QCOMPARE(text->acceptedMouseButtons(), buttons);
}

void tst_SelectionDecorator::hostSceneFilterSeesEachEventOnce_data()
{
    QTest::addColumn<bool>("drag");
    QTest::addColumn<bool>("withOther");
    // Each kind of row ends a gesture differently: with nothing to change, with a narrowed
    // selection, and with a finished move.
    QTest::newRow("click on a member alone") << false << false;
    QTest::newRow("click that narrows") << false << true;
    QTest::newRow("drag of the group") << true << true;
}

void tst_SelectionDecorator::hostSceneFilterSeesEachEventOnce()
{
    // The host filters the scene's mouse events itself, installed after the decorator: the
    // release the decorator hands on must reach that filter once, not once more.
    QFETCH(bool, drag);
    QFETCH(bool, withOther);
    ViewFixture fixture;
    auto *decorator = new SelectionDecorator(&fixture.scene, &fixture.view, &fixture.scene);
    auto *box = new Box(QSizeF(60, 40));
    box->setFlags(editableFlags);
    box->setPos(-100, -20);
    fixture.scene.addItem(box);
    auto *other = new Box(QSizeF(60, 40));
    other->setFlags(editableFlags);
    other->setPos(50, -20);
    fixture.scene.addItem(other);
    EventCounter host;
    // Qt calls the filter installed last first, so the host sees each event before the decorator
    // does. An event sent to the scene again would pass through here a second time.
    fixture.scene.installEventFilter(&host);
    QVERIFY(fixture.show());
    box->setSelected(true);
    other->setSelected(withOther);
    QVERIFY(decorator->decoration());

    const int gestures = 3;
    const QPoint at = fixture.toViewport(inside(box));
    for (int i = 0; i < gestures; ++i) {
        if (drag) {
            // Worked out anew for each drag, as the box has moved on by then. Clicks do not move
            // it, so one point does for them.
            const QPoint from = fixture.toViewport(inside(box));
            fixture.drag(from, from + QPoint(10, 5), 4);
        } else {
            fixture.press(at);
            fixture.release(at);
        }
    }

    // Three gestures must give exactly three presses and three releases. A release that was sent
    // to the scene again would make it more.
    QCOMPARE(host.count(QEvent::GraphicsSceneMousePress), gestures);
    QCOMPARE(host.count(QEvent::GraphicsSceneMouseRelease), gestures);
    if (drag) {
        QCOMPARE(asSet(decorator->decoratedItems()), asSet({box, other}));
        // After three drags of (10, 5) the box is at (-100 + 30, -20 + 15) = (-70, -5).
        QCOMPARE(box->mapToScene(QPointF(0, 0)), QPointF(-100 + 10 * gestures, -20 + 5 * gestures));
    } else {
        QCOMPARE(decorator->decoratedItems(), QList<QGraphicsItem *>{box});
    }
}

void tst_SelectionDecorator::followsZoom_data()
{
    QTest::addColumn<QTransform>("transform");
    QTest::addColumn<qreal>("viewScale");
    QTest::newRow("zoom in twice") << QTransform::fromScale(2, 2) << 0.5;
    QTest::newRow("zoom in twice more") << QTransform::fromScale(4, 4) << 0.25;
    QTest::newRow("zoom out") << QTransform::fromScale(0.25, 0.25) << 4.0;
    QTest::newRow("rotated and zoomed") << QTransform().rotate(30).scale(3, 3) << 1 / 3.0;
    // With unequal axes the expected value follows from the area: the square root of 2 * 8 is 4,
    // and 1 / 4 = 0.25. Neither 1 / 2 nor 1 / 8 would pass.
    QTest::newRow("stretched") << QTransform::fromScale(2, 8) << 0.25;
}

void tst_SelectionDecorator::followsZoom()
{
    QFETCH(QTransform, transform);
    QFETCH(qreal, viewScale);
    ViewFixture fixture;
    auto *decorator = new SelectionDecorator(&fixture.scene, &fixture.view, &fixture.scene);
    auto *a = new Box;
    a->setFlags(editableFlags);
    fixture.scene.addItem(a);
    QVERIFY(fixture.show());
    a->setSelected(true);
    // The view scale is the number of scene units to a pixel, so an unzoomed view gives 1 and
    // zooming in makes it smaller.
    QCOMPARE(decorator->decoration()->viewScale(), 1.0);

    // A zoom as hosts write it, in steps; the view announces none of them.
    fixture.view.scale(2, 2);
    // repaint() paints at once, without the event loop, and that paint is where the decoration
    // gets the new scale.
    fixture.view.viewport()->repaint();
    QCOMPARE(decorator->decoration()->viewScale(), 0.5);
    fixture.view.setTransform(transform);
    fixture.view.viewport()->repaint();
    // The scale comes out of a matrix that may hold a rotation, so the comparison allows for
    // rounding.
    QVERIFY(qFuzzyCompare(decorator->decoration()->viewScale(), viewScale));

    // A new decoration starts at the view's zoom.
    a->setSelected(false);
    a->setSelected(true);
    // No paint comes between the selection and this check, so the scale must be set when the
    // decoration is built.
    QVERIFY(qFuzzyCompare(decorator->decoration()->viewScale(), viewScale));

    fixture.view.resetTransform();
    fixture.view.viewport()->repaint();
    QCOMPARE(decorator->decoration()->viewScale(), 1.0);
}

void tst_SelectionDecorator::followsMembersZ()
{
    SelectionScene s;
    Box *a = s.addBox(QPointF(-200, 0));
    Box *b = s.addBox(QPointF(0, 0));
    Box *cover = s.addBox(QPointF(-150, 0));
    a->setZValue(1);
    b->setZValue(3);
    cover->setZValue(5);
    s.select({a, b});
    GroupDecoration *decoration = s.decorator->decoration();
    // The decoration takes the highest z among its members: of 1 and 3 that is 3.
    QCOMPARE(decoration->zValue(), 3.0);

    // Bring to Front, as a host writes it.
    a->setZValue(cover->zValue() + 1);
    // 5 + 1 = 6 is now the highest. It follows at once, with no paint between, unlike the plain
    // items in the next test but one.
    QCOMPARE(decoration->zValue(), 6.0);
    // The point lies on both a and cover. A member is stacked through its parent, so a comes out
    // on top only if the decoration itself rises above 5.
    QCOMPARE(s.scene.items(QPointF(-120, 30)).first(), a);
    // Send to Back.
    a->setZValue(-10);
    b->setZValue(-9);
    // Both members had to go down: with b still at 3, the highest z, and so the decoration's,
    // would have stayed 3.
    QCOMPARE(decoration->zValue(), -9.0);
    QCOMPARE(s.scene.items(QPointF(-120, 30)).first(), cover);
}

void tst_SelectionDecorator::followsPlainMembersZBeforePainting()
{
    // Plain items announce no change of z; the view's next paint must still show it.
    ViewFixture fixture;
    auto *decorator = new SelectionDecorator(&fixture.scene, &fixture.view, &fixture.scene);
    auto *a = fixture.scene.addRect(0, 0, 100, 60);
    auto *b = fixture.scene.addRect(200, 0, 100, 60);
    auto *cover = fixture.scene.addRect(50, 20, 100, 60);
    for (QGraphicsItem *item : {static_cast<QGraphicsItem *>(a), static_cast<QGraphicsItem *>(b)})
        item->setFlags(editableFlags);
    // cover gets no flags, so it can never be selected and stays outside the group as something to
    // compare against.
    cover->setZValue(5);
    QVERIFY(fixture.show());
    a->setSelected(true);
    b->setSelected(true);
    GroupDecoration *decoration = decorator->decoration();
    QVERIFY(decoration);
    QCOMPARE(decoration->zValue(), 0.0);

    // Bring to Front, as a host writes it on selectedItems().
    a->setZValue(cover->zValue() + 1);
    // Here the paint does the work: it makes the decorator read its members' z again before
    // anything is drawn.
    fixture.view.viewport()->repaint();
    // The same object as before: a change of z is followed in place, without a rebuild that would
    // throw away the tools.
    QCOMPARE(decorator->decoration(), decoration);
    QCOMPARE(decoration->zValue(), 6.0);
    // a covers x from 0 to 100 and y from 0 to 60, cover 50 to 150 and 20 to 80, so (75, 40) is on
    // both.
    QCOMPARE(fixture.scene.items(QPointF(75, 40)).first(), a);

    // Send to Back.
    a->setZValue(-10);
    b->setZValue(-9);
    fixture.view.viewport()->repaint();
    QCOMPARE(decoration->zValue(), -9.0);
    QCOMPARE(fixture.scene.items(QPointF(75, 40)).first(), cover);
}

void tst_SelectionDecorator::keepsStackingAmongEqualZ()
{
    SelectionScene s;
    // The order of creation matters: among siblings of equal z, Qt draws the later one on top.
    Box *under = s.addBox(QPointF(0, 0));
    Box *over = s.addBox(QPointF(50, 20));
    const QPointF overlap(75, 40);
    QCOMPARE(s.scene.items(overlap).first(), over);
    under->setSelected(true);
    // Wrapping the lower box puts a new decoration into the scene. Were that stacked as the latest
    // item, it would lift under above over.
    QCOMPARE(s.scene.items(overlap).first(), over);
    under->setSelected(false);
    // The way back is as delicate: an item that gets a new parent goes last among its siblings, so
    // its old place has to be restored on purpose.
    QCOMPARE(s.scene.items(overlap).first(), over);
    over->setSelected(true);
    QCOMPARE(s.scene.items(overlap).first(), over);
    s.select({under, over});
    // With both inside one decoration, the order now depends on how they are stacked as its
    // children.
    QCOMPARE(s.scene.items(overlap).first(), over);
    s.scene.clearSelection();
    QCOMPARE(s.scene.items(overlap).first(), over);
}

void tst_SelectionDecorator::stylesWithPaletteUntilHostSetsOne()
{
    SelectionScene s;
    Box *a = s.addBox(QPointF(0, 0));
    a->setSelected(true);
    // Until the host sets a styling object, the decorator supplies one of its own, and the current
    // decoration uses it.
    StylingObject *own = s.decorator->stylingObject();
    QVERIFY(qobject_cast<PaletteStyling *>(own));
    QCOMPARE(s.decorator->decoration()->stylingObject(), own);
    QVERIFY(s.decorator->decoration()->isBoundsVisible());

    auto *mine = new PaletteStyling;
    s.decorator->setStylingObject(mine);
    // A new styling object reaches the decoration that is already shown, not just the next one.
    QCOMPARE(s.decorator->decoration()->stylingObject(), mine);
    // The host keeps ownership and may delete its object while it is in use. Both the decorator
    // and the decoration must then fall back to the decorator's own.
    delete mine;
    QCOMPARE(s.decorator->stylingObject(), own);
    QCOMPARE(s.decorator->decoration()->stylingObject(), own);

    s.decorator->setBoundsVisible(false);
    QVERIFY(!s.decorator->decoration()->isBoundsVisible());
    a->setSelected(false);
    a->setSelected(true);
    // This is a new decoration, so the setting must be kept in the decorator and applied at every
    // build.
    QVERIFY(!s.decorator->decoration()->isBoundsVisible());
}

void tst_SelectionDecorator::forwardsGeometryChanges()
{
    SelectionScene s;
    Box *a = s.addBox(QPointF(0, 0));
    a->setSelected(true);
    QSignalSpy geometry(s.decorator, &SelectionDecorator::geometryChanged);
    QSignalSpy edited(s.decorator, &SelectionDecorator::contentEdited);
    // One drag in four steps should report geometry for each step, but a content edit only once,
    // for the gesture as a whole.
    s.mouse.drag(inside(a), inside(a) + QPointF(20, 0), 4);
    QVERIFY(geometry.size() >= 4);
    QCOMPARE(edited.size(), 1);
    a->setPos(a->pos() + QPointF(5, 0));
    QVERIFY(geometry.size() >= 5);
}

void tst_SelectionDecorator::forwardsSceneGeometryUnderBothNames_data()
{
    QTest::addColumn<bool>("byUser");
    QTest::newRow("frame drag") << true;
    QTest::newRow("host move") << false;
}

// The old name stays for a release: each change comes under the new name first, then the old.
void tst_SelectionDecorator::forwardsSceneGeometryUnderBothNames()
{
    QFETCH(bool, byUser);
    SelectionScene s;
    Box *a = s.addBox(QPointF(0, 0));
    a->setSelected(true);
    // Listens to the decoration itself, so the number of its signals sets what the decorator must
    // pass on, however many a drag gives.
    QSignalSpy fromDecoration(s.decorator->decoration(), &GroupDecoration::sceneGeometryChanged);
    QStringList heard;
    // Both slots append to one list, which records the order between the two signals; two separate
    // spies would show only their counts.
    connect(s.decorator, &SelectionDecorator::sceneGeometryChanged, this,
            [&] { heard << QStringLiteral("new"); });
    connect(s.decorator, &SelectionDecorator::geometryChanged, this,
            [&] { heard << QStringLiteral("old"); });
    if (byUser)
        s.mouse.drag(inside(a), inside(a) + QPointF(20, 0), 4);
    else
        a->setPos(a->pos() + QPointF(5, 0));
    // Without this, a change that gave no signals at all would compare two empty lists and pass.
    QVERIFY(!fromDecoration.isEmpty());
    QStringList expected;
    // Two changes give new, old, new, old: the names alternate for each change and are not sent in
    // two blocks.
    for (int i = 0; i < fromDecoration.size(); ++i)
        expected << QStringLiteral("new") << QStringLiteral("old");
    QCOMPARE(heard, expected);
}

void tst_SelectionDecorator::pausesWhenDisabled()
{
    SelectionScene s;
    Box *a = s.addBox(QPointF(0, 0));
    a->setSelected(true);
    QVERIFY(s.decorator->decoration());
    QSignalSpy changes(s.decorator, &SelectionDecorator::decorationChanged);
    s.decorator->setEnabled(false);
    QVERIFY(!s.decorator->isEnabled());
    QVERIFY(!s.decorator->decoration());
    // Pausing announces the removal of the decoration once, and gives the item back just as
    // deselecting does.
    QCOMPARE(changes.size(), 1);
    QCOMPARE(a->parentItem(), nullptr);
    QCOMPARE(a->flags(), editableFlags);
    Box *b = s.addBox(QPointF(200, 0));
    b->setSelected(true);
    // While paused the decorator leaves new selections alone; the scene still keeps them, and a
    // stays selected too.
    QVERIFY(!s.decorator->decoration());
    s.decorator->setEnabled(true);
    // On enabling, the decorator reads the scene's selection afresh, so it also takes in b, which
    // was selected during the pause.
    QCOMPARE(asSet(s.decorator->decoratedItems()), asSet({a, b}));
}

void tst_SelectionDecorator::restoresItemTakenOutByHost()
{
    SelectionScene s;
    Box *a = s.addBox(QPointF(-200, 0));
    Box *b = s.addBox(QPointF(0, 0));
    const Qt::MouseButtons buttons = a->acceptedMouseButtons();
    s.select({a, b});
    // The drag and the rotation come first so that the item's place depends on the decoration's
    // transform, which is lost to the item when it is taken out.
    s.mouse.drag(inside(a), inside(a) + QPointF(30, 40), 3);
    s.decorator->tool<RotationTool>()->setAngle(90);
    // Taken while the item is still wrapped; this is what the user sees at the moment of the
    // Delete.
    const QPolygonF shown = sceneCorners(a);

    // Delete, as hosts write it: out of the scene, kept for undo.
    s.scene.removeItem(a);
    // The host took the item out without deselecting it, so the decorator must notice the removal
    // itself, restore the item in full and keep b.
    QCOMPARE(a->parentItem(), nullptr);
    QCOMPARE(a->flags(), editableFlags);
    QCOMPARE(a->acceptedMouseButtons(), buttons);
    QCOMPARE(s.decorator->decoratedItems(), QList<QGraphicsItem *>{b});
    // Undo of the Delete.
    s.scene.addItem(a);
    // Adding the item back shows it at the same place, so the move and the turn must have been
    // written into the item itself.
    COMPARE_CORNERS(sceneCorners(a), shown);
    // The item kept its selected state while it was out of the scene, so it joins the group again
    // without another call to select it.
    QCOMPARE(asSet(s.decorator->decoratedItems()), asSet({a, b}));
}

QTEST_MAIN(tst_SelectionDecorator)
#include "tst_selectiondecorator.moc"
