// SPDX-License-Identifier: MIT
// Host slots reached while the decorator builds a decoration or the user drags it, and host
// calls made in the middle of a gesture.
#include "SelectionScene.h"
#include "ViewFixture.h"

#include <gvdecor/decoration/GroupDecoration.h>
#include <gvdecor/selection/SelectionDecorator.h>
#include <gvdecor/tools/RotationTool.h>
#include <gvdecor/tools/ScaleTool.h>

#include <QGraphicsRectItem>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QUndoStack>

#include <cmath>

namespace {

// What a host does to the decorator, either from its geometry slot or in the middle of a drag. The
// rows carry it as data, and the test turns it into the call.
enum class SlotAction { DeleteDecoration, Rebuild, SetToolFactory, SetItemFilter, Disable };

// A view that selects by click and by rubber band, with a decorator following it.
struct ViewScene
{
    ViewScene()
    {
        // In this mode a press on empty space clears the selection and starts a band. The tests
        // use such a click to have a decoration released.
        fixture.view.setDragMode(QGraphicsView::RubberBandDrag);
        decorator = new SelectionDecorator(&fixture.scene, &fixture.view, &fixture.scene);
    }

    // `pos` is in the parent's coordinates. A child joins the scene through its parent, so
    // addItem() is for top-level boxes; for a child it would warn that the item is already there.
    Box *addBox(const QPointF &pos, const QSizeF &size = QSizeF(80, 50),
                QGraphicsItem *parent = nullptr)
    {
        auto *box = new Box(size, parent);
        box->setFlags(editableFlags);
        box->setPos(pos);
        if (!parent)
            fixture.scene.addItem(box);
        return box;
    }

    // Goes through the view's viewport as a user's click does. Press and release share one point,
    // so the click does not turn into a drag.
    void click(const QPointF &scenePos, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        const QPoint p = fixture.toViewport(scenePos);
        fixture.press(p, Qt::LeftButton, modifiers);
        fixture.release(p, Qt::LeftButton, modifiers);
    }

    ViewFixture fixture;
    SelectionDecorator *decorator;
};

// Maps the local centre, so the point lies on the item however it is rotated.
QPointF centreOf(const QGraphicsItem *item)
{
    return item->mapToScene(item->boundingRect().center());
}

bool isFinite(const QPolygonF &polygon)
{
    for (const QPointF &p : polygon) {
        if (!std::isfinite(p.x()) || !std::isfinite(p.y()))
            return false;
    }
    return true;
}

// Runs `action` from the decorator's first geometryChanged() only, and sets `*struck` then.
template<class Action>
void onFirstGeometryChange(SelectionDecorator *decorator, bool *struck, Action action)
{
    // The connection stays after the first call, and later signals stop at the flag. A test that
    // sets the flag back to false therefore arms it again.
    QObject::connect(decorator, &SelectionDecorator::geometryChanged, decorator, [=] {
        if (*struck)
            return;
        *struck = true;
        // The flag is already set, so a geometryChanged() that the action itself causes returns
        // above instead of running the action inside itself.
        action();
    });
}

// Lets a comparison ignore the order in which the decorator lists its items.
QSet<QGraphicsItem *> setOf(const QList<QGraphicsItem *> &items)
{
    return QSet<QGraphicsItem *>(items.cbegin(), items.cend());
}

} // namespace

// Needed for SlotAction as a test data column. The macro specialises a Qt template, so it stands
// outside the unnamed namespace.
Q_DECLARE_METATYPE(SlotAction)

