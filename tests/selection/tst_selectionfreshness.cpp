// SPDX-License-Identifier: MIT
// Nothing stale: the decoration, its handles and the undo stack follow what hosts and users do
// to the items by ordinary means, with no host code. Every case runs through a real view.
#include "ScreenProbe.h"
#include "SelectionScene.h"
#include "ViewFixture.h"

#include <gvdecor/decoration/GroupDecoration.h>
#include <gvdecor/handles/AbstractHandle.h>
#include <gvdecor/selection/SelectionDecorator.h>

#include <QAction>
#include <QContextMenuEvent>
#include <QGraphicsRectItem>
#include <QGraphicsTextItem>
#include <QLineF>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <QUndoStack>

namespace {

// Turns a point into readable text for a failure message: QPointF(100, 20) becomes "(100, 20)".
QString text(const QPointF &p)
{
    return QStringLiteral("(%1, %2)").arg(p.x()).arg(p.y());
}

// Where the corner handles show against where the item's corners show, or empty when they
// agree within a pixel.
QString cornersOff(const SelectionDecorator *decorator, const QGraphicsItem *item,
                   const QGraphicsView &view)
{
    // The upright bounding rectangle in scene coordinates, so its corners are the item's own
    // corners as long as the item is not rotated.
    const QRectF r = item->sceneBoundingRect();
    // Two opposite corners fix an upright frame, so a wrong position or a wrong size shows in at
    // least one of them.
    const QPair<QString, QPointF> corners[] = {
        {QStringLiteral("top_left_handle"), r.topLeft()},
        {QStringLiteral("bottom_right_handle"), r.bottomRight()}};
    for (const auto &corner : corners) {
        // The handle is looked up on every call, so a rebuild that replaced the handles between
        // two checks does no harm.
        AbstractHandle *handle = handleNamed(decorator, corner.first);
        if (!handle)
            return corner.first + QStringLiteral(" missing");
        // Where its tool placed it: on a small frame it stands out of the corner.
        const QPointF shown =
            view.viewportTransform().map(handle->parentItem()->mapToScene(handle->pos()));
        // Both points are compared in viewport pixels, so the tolerance means the same at any zoom
        // of the view.
        const QPointF expected = view.viewportTransform().map(corner.second);
        // The distance is measured straight across: off by 0.6 both ways is about 0.85 and passes,
        // off by 1 both ways is about 1.41 and fails.
        if (QLineF(shown, expected).length() > 1)
            return corner.first + QStringLiteral(" at ") + text(shown) + QStringLiteral(", not ")
                + text(expected);
    }
    // Callers compare the result with QString(), so on a mismatch the test log prints the sentence
    // built above with both positions.
    return QString();
}

// A host that shows a context menu on the viewport, as editors do in contextMenuEvent(). The
// popup takes the release of the right button; a timer picks nothing and closes it.
class ContextMenuHost : public QObject
{
public:
    // With a null selectAlone the menu opens without touching the selection. Both pointers are
    // borrowed: the view and the item must live as long as menus may be asked for.
    ContextMenuHost(QGraphicsView *view, QGraphicsItem *selectAlone)
        : m_view(view)
        , m_selectAlone(selectAlone)
    {
        // Qt runs the filter installed last first, so this one sees the event before filters put
        // on the viewport earlier. It goes away by itself when this object is destroyed.
        view->viewport()->installEventFilter(this);
    }

    // Lets a test tell that the menu really ran; without it a lost event would pass unnoticed.
    bool shown = false;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        // Other events go on to the view untouched, so presses and releases still reach the scene.
        if (event->type() != QEvent::ContextMenu)
            return false;
        auto *menuEvent = static_cast<QContextMenuEvent *>(event);
        if (m_selectAlone) {
            // The selection changes here while the right button is still down, between a press the
            // view saw and a release it will not see.
            m_view->scene()->clearSelection();
            m_selectAlone->setSelected(true);
        }
        QMenu menu;
        menu.addAction(QStringLiteral("Delete"));
        // Must be queued before exec(), which blocks in an event loop of its own; the timer fires
        // inside that loop. Passing the menu as context cancels the call should the menu be gone
        // first.
        QTimer::singleShot(0, &menu, [&menu] {
            // (-5, -5) lies outside the menu, so the release triggers no action.
            QTest::mouseRelease(&menu, Qt::RightButton, {}, QPoint(-5, -5));
            menu.close();
        });
        shown = true;
        menu.exec(menuEvent->globalPos());
        // Reached once the menu has closed. Returning true keeps the event from the view and its
        // items.
        return true;
    }

private:
    QGraphicsView *m_view;
    QGraphicsItem *m_selectAlone;
};