class tst_SelectionSlots : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void decorationDeletedWhileBuilt_data();
    void decorationDeletedWhileBuilt();
    void sceneGeometrySlotRebuilds_data();
    void sceneGeometrySlotRebuilds();
    void siblingAboveDeletedWhileBuilt_data();
    void siblingAboveDeletedWhileBuilt();
    void movableClearedWhileBuilt_data();
    void movableClearedWhileBuilt();
    void disabledDuringGesture_data();
    void disabledDuringGesture();
    void disabledDuringDragKeepsUndoStep_data();
    void disabledDuringDragKeepsUndoStep();
    void unchangedAngleIsNoEdit_data();
    void unchangedAngleIsNoEdit();
    void readsRebuildThatDeletesTheDecorator_data();
    void readsRebuildThatDeletesTheDecorator();
    void readsRebuildThatPausesTheDecorator_data();
    void readsRebuildThatPausesTheDecorator();
    void readsReleaseWhoseNewsEnablesAgain();
    void pausedDragOfTwoParentsUndoesExactly();
};

void tst_SelectionSlots::decorationDeletedWhileBuilt_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<bool>("byClick");
    QTest::newRow("one item, setSelected") << 1 << false;
    QTest::newRow("two items, setSelected") << 2 << false;
    QTest::newRow("one item, click in the view") << 1 << true;
}

void tst_SelectionSlots::decorationDeletedWhileBuilt()
{
    // The first geometryChanged() comes while the decorator builds the decoration.
    QFETCH(int, count);
    QFETCH(bool, byClick);
    ViewScene s;
    QList<QGraphicsItem *> boxes;
    QList<QPolygonF> corners;
    for (int i = 0; i < count; ++i) {
        // The boxes are 80 wide and start at x -200 and -50, which leaves a gap of 70 between
        // them, so neither covers the other.
        boxes << s.addBox(QPointF(-200 + 150 * i, -50));
        corners << sceneCorners(boxes.last());
    }
    QVERIFY(s.fixture.show());
    bool struck = false;
    // A QGraphicsItem deletes its children along with itself. The boxes outlive this only if the
    // decoration has let go of them, or has not yet taken them.
    onFirstGeometryChange(s.decorator, &struck, [&] { delete s.decorator->decoration(); });
    if (byClick) {
        s.click(centreOf(boxes.first()));
    } else {
        for (QGraphicsItem *box : std::as_const(boxes))
            box->setSelected(true);
    }
    // Waits instead of checking at once, since the build may come only after control returns to
    // the event loop.
    QTRY_VERIFY(struck);
    // Checked twice: here after the deletion and below once a new decoration has the boxes. A
    // shift in either change would show.
    for (int i = 0; i < count; ++i)
        COMPARE_CORNERS(sceneCorners(boxes.at(i)), corners.at(i));
    // The items stay selected: a new decoration takes them.
    QTRY_COMPARE(setOf(s.decorator->decoratedItems()), setOf(boxes));
    for (int i = 0; i < count; ++i)
        COMPARE_CORNERS(sceneCorners(boxes.at(i)), corners.at(i));
}

void tst_SelectionSlots::sceneGeometrySlotRebuilds_data()
{
    QTest::addColumn<bool>("drag");
    QTest::addColumn<SlotAction>("action");
    const struct
    {
        const char *name;
        SlotAction action;
    } actions[] = {{"deletes the decoration", SlotAction::DeleteDecoration},
                   {"rebuilds", SlotAction::Rebuild},
                   {"sets a tool factory", SlotAction::SetToolFactory},
                   {"sets an item filter", SlotAction::SetItemFilter},
                   {"disables the decorator", SlotAction::Disable}};
    // Five actions in two settings make ten rows.
    for (const auto &a : actions) {
        QTest::newRow(QByteArray("frame drag, slot ") + a.name) << true << a.action;
        QTest::newRow(QByteArray("lone rotated member, slot ") + a.name) << false << a.action;
    }
}

void tst_SelectionSlots::sceneGeometrySlotRebuilds()
{
    // sceneGeometryChanged() comes from inside Qt's setters: the frame's setPos() in a drag,
    // the turn to a lone rotated member while the decoration is built.
    QFETCH(bool, drag);
    QFETCH(SlotAction, action);
    ViewScene s;
    QList<QGraphicsItem *> boxes;
    boxes << s.addBox(QPointF(-200, -50));
    if (drag)
        boxes << s.addBox(QPointF(0, -50));
    else
        boxes.first()->setRotation(30);
    QList<QPolygonF> corners;
    for (QGraphicsItem *box : std::as_const(boxes))
        corners << sceneCorners(box);
    // Taken before anything is selected, so it is the box's own value and not one set for
    // wrapping.
    const Qt::MouseButtons buttons = boxes.first()->acceptedMouseButtons();
    QVERIFY(s.fixture.show());
    if (drag) {
        for (QGraphicsItem *box : std::as_const(boxes))
            box->setSelected(true);
        // The read makes sure the decoration stands before the slot is connected. In the drag rows
        // the first signal then comes from the drag and not from the build.
        QCOMPARE(s.decorator->decoratedItems().size(), 2);
    }

    bool struck = false;
    onFirstGeometryChange(s.decorator, &struck, [&] {
        switch (action) {
        case SlotAction::DeleteDecoration:
            delete s.decorator->decoration();
            break;
        case SlotAction::Rebuild:
            s.decorator->rebuild();
            break;
        case SlotAction::SetToolFactory:
            s.decorator->setToolFactory([](const QList<QGraphicsItem *> &, QObject *owner) {
                return QList<AbstractTool *>{new RotationTool(owner)};
            });
            break;
        case SlotAction::SetItemFilter:
            // The filter accepts everything, so the same boxes must be decorated afterwards; what
            // is tested is the call at this moment.
            s.decorator->setItemFilter([](const QGraphicsItem *) { return true; });
            break;
        case SlotAction::Disable:
            s.decorator->setEnabled(false);
            break;
        }
    });
    if (drag)
        s.fixture.drag(s.fixture.toViewport(centreOf(boxes.first())),
                       s.fixture.toViewport(centreOf(boxes.first()) + QPointF(40, 30)), 4);
    else
        s.click(centreOf(boxes.first()));
    QTRY_VERIFY(struck);
    QCoreApplication::processEvents();

    // Every item keeps its shape, and all moved alike.
    const QPointF offset = sceneCorners(boxes.first()).first() - corners.first().first();
    for (int i = 0; i < boxes.size(); ++i) {
        QVERIFY(isFinite(sceneCorners(boxes.at(i))));
        COMPARE_CORNERS(sceneCorners(boxes.at(i)), corners.at(i).translated(offset));
        QVERIFY(boxes.at(i)->isSelected());
    }
    // The lone member was clicked and not dragged, so being wrapped, interrupted and perhaps
    // wrapped again must leave it exactly in place.
    if (!drag)
        QCOMPARE(offset, QPointF());
    if (action == SlotAction::Disable) {
        // Disabling must undo the wrapping in full: no parent, movable again, and the buttons
        // recorded at the start.
        QVERIFY(!s.decorator->decoration());
        for (QGraphicsItem *box : std::as_const(boxes)) {
            QVERIFY(!box->parentItem());
            QVERIFY(box->flags() & QGraphicsItem::ItemIsMovable);
            QCOMPARE(box->acceptedMouseButtons(), buttons);
        }
    } else {
        QTRY_COMPARE(setOf(s.decorator->decoratedItems()), setOf(boxes));
    }
}

void tst_SelectionSlots::siblingAboveDeletedWhileBuilt_data()
{
    QTest::addColumn<bool>("underPage");
    QTest::addColumn<int>("count");
    QTest::newRow("top level, one member clicked") << false << 1;
    QTest::newRow("top level, two members selected in a batch") << false << 2;
    QTest::newRow("under a page, one member clicked") << true << 1;
    QTest::newRow("under a page, two members selected in a batch") << true << 2;
}