// Two boxes side by side in a view, whose edits go onto one stack.
struct TwoBoxesWithUndo : ViewedSelection
{
    // Runs after the members below are initialised, so the stack exists and both boxes are in the
    // scene when the decorator gets the stack.
    TwoBoxesWithUndo() { decorator->setUndoStack(&stack); }

    // One undo step: the item dragged 50 pixels down through the view.
    void dragDown(QGraphicsItem *item)
    {
        // The centre is taken at call time, so the press hits the item wherever it is now. The
        // tests count the 50 pixels as 50 scene units: a box at y -30 ends at y 20.
        const QPoint at = toViewport(item->sceneBoundingRect().center());
        drag(at, at + QPoint(0, 50), 5);
    }

    QUndoStack stack;
    Box *a = addBox(QPointF(-250, -30));
    Box *b = addBox(QPointF(100, -30));
};

} // namespace

// Qt Test runs the private slots as tests. A slot ending in _data fills a table first, and the
// test of the same name then runs once for each row, with a fresh fixture every time.
class tst_SelectionFreshness : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void rebuildsAfterContextMenu_data();
    void rebuildsAfterContextMenu();
    void followsMemberDeletedByHost();
    void followsPlainMemberChangedByHost_data();
    void followsPlainMemberChangedByHost();
    void followsTextGrowingWhileTyped();
    void leavesItemsThatMustNotMoveUnwrapped_data();
    void leavesItemsThatMustNotMoveUnwrapped();
    void itemFilterKeepsItemsOut();
    void dropsUndoStepOfDeletedItems_data();
    void dropsUndoStepOfDeletedItems();
    void dropsDeadStepThatUndoUncovers_data();
    void dropsDeadStepThatUndoUncovers();
};

// The column picks the item under the cursor, which is also the item the menu's host selects;
// "empty" leaves it null.
void tst_SelectionFreshness::rebuildsAfterContextMenu_data()
{
    QTest::addColumn<QString>("where");
    QTest::newRow("on an unselected item, the menu selects it alone") << QStringLiteral("other");
    QTest::newRow("on a member, the menu selects it alone") << QStringLiteral("member");
    QTest::newRow("on empty space") << QStringLiteral("empty");
}

// Plays the event order of a real context menu: right press, menu event, a selection change by the
// host, and no right release for the view. The decoration must match the selection afterwards, and
// the next left click must work normally.
void tst_SelectionFreshness::rebuildsAfterContextMenu()
{
    QFETCH(QString, where);
    ViewedSelection fixture;
    SelectionDecorator *decorator = fixture.decorator;
    Box *a = fixture.addBox(QPointF(-250, -30));
    Box *b = fixture.addBox(QPointF(-100, -30));
    Box *c = fixture.addBox(QPointF(150, -30));
    QVERIFY(fixture.show());
    a->setSelected(true);
    b->setSelected(true);
    // Compared as sets, because the order of the decorated items does not matter here.
    QCOMPARE(asSet(decorator->decoratedItems()), asSet({a, b}));

    QGraphicsItem *target = nullptr;
    if (where == QLatin1String("member"))
        target = b;
    else if (where == QLatin1String("other"))
        target = c;
    ContextMenuHost host(&fixture.view, target);
    // Without a target the point is (100, 200), well below the boxes, which start at y -30.
    const QPoint at =
        fixture.toViewport(target ? target->sceneBoundingRect().center() : QPointF(100, 200));
    // No release follows on the viewport, since the popup takes it. A decorator still waiting for
    // that release would stay stale.
    fixture.press(at, Qt::RightButton);
    // The menu event is built by hand, because a simulated press does not lead the platform to
    // send one.
    QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, at,
                                fixture.view.viewport()->mapToGlobal(at));
    // sendEvent() is synchronous: it returns after the host's menu has opened and closed.
    QApplication::sendEvent(fixture.view.viewport(), &menuEvent);
    QVERIFY(host.shown);
    QCoreApplication::processEvents();
    if (target) {
        QCOMPARE(fixture.scene.selectedItems(), QList<QGraphicsItem *>{target});
        QCOMPARE(cornersOff(decorator, target, fixture.view), QString());
    }
    // Holds for the "empty" row too, where the test leaves open what the selection is and asks
    // just that the decoration agrees with it.
    QCOMPARE(asSet(decorator->decoratedItems()), asSet(fixture.scene.selectedItems()));

    // The next click decorates what it clicks.
    const QPoint next = fixture.toViewport(a->sceneBoundingRect().center());
    fixture.press(next);
    fixture.release(next);
    QCOMPARE(fixture.scene.selectedItems(), QList<QGraphicsItem *>{a});
    QCOMPARE(decorator->decoratedItems(), QList<QGraphicsItem *>{a});
}