void tst_SelectionSlots::siblingAboveDeletedWhileBuilt()
{
    // An unselected item of the members' z covers them; a host slot deletes it while the
    // decoration is built.
    QFETCH(bool, underPage);
    QFETCH(int, count);
    ViewScene s;
    // The rectangle is offset but the page item itself stays at (0, 0), so the same box positions
    // serve for children of the page and for top-level boxes.
    QGraphicsItem *page = underPage ? s.fixture.scene.addRect(-350, -250, 700, 500) : nullptr;
    QList<QGraphicsItem *> members;
    for (int i = 0; i < count; ++i)
        members << s.addBox(QPointF(-200 + 60 * i, -50), QSizeF(80, 50), page);
    // Covers x from -170 to -90 and y from -30 to 20, over part of the first member, which spans
    // -200 to -120 and -50 to 0. The QPointer turns null when the slot deletes the box.
    QPointer<Box> above(s.addBox(QPointF(-170, -30), QSizeF(80, 50), page));
    QVERIFY(s.fixture.show());
    bool struck = false;
    onFirstGeometryChange(s.decorator, &struck, [&] { delete above.data(); });
    if (count == 1) {
        // Its left edge shows.
        s.click(members.first()->mapToScene(QPointF(5, 25)));
    } else {
        // Lives for this block alone: both members are selected while it exists, and it ends
        // before the wait below.
        const SelectionDecorator::RebuildBatch batch(s.decorator);
        for (QGraphicsItem *member : std::as_const(members))
            member->setSelected(true);
    }
    QTRY_VERIFY(struck);
    QVERIFY(!above);
    QTRY_COMPARE(setOf(s.decorator->decoratedItems()), setOf(members));
    s.fixture.scene.clearSelection();
    QTRY_VERIFY(!s.decorator->decoration());
    // Works for both settings: without a page the pointer is null, and a top-level member must
    // have no parent again.
    for (QGraphicsItem *member : std::as_const(members))
        QCOMPARE(member->parentItem(), page);
}

void tst_SelectionSlots::movableClearedWhileBuilt_data()
{
    QTest::addColumn<bool>("plain");
    QTest::newRow("object") << false;
    QTest::newRow("plain item") << true;
}

void tst_SelectionSlots::movableClearedWhileBuilt()
{
    // The turn to a lone rotated member reaches a host slot before the item is wrapped; the
    // host's last word on its flags must hold after the release.
    QFETCH(bool, plain);
    ViewScene s;
    QGraphicsItem *item = nullptr;
    // A Box is a QObject and a QGraphicsRectItem is not, so the two rows take the item through
    // both kinds.
    if (plain) {
        item = new QGraphicsRectItem(0, 0, 80, 50);
        item->setFlags(editableFlags);
        item->setPos(-200, -50);
        s.fixture.scene.addItem(item);
    } else {
        item = s.addBox(QPointF(-200, -50));
    }
    item->setRotation(30);
    const Qt::MouseButtons buttons = item->acceptedMouseButtons();
    QVERIFY(s.fixture.show());
    bool struck = false;
    onFirstGeometryChange(s.decorator, &struck,
                          [&] { item->setFlag(QGraphicsItem::ItemIsMovable, false); });
    s.click(centreOf(item));
    QTRY_VERIFY(struck);
    // The slot took ItemIsMovable away in the middle of the build, yet the selected item is still
    // expected to be decorated.
    QTRY_COMPARE(s.decorator->decoratedItems(), QList<QGraphicsItem *>{item});
    // Empty space, so the click clears the selection and the decoration lets the item go.
    s.click(QPointF(300, 250));
    QTRY_VERIFY(!s.decorator->decoration());
    QVERIFY(!item->isSelected());
    // The release must not bring back a flag the host has cleared since. The selectable flag and
    // the buttons, which the host left alone, must be as before.
    QVERIFY(!(item->flags() & QGraphicsItem::ItemIsMovable));
    QVERIFY(item->flags() & QGraphicsItem::ItemIsSelectable);
    QCOMPARE(item->acceptedMouseButtons(), buttons);
}

void tst_SelectionSlots::disabledDuringGesture_data()
{
    QTest::addColumn<QString>("gesture");
    QTest::newRow("press on empty space") << QStringLiteral("empty");
    QTest::newRow("press on an item") << QStringLiteral("item");
    QTest::newRow("rubber band") << QStringLiteral("band");
}

void tst_SelectionSlots::disabledDuringGesture()
{
    // A mode switch while the button is down; the decorator is enabled again after the release.
    QFETCH(QString, gesture);
    ViewScene s;
    Box *a = s.addBox(QPointF(-200, -50));
    Box *b = s.addBox(QPointF(100, -50));
    QVERIFY(s.fixture.show());
    // Both boxes lie between y -50 and 0, so (-350, 200) is empty space. It serves the plain press
    // and the rubber band alike.
    const QPoint from =
        s.fixture.toViewport(gesture == QLatin1String("item") ? centreOf(a) : QPointF(-350, 200));
    s.fixture.press(from);
    // Moves 50 units each way with the button down, so that a band is open when the decorator is
    // disabled.
    if (gesture == QLatin1String("band"))
        s.fixture.move(s.fixture.toViewport(QPointF(-300, 150)));
    s.decorator->setEnabled(false);
    s.fixture.release(from);
    // The decorator saw the press but was disabled for the release. The checks below fail if it
    // still takes the button for held and puts off its work.
    s.decorator->setEnabled(true);
    QCoreApplication::processEvents();

    s.fixture.scene.clearSelection();
    b->setSelected(true);
    // Read at once, without waiting: the decorator must follow each change of selection again
    // straight after it is enabled.
    QCOMPARE(s.decorator->decoratedItems(), QList<QGraphicsItem *>{b});
    a->setSelected(true);
    QCOMPARE(setOf(s.decorator->decoratedItems()), setOf({a, b}));
}

void tst_SelectionSlots::disabledDuringDragKeepsUndoStep_data()
{
    QTest::addColumn<bool>("frameDrag");
    QTest::addColumn<SlotAction>("action");
    QTest::addColumn<bool>("enabledAgain");
    const struct
    {
        const char *name;
        SlotAction action;
        bool enabledAgain;
    } interruptions[] = {{"undone while paused", SlotAction::Disable, false},
                         {"undone once enabled again", SlotAction::Disable, true},
                         {"rebuilt meanwhile", SlotAction::Rebuild, false},
                         {"new tools meanwhile", SlotAction::SetToolFactory, false},
                         {"new item filter meanwhile", SlotAction::SetItemFilter, false}};
    // Five interruptions for each kind of drag make ten rows. Only the one that disables the
    // decorator comes in two forms, since the others leave it enabled.
    for (bool frameDrag : {true, false}) {
        for (const auto &i : interruptions) {
            QTest::addRow("%s, %s", frameDrag ? "frame drag" : "Qt's drag of an unselected item",
                          i.name)
                << frameDrag << i.action << i.enabledAgain;
        }
    }
}