// One of two members is deleted outright, with no call to the decorator. The frame must shrink to
// the survivor, whose corners the handles then mark.
void tst_SelectionFreshness::followsMemberDeletedByHost()
{
    ViewedSelection fixture;
    SelectionDecorator *decorator = fixture.decorator;
    Box *a = fixture.addBox(QPointF(-250, -30));
    Box *b = fixture.addBox(QPointF(100, -30));
    QVERIFY(fixture.show());
    a->setSelected(true);
    b->setSelected(true);

    delete b;
    QCoreApplication::processEvents();
    QCOMPARE(decorator->decoratedItems(), QList<QGraphicsItem *>{a});
    QCOMPARE(cornersOff(decorator, a, fixture.view), QString());
}

// Two ways to change the item, each with the item alone and as part of a group: four rows.
void tst_SelectionFreshness::followsPlainMemberChangedByHost_data()
{
    QTest::addColumn<bool>("resize");
    QTest::addColumn<bool>("alone");
    QTest::newRow("moved, alone") << false << true;
    QTest::newRow("resized, alone") << true << true;
    QTest::newRow("moved, beside another") << false << false;
    QTest::newRow("resized, beside another") << true << false;
}

void tst_SelectionFreshness::followsPlainMemberChangedByHost()
{
    QFETCH(bool, resize);
    QFETCH(bool, alone);
    ViewedSelection fixture;
    SelectionDecorator *decorator = fixture.decorator;
    // A QGraphicsRectItem is no QObject and so has no signals that could tell of a change.
    auto *plain = new QGraphicsRectItem(0, 0, 100, 60);
    plain->setFlags(editableFlags);
    plain->setPos(-50, -30);
    fixture.scene.addItem(plain);
    // Another member to the top left, so that the bottom-right corner is the plain item's.
    Box *other = alone ? nullptr : fixture.addBox(QPointF(-250, -130), QSizeF(40, 40));
    QVERIFY(fixture.show());
    plain->setSelected(true);
    if (other)
        other->setSelected(true);

    // A property panel's edit: the item announces nothing.
    if (resize)
        plain->setRect(0, 0, 180, 110);
    else
        plain->moveBy(60, 40);
    QCoreApplication::processEvents();
    // repaint() paints at once, so the handle is read after the view has drawn the changed item.
    fixture.view.viewport()->repaint();
    // Fetched after the change, since a handle taken earlier might not outlive a rebuild.
    AbstractHandle *corner = handleNamed(decorator, QStringLiteral("bottom_right_handle"));
    QVERIFY(corner);
    // Resized, the corner is near (-50 + 180, -30 + 110) = (130, 80); moved, near (110, 70). The
    // bounding rectangle adds half the pen's width. The other member ends at (-210, -90), so it
    // never sets this corner.
    const QPointF expected =
        fixture.view.viewportTransform().map(plain->sceneBoundingRect().bottomRight());
    QVERIFY2(
        QLineF(onScreen(corner, fixture.view), expected).length() <= 1,
        qPrintable(text(onScreen(corner, fixture.view)) + QStringLiteral(" != ") + text(expected)));
}

// Typing changes the item's extent from within the item itself, with no setter called by the host.
// The frame must grow along, and the label must stay decorated while it is edited.
void tst_SelectionFreshness::followsTextGrowingWhileTyped()
{
    ViewedSelection fixture;
    SelectionDecorator *decorator = fixture.decorator;
    auto *label = new QGraphicsTextItem(QStringLiteral("ab"));
    label->setFlags(editableFlags | QGraphicsItem::ItemIsFocusable);
    label->setTextInteractionFlags(Qt::TextEditorInteraction);
    label->setPos(-100, -20);
    fixture.scene.addItem(label);
    QVERIFY(fixture.show());
    fixture.view.activateWindow();
    // Key events reach a focused item in an active window, so the test waits for activation before
    // it types.
    QVERIFY(QTest::qWaitForWindowActive(&fixture.view));
    label->setSelected(true);
    QCOMPARE(decorator->decoratedItems(), QList<QGraphicsItem *>{label});

    // A double-click starts editing; the user types on.
    QTest::mouseDClick(fixture.view.viewport(), Qt::LeftButton, {},
                       fixture.toViewport(label->sceneBoundingRect().center()));
    // Taken after the double-click, so that the growth measured below comes from the typing alone.
    const qreal width = label->sceneBoundingRect().width();
    QTest::keyClicks(&fixture.view, QStringLiteral(" and a good deal more"));
    // Proves that the keys reached the label. If the wrapped item never got focus, the frame
    // checks further down would pass on unchanged text.
    QVERIFY(label->toPlainText().endsWith(QStringLiteral("more")));
    // More than 50 units of growth puts a frame left at the old width far beyond the one pixel
    // that cornersOff() allows.
    QVERIFY(label->sceneBoundingRect().width() > width + 50);
    QCoreApplication::processEvents();
    QCOMPARE(decorator->decoratedItems(), QList<QGraphicsItem *>{label});
    QCOMPARE(cornersOff(decorator, label, fixture.view), QString());
}

void tst_SelectionFreshness::leavesItemsThatMustNotMoveUnwrapped_data()
{
    QTest::addColumn<bool>("withMovable");
    QTest::newRow("alone") << false;
    QTest::newRow("beside a movable one") << true;
}

// A selected item without ItemIsMovable keeps its selection and its place, but the decorator must
// not take it in. Checked at rest, in a drag on the locked item and in a drag of the group.
void tst_SelectionFreshness::leavesItemsThatMustNotMoveUnwrapped()
{
    QFETCH(bool, withMovable);
    ViewedSelection fixture;
    SelectionDecorator *decorator = fixture.decorator;
    QUndoStack stack;
    decorator->setUndoStack(&stack);
    // A locked shape: selectable, not movable.
    Box *locked =
        fixture.addBox(QPointF(-250, -30), QSizeF(100, 60), QGraphicsItem::ItemIsSelectable);
    Box *movable = withMovable ? fixture.addBox(QPointF(100, -30)) : nullptr;
    QVERIFY(fixture.show());
    locked->setSelected(true);
    if (movable)
        movable->setSelected(true);

    QVERIFY(locked->isSelected());
    // A wrapped item is a child of the decoration, so a null parent shows that this one was left
    // where it was.
    QCOMPARE(locked->parentItem(), nullptr);
    QVERIFY(!decorator->decoratedItems().contains(locked));
    if (movable)
        QCOMPARE(decorator->decoratedItems(), QList<QGraphicsItem *>{movable});
    else
        QVERIFY(decorator->tools().isEmpty());

    // A drag on it moves nothing of it and records no step of it.
    const QPoint at = fixture.toViewport(locked->sceneBoundingRect().center());
    fixture.drag(at, at + QPoint(40, 30), 5);
    QCOMPARE(locked->scenePos(), QPointF(-250, -30));
    // The position alone would miss a rotation or a scale; the whole transform must still be the
    // plain shift to (-250, -30).
    QCOMPARE(locked->sceneTransform(), QTransform::fromTranslate(-250, -30));
    QCOMPARE(stack.count(), 0);
    if (!movable)
        return;
    // A drag of the group moves the movable one alone: one step.
    locked->setSelected(true);
    // Selects both again, because the press on the locked item may have changed the selection.
    movable->setSelected(true);
    const QPoint onMovable = fixture.toViewport(movable->sceneBoundingRect().center());
    fixture.drag(onMovable, onMovable + QPoint(0, 50), 5);
    // From y -30 by 50 down gives 20, while the locked item keeps its -30.
    QCOMPARE(movable->scenePos(), QPointF(100, 20));
    QCOMPARE(locked->scenePos(), QPointF(-250, -30));
    QCOMPARE(stack.count(), 1);
}

// An item the filter turns away stays selected but must be untouched: no new parent, the same
// flags, the same mouse buttons.
void tst_SelectionFreshness::itemFilterKeepsItemsOut()
{
    ViewedSelection fixture;
    SelectionDecorator *decorator = fixture.decorator;
    Box *shape = fixture.addBox(QPointF(-250, -30));
    Box *connector = fixture.addBox(QPointF(-100, -5), QSizeF(200, 10));
    connector->setData(0, QStringLiteral("connector"));
    // Remembered before anything is selected, as the value to compare with later.
    const Qt::MouseButtons buttons = connector->acceptedMouseButtons();
    // Returning true lets an item in. The mark lives in the item's data under key 0, so the filter
    // needs no knowledge of its type.
    decorator->setItemFilter([](const QGraphicsItem *item) {
        return item->data(0).toString() != QLatin1String("connector");
    });
    QVERIFY(fixture.show());
    shape->setSelected(true);
    connector->setSelected(true);
    QCOMPARE(decorator->decoratedItems(), QList<QGraphicsItem *>{shape});
    QVERIFY(connector->isSelected());
    QCOMPARE(connector->parentItem(), nullptr);
    QCOMPARE(connector->flags(), editableFlags);
    QCOMPARE(connector->acceptedMouseButtons(), buttons);

    // No filter: every movable item joins, at once.
    decorator->setItemFilter({});
    // No event turn lies between the change of the filter and this read, so the new set must be
    // there by now.
    QCOMPARE(asSet(decorator->decoratedItems()), asSet({shape, connector}));
}