void tst_SelectionSlots::disabledDuringDragKeepsUndoStep()
{
    // A mode switch while the user drags: the drag as far as it went is one undo step, on top
    // of an earlier one that holds the item elsewhere.
    QFETCH(bool, frameDrag);
    QFETCH(SlotAction, action);
    QFETCH(bool, enabledAgain);
    ViewScene s;
    QUndoStack stack;
    s.decorator->setUndoStack(&stack);
    Box *a = s.addBox(QPointF(-200, -50));
    QVERIFY(s.fixture.show());
    // This first drag gives the earlier undo step, and leaves the box selected and decorated. The
    // frame drag rows go on from there.
    s.fixture.drag(s.fixture.toViewport(centreOf(a)),
                   s.fixture.toViewport(centreOf(a) + QPointF(30, 20)), 4);
    QCOMPARE(stack.count(), 1);
    QCOMPARE(s.decorator->decoratedItems(), QList<QGraphicsItem *>{a});
    // With the decoration gone, the next press lands on the bare item and Qt's own dragging moves
    // it.
    if (!frameDrag) {
        s.click(QPointF(300, 250));
        QTRY_VERIFY(!s.decorator->decoration());
    }
    const QPolygonF start = sceneCorners(a);
    // Connected after the first drag, so the count below is for the interrupted drag alone.
    QSignalSpy edited(s.decorator, &SelectionDecorator::contentEdited);

    const QPoint from = s.fixture.toViewport(centreOf(a));
    s.fixture.press(from);
    // Two moves put the drag well under way before the interruption.
    s.fixture.move(from + QPoint(20, 5));
    s.fixture.move(from + QPoint(40, 15));
    if (action == SlotAction::Disable)
        s.decorator->setEnabled(false);
    else if (action == SlotAction::Rebuild)
        s.decorator->rebuild();
    else if (action == SlotAction::SetItemFilter)
        s.decorator->setItemFilter([](const QGraphicsItem *) { return true; });
    else
        s.decorator->setToolFactory({});
    // Qt goes on with its own drag; the decoration's ends with it.
    s.fixture.move(from + QPoint(60, 25));
    s.fixture.release(from + QPoint(60, 25));
    // Read from the item and not computed: where the box ends depends on which drag was running
    // and whether it went on after the interruption.
    const QPolygonF moved = sceneCorners(a);
    QVERIFY(!nearPolygon(moved, start));
    // One step more than before, and one signal: the interruption and the later release must not
    // each record the drag.
    QCOMPARE(stack.count(), 2);
    QCOMPARE(edited.count(), 1);
    if (enabledAgain) {
        s.decorator->setEnabled(true);
        QCoreApplication::processEvents();
    }

    stack.undo();
    COMPARE_CORNERS(sceneCorners(a), start);
    stack.redo();
    COMPARE_CORNERS(sceneCorners(a), moved);
    // Goes back over both steps and forward again. The box can end at `moved` only if the second
    // step starts where the first one leaves it.
    stack.undo();
    stack.undo();
    stack.redo();
    stack.redo();
    COMPARE_CORNERS(sceneCorners(a), moved);
}

void tst_SelectionSlots::unchangedAngleIsNoEdit_data()
{
    QTest::addColumn<int>("count");
    // Added to the tool's present angle, so a turn of 0 sets the very angle that was read.
    QTest::addColumn<double>("turn");
    QTest::addColumn<bool>("edited");
    QTest::newRow("one item, present angle") << 1 << 0.0 << false;
    QTest::newRow("two items, present angle") << 2 << 0.0 << false;
    QTest::newRow("two items, turned") << 2 << 15.0 << true;
}

void tst_SelectionSlots::unchangedAngleIsNoEdit()
{
    QFETCH(int, count);
    QFETCH(double, turn);
    QFETCH(bool, edited);
    SelectionScene s;
    QUndoStack stack;
    s.decorator->setUndoStack(&stack);
    QList<QGraphicsItem *> boxes;
    for (int i = 0; i < count; ++i)
        boxes << s.addBox(QPointF(150 * i, 0));
    // Only the first box is rotated, so in the rows with two the members differ in angle, and the
    // present angle still has to count as no change.
    boxes.first()->setRotation(20);
    s.select(boxes);
    auto *rotation = s.decorator->tool<RotationTool>();
    QVERIFY(rotation);
    QSignalSpy edits(s.decorator, &SelectionDecorator::contentEdited);
    // The same call in all rows: a turn of 0 must leave the stack empty and send no signal, a turn
    // of 15 must give one step and one signal.
    rotation->setAngle(rotation->angle() + turn);
    QCOMPARE(stack.count(), edited ? 1 : 0);
    QCOMPARE(edits.count(), edited ? 1 : 0);
}

void tst_SelectionSlots::readsRebuildThatDeletesTheDecorator_data()
{
    QTest::addColumn<int>("read");
    QTest::newRow("decoration()") << 0;
    QTest::newRow("decoratedItems()") << 1;
    QTest::newRow("tools()") << 2;
}

void tst_SelectionSlots::readsRebuildThatDeletesTheDecorator()
{
    // The host deleted the decoration with the items still selected: the next read rebuilds,
    // and a slot on the new decoration deletes the decorator.
    QFETCH(int, read);
    SelectionScene s;
    Box *box = s.addBox(QPointF(0, 0));
    box->setSelected(true);
    QPointer<SelectionDecorator> decorator(s.decorator);
    // The box remains selected, so the decorator owes it a decoration, which the next read will
    // build.
    delete decorator->decoration();
    connect(decorator.data(), &SelectionDecorator::decorationChanged, this,
            [&](GroupDecoration *d) {
                // The signal carries null when a decoration goes. Without this check the decorator
                // could be deleted on that news and not on the new decoration's.
                if (d)
                    delete decorator.data();
            });
    // A plain pointer for the one call during which the decorator dies. The read must still return
    // an empty answer, and the QPointer shows afterwards that the deletion took place.
    SelectionDecorator *reader = decorator;
    if (read == 0)
        QVERIFY(!reader->decoration());
    else if (read == 1)
        QVERIFY(reader->decoratedItems().isEmpty());
    else
        QVERIFY(reader->tools().isEmpty());
    QVERIFY(!decorator);
    // The box was caught in the middle of the rebuild and must still come out without a parent and
    // with its own flags.
    QVERIFY(!box->parentItem());
    QCOMPARE(box->flags(), editableFlags);
}

void tst_SelectionSlots::readsRebuildThatPausesTheDecorator_data()
{
    QTest::addColumn<int>("read");
    QTest::addColumn<bool>("clearsSelection");
    const char *reads[] = {"decoration()", "decoratedItems()", "tools()"};
    // Three reads, each with and without the slot that clears the selection, make six rows.
    for (int read = 0; read < 3; ++read) {
        QTest::addRow("%s", reads[read]) << read << false;
        QTest::addRow("%s, the selection cleared on its news", reads[read]) << read << true;
    }
}

void tst_SelectionSlots::readsRebuildThatPausesTheDecorator()
{
    // A mode switch from a slot on the geometry of the decoration a read builds: the read
    // answers for the paused decorator, which holds no decoration.
    QFETCH(int, read);
    QFETCH(bool, clearsSelection);
    SelectionScene s;
    Box *box = s.addBox(QPointF(0, 0));
    bool struck = false;
    onFirstGeometryChange(s.decorator, &struck, [&] { s.decorator->setEnabled(false); });
    if (clearsSelection) {
        connect(s.decorator, &SelectionDecorator::decorationChanged, this, [&](GroupDecoration *d) {
            // Clears the selection on the news of a new decoration, so the build meets two
            // interruptions: this one and the pause from the geometry slot.
            if (d)
                s.scene.clearSelection();
        });
    }
    box->setSelected(true);
    if (read == 0)
        QVERIFY(!s.decorator->decoration());
    else if (read == 1)
        QVERIFY(s.decorator->decoratedItems().isEmpty());
    else
        QVERIFY(s.decorator->tools().isEmpty());
    // Shows that a decoration was really begun and interrupted; without it the empty answer could
    // come from a decorator that had built nothing.
    QVERIFY(struck);
    QVERIFY(!s.decorator->isEnabled());
    QVERIFY(!box->parentItem());
    QCOMPARE(box->flags(), editableFlags);
    // Pausing alone must leave the selection as it was. It is gone only in the rows where the slot
    // cleared it.
    QCOMPARE(box->isSelected(), !clearsSelection);
}