void tst_SelectionFreshness::dropsUndoStepOfDeletedItems_data()
{
    QTest::addColumn<bool>("earlierStep");
    QTest::newRow("the only step") << false;
    QTest::newRow("above a step of a live item") << true;
}

// Drags record steps, then the item of the top step is deleted. That step must leave the stack, so
// that undo never spends a turn on an item that is gone.
void tst_SelectionFreshness::dropsUndoStepOfDeletedItems()
{
    QFETCH(bool, earlierStep);
    TwoBoxesWithUndo fixture;
    QUndoStack &stack = fixture.stack;
    Box *a = fixture.a;
    Box *b = fixture.b;
    QVERIFY(fixture.show());
    if (earlierStep) {
        // The step of b goes on the stack first and so lies below the step of a, which is about to
        // die.
        b->setSelected(true);
        fixture.dragDown(b);
        QCOMPARE(b->scenePos(), QPointF(100, 20));
        fixture.scene.clearSelection();
    }
    a->setSelected(true);
    fixture.dragDown(a);
    QCOMPARE(stack.count(), earlierStep ? 2 : 1);

    // The host's Delete, which it does not undo.
    delete a;
    QCoreApplication::processEvents();
    QCOMPARE(stack.count(), earlierStep ? 1 : 0);
    // With the dead step gone, undo is on offer exactly when the step of b is there.
    QCOMPARE(stack.canUndo(), earlierStep);
    if (!earlierStep)
        return;
    // The first Ctrl+Z undoes what is left to undo.
    stack.undo();
    // From y 20 back to -30 with a single undo: no empty step came first.
    QCOMPARE(b->scenePos(), QPointF(100, -30));
}

// Paused means that the decorator is disabled before the undo. Without a turn of the event loop,
// cleanup that was put off until later has had no chance to run.
void tst_SelectionFreshness::dropsDeadStepThatUndoUncovers_data()
{
    QTest::addColumn<bool>("paused");
    QTest::addColumn<bool>("turnSinceDeletion");
    QTest::newRow("following") << false << true;
    QTest::newRow("paused") << true << true;
    QTest::newRow("following, undone right after the deletion") << false << false;
}

void tst_SelectionFreshness::dropsDeadStepThatUndoUncovers()
{
    // The step of a deleted item lies below a live one; undoing that one makes it next in line.
    QFETCH(bool, paused);
    QFETCH(bool, turnSinceDeletion);
    TwoBoxesWithUndo fixture;
    QUndoStack &stack = fixture.stack;
    Box *a = fixture.a;
    QVERIFY(fixture.show());
    // Order matters: b's step ends at the bottom and a's on top, so deleting b leaves a dead step
    // under a live one.
    fixture.b->setSelected(true);
    fixture.dragDown(fixture.b);
    fixture.scene.clearSelection();
    a->setSelected(true);
    fixture.dragDown(a);
    QCOMPARE(stack.count(), 2);
    delete fixture.b;
    if (turnSinceDeletion)
        QCoreApplication::processEvents();
    if (paused)
        fixture.decorator->setEnabled(false);

    stack.undo();
    QCOMPARE(a->scenePos(), QPointF(-250, -30));
    // Nothing is left that an undo would do.
    QVERIFY(!stack.canUndo());
    // The one step left is a's, now undone and waiting for redo; b's step below it is gone.
    QCOMPARE(stack.count(), 1);
    stack.redo();
    // Dropping the dead step must not cost the redo of the live one: a goes back down from y -30
    // to 20.
    QCOMPARE(a->scenePos(), QPointF(-250, 20));
}

// Supplies main() with a QApplication, which the views need. The moc file is included after it
// because the Q_OBJECT class is declared in this source file.
QTEST_MAIN(tst_SelectionFreshness)
#include "tst_selectionfreshness.moc"