void tst_SelectionSlots::readsReleaseWhoseNewsEnablesAgain()
{
    // Paused from a slot on the decoration's geometry, the release waits; the read that runs
    // it reaches a slot on its news that enables the decorator again: the read answers for the
    // decorator enabled again, with the selection decorated.
    SelectionScene s;
    Box *box = s.addBox(QPointF(0, 0));
    bool struck = false;
    onFirstGeometryChange(s.decorator, &struck, [&] { s.decorator->setEnabled(false); });
    box->setSelected(true);
    QVERIFY(!s.decorator->decoration());
    QVERIFY(struck && !s.decorator->isEnabled());
    // Deselects and selects again while paused, so the box is selected when the decorator is next
    // enabled.
    box->setSelected(false);
    box->setSelected(true);
    bool enabledAgain = false;
    connect(s.decorator, &SelectionDecorator::decorationChanged, this, [&](GroupDecoration *d) {
        // Acts on the first null news only. The exchange sets the flag before setEnabled() runs,
        // so news sent from inside that call does not enter here again.
        if (!d && !std::exchange(enabledAgain, true))
            s.decorator->setEnabled(true);
    });
    // Enabled and paused again inside the geometry news, the release of what it built waits.
    struck = false;
    onFirstGeometryChange(s.decorator, &struck, [&] { s.decorator->setEnabled(false); });
    s.decorator->setEnabled(true);
    QVERIFY(struck);
    QVERIFY(!s.decorator->isEnabled());

    // The read releases the old decoration, whose null news enables the decorator. `struck` is
    // still true, so the geometry slot does not pause it again, and the read can return the new
    // decoration.
    GroupDecoration *decoration = s.decorator->decoration();
    QVERIFY(enabledAgain);
    QVERIFY(s.decorator->isEnabled());
    QVERIFY(decoration);
    QCOMPARE(s.decorator->decoratedItems(), QList<QGraphicsItem *>{box});
    QCOMPARE(box->parentItem(), decoration);
}

void tst_SelectionSlots::pausedDragOfTwoParentsUndoesExactly()
{
    // Qt drags the selected items of two parents; the decorator, paused meanwhile, records the
    // drag at its release. Undone and redone, the step restores the items of both parents,
    // though a decoration wraps only one parent's.
    ViewScene s;
    QUndoStack stack;
    s.decorator->setUndoStack(&stack);
    auto *page = new QGraphicsRectItem(QRectF(0, 0, 300, 200));
    // The paged box at (40, 40) on this page lies at (-10, 60) in the scene, far from the
    // top-level box at (-300, -200), so the press below meets only the one meant.
    page->setPos(-50, 20);
    s.fixture.scene.addItem(page);
    Box *top = s.addBox(QPointF(-300, -200));
    Box *paged = s.addBox(QPointF(40, 40), QSizeF(80, 50), page);
    QVERIFY(s.fixture.show());
    // Disabled while both boxes are selected, so the start corners are taken with no decoration in
    // between, and the decorator then meets the whole selection at once.
    s.decorator->setEnabled(false);
    top->setSelected(true);
    paged->setSelected(true);
    const QPolygonF topStart = sceneCorners(top);
    const QPolygonF pagedStart = sceneCorners(paged);
    s.decorator->setEnabled(true);
    QCoreApplication::processEvents();

    const QPoint from = s.fixture.toViewport(centreOf(paged));
    s.fixture.press(from);
    s.fixture.move(from + QPoint(20, 5));
    // The pause falls between two moves, so the drag begins with the decorator enabled and ends
    // with it disabled.
    s.decorator->setEnabled(false);
    s.fixture.move(from + QPoint(40, 15));
    s.fixture.release(from + QPoint(40, 15));
    s.decorator->setEnabled(true);
    QCoreApplication::processEvents();
    const QPolygonF topMoved = sceneCorners(top);
    const QPolygonF pagedMoved = sceneCorners(paged);
    QVERIFY(!nearPolygon(pagedMoved, pagedStart));
    // The number of steps is left open. The loops below therefore undo and redo everything, and
    // the test compares just the two ends.
    QVERIFY(stack.count() >= 1);

    while (stack.canUndo())
        stack.undo();
    COMPARE_CORNERS(sceneCorners(top), topStart);
    COMPARE_CORNERS(sceneCorners(paged), pagedStart);
    while (stack.canRedo())
        stack.redo();
    // Both boxes are compared, so a step that recorded the items of one parent and missed the
    // other would fail here or after the undo.
    COMPARE_CORNERS(sceneCorners(top), topMoved);
    COMPARE_CORNERS(sceneCorners(paged), pagedMoved);
}

QTEST_MAIN(tst_SelectionSlots)
#include "tst_selectionslots.moc"
