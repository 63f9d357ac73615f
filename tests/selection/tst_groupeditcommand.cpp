// SPDX-License-Identifier: MIT
#include "GroupScene.h"
#include "ScreenProbe.h"
#include "SelectionScene.h"
#include "TestItems.h"

#include <gvdecor/decoration/GroupDecoration.h>
#include <gvdecor/handles/AbstractHandle.h>
#include <gvdecor/selection/GroupEditCommand.h>
#include <gvdecor/selection/SelectionDecorator.h>
#include <gvdecor/tools/RotationTool.h>
#include <gvdecor/tools/ScaleTool.h>
#include <gvdecor/tools/SizeTool.h>

#include <QGraphicsRectItem>
#include <QSignalSpy>
#include <QTest>
#include <QUndoStack>

#include <cstddef>
#include <new>
#include <utility>

namespace {

// Looks the handle up at each call, so the point is good until the next edit moves the frame; take
// it right before the press.
QPointF handleCentre(const SelectionDecorator *decorator, const QString &name)
{
    return inside(handleNamed(decorator, name));
}

// Fails the calling test at the first item that no longer shows at its expected corners.
#define COMPARE_ALL_CORNERS(items, expected)                                                       \
    for (int i = 0; i < (items).size(); ++i)                                                       \
    COMPARE_CORNERS(sceneCorners((items).at(i)), (expected).at(i))

// The polygons are copies, so a list taken before an edit still serves as the reference after the
// items have moved.
QList<QPolygonF> cornersOf(const QList<QGraphicsItem *> &items)
{
    QList<QPolygonF> corners;
    for (const QGraphicsItem *item : items)
        corners << sceneCorners(item);
    return corners;
}

// A host's Delete: the items leave the scene and come back on undo.
class RemoveCommand : public QUndoCommand
{
public:
    // Pushing the command runs redo() and so takes the item out at once; the item must be in the
    // scene when the command is pushed.
    RemoveCommand(QGraphicsScene *scene, QGraphicsItem *item)
        : QUndoCommand(QStringLiteral("Delete"))
        , m_scene(scene)
        , m_item(item)
    {
    }
    ~RemoveCommand() override
    {
        // Ownership follows the scene: an item in a scene is deleted by it, one that was taken out
        // belongs to this command. The item must therefore still exist when the command is
        // destroyed.
        if (!m_item->scene())
            delete m_item;
    }
    void undo() override { m_scene->addItem(m_item); }
    void redo() override { m_scene->removeItem(m_item); }

private:
    QGraphicsScene *m_scene;
    QGraphicsItem *m_item;
};

// A host's rectangle whose storage, once deleted, goes to the next one made, as malloc often
// hands a freed block to the next allocation of its size.
class RecycledRect : public QGraphicsRectItem
{
public:
    using QGraphicsRectItem::QGraphicsRectItem;

    static void *operator new(std::size_t size)
    {
        // The parked block is handed out once: exchange() clears spare, so two live objects cannot
        // share it. The size check keeps away a derived class whose objects would not fit.
        if (size == sizeof(RecycledRect) && spare)
            return std::exchange(spare, nullptr);
        return ::operator new(size);
    }
    static void operator delete(void *block, std::size_t size)
    {
        // One block is parked at a time. If there is one already, or the size differs, the storage
        // goes back to the heap.
        if (size == sizeof(RecycledRect) && !spare)
            spare = block;
        else
            ::operator delete(block);
    }
    // Call it after the last RecycledRect is deleted, or the block parked by that deletion leaks.
    // With nothing parked it deletes null, which does nothing.
    static void dropSpare() { ::operator delete(std::exchange(spare, nullptr)); }

private:
    // Raw storage without a live object in it, or null.
    static void *spare;
};

void *RecycledRect::spare = nullptr;

// A host's rectangle that counts the requests to change its origin, rotation or scale.
class WatchedRect : public QGraphicsRectItem
{
public:
    explicit WatchedRect(const QPointF &pos)
        : QGraphicsRectItem(QRectF(0, 0, 100, 60))
    {
        // Without ItemSendsGeometryChanges Qt would not report these changes to itemChange(), the
        // count would stay at zero and a test expecting zero would pass for the wrong reason.
        setFlags(editableFlags | ItemSendsGeometryChanges);
        setPos(pos);
    }

    int propertyChanges = 0;

protected:
    QVariant itemChange(GraphicsItemChange change, const QVariant &value) override
    {
        // Position changes are left out on purpose of the count, since a move and its undo have to
        // cause those.
        if (change == ItemTransformOriginPointChange || change == ItemRotationChange
            || change == ItemScaleChange)
            ++propertyChanges;
        return QGraphicsRectItem::itemChange(change, value);
    }
};

// A selection whose edits go onto an undo stack.
struct UndoScene : SelectionScene
{
    // By the time this body runs, the base has its decorator and the stack member is constructed.
    UndoScene() { decorator->setUndoStack(&stack); }

    // As a member of the derived struct it is destroyed before the base's scene. RemoveCommand
    // relies on that, because its destructor looks at the item, which the scene may own.
    QUndoStack stack;
};

enum Edit { MoveFrame, RotateByHandle, RotateByAngle, ResizeByCorner, ResizeBySizeTool };

} // namespace

// Lets Edit be the type of a test column. The macro has to stand outside any namespace, so the
// anonymous one is closed first.
Q_DECLARE_METATYPE(Edit)

class tst_GroupEditCommand : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls the slot ending in _data first and then runs the test of the same name once
    // for each row. Each row gets a new UndoScene, so no undo history carries over.
    void undoesAndRedoesExactly_data();
    void undoesAndRedoesExactly();
    void undoesResizeThroughSizeSlotAlone_data();
    void undoesResizeThroughSizeSlotAlone();
    void undoesQtsOwnDragOfAnItem_data();
    void undoesQtsOwnDragOfAnItem();
    void undoOfAMoveSetsNoOtherProperty();
    void reselectsEditedItems();
    void firstRedoChangesNothing();
    void pushesNothingForEditsThatChangeNothing_data();
    void pushesNothingForEditsThatChangeNothing();
    void skipsDeletedItems_data();
    void skipsDeletedItems();
    void leavesNewItemAtDeletedItemsAddressAlone_data();
    void leavesNewItemAtDeletedItemsAddressAlone();
    void survivesHostDeleteAndItsUndo();
    void worksAfterDecoratorIsGone();
};

void tst_GroupEditCommand::undoesAndRedoesExactly_data()
{
    QTest::addColumn<Edit>("edit");
    QTest::addColumn<int>("members");
    // The text that the pushed command must show in the undo stack.
    QTest::addColumn<QString>("text");
    QTest::newRow("move one") << MoveFrame << 1 << "Move";
    QTest::newRow("move three") << MoveFrame << 3 << "Move";
    QTest::newRow("rotate one by its handle") << RotateByHandle << 1 << "Rotate";
    QTest::newRow("rotate three by their handle") << RotateByHandle << 3 << "Rotate";
    QTest::newRow("rotate three by angle") << RotateByAngle << 3 << "Rotate";
    QTest::newRow("resize three by a corner") << ResizeByCorner << 3 << "Resize";
    QTest::newRow("resize one through its size") << ResizeBySizeTool << 1 << "Resize";
}

void tst_GroupEditCommand::undoesAndRedoesExactly()
{
    QFETCH(Edit, edit);
    QFETCH(int, members);
    QFETCH(QString, text);
    UndoScene s;
    QUndoStack &stack = s.stack;
    // Set before select(), so that the decoration made for the selection gets this tool. It is the
    // sole tool then, which is why tool<RotationTool>() can be null further down.
    if (edit == ResizeBySizeTool) {
        s.decorator->setToolFactory([](const QList<QGraphicsItem *> &, QObject *owner) {
            return QList<AbstractTool *>{
                new SizeTool({Qt::BottomRightSection}, ScaleTool::IgnoreAspect, owner)};
        });
    }
    QList<QGraphicsItem *> items;
    // Each box is offset and turned differently, by 0, 10 and 20 degrees, so a mix-up between
    // members would show in their corners.
    for (int i = 0; i < members; ++i) {
        Box *box = s.addBox(QPointF(-250 + 130 * i, -40 + 15 * i));
        box->setRotation(10 * i);
        items << box;
    }
    // This rectangle stays out of the selection and is cut from the list again. What remains are
    // the boxes, which the casts to Box below depend on.
    items << s.addRect(QPointF(-300, 150), QSizeF(20, 20));
    s.select(items.mid(0, members));
    items = items.mid(0, members);

    const QList<QPolygonF> before = cornersOf(items);
    const QTransform frameBefore = s.decorator->decoration()->transform();
    switch (edit) {
    case MoveFrame:
        s.mouse.drag(inside(items.first()), inside(items.first()) + QPointF(35, -20), 5);
        break;
    case RotateByHandle: {
        // The knob's upper half: its lower edge touches the top resize handle.
        const QPointF knob = handleNamed(s.decorator, QStringLiteral("rotation_handle"))
                                 ->mapToScene(QPointF(0, -16));
        const QPointF centre =
            s.decorator->decoration()->mapToScene(s.decorator->decoration()->itemsRect().center());
        // Turns the vector from the centre to the knob by 40 degrees and adds it to the centre
        // again, so the pointer ends on the same circle, 40 degrees further on.
        s.mouse.drag(knob, centre + QTransform().rotate(40).map(knob - centre), 8);
        break;
    }
    case RotateByAngle:
        s.decorator->tool<RotationTool>()->setAngle(37);
        break;
    case ResizeByCorner:
    // Both rows pull the handle of the same name; whether a scale tool or the size tool answers
    // depends on the factory above.
    case ResizeBySizeTool: {
        const QPointF corner = handleCentre(s.decorator, QStringLiteral("bottom_right_handle"));
        s.mouse.drag(corner, corner + QPointF(40, 25), 5);
        break;
    }
    }
    // A whole drag, however many moves it has, makes one undo step.
    QCOMPARE(stack.count(), 1);
    QCOMPARE(stack.text(0), text);
    const QList<QPolygonF> after = cornersOf(items);
    // Without this an edit that did nothing would pass, as undo() and redo() would have nothing to
    // get wrong.
    QVERIFY(after != before);
    GroupDecoration *decoration = s.decorator->decoration();
    const QTransform frameAfter = decoration->transform();
    const QPointF framePosAfter = decoration->pos();
    const double angleAfter =
        s.decorator->tool<RotationTool>() ? s.decorator->tool<RotationTool>()->angle() : 0;
    QSizeF sizeAfter = static_cast<Box *>(items.first())->size();

    stack.undo();
    COMPARE_ALL_CORNERS(items, before);
    // The decoration is asked for again after each undo() and redo() instead of using the earlier
    // pointer, so the check is on the one now in use.
    QCOMPARE(s.decorator->decoration()->transform(), frameBefore);
    QCOMPARE(static_cast<Box *>(items.first())->size(), QSizeF(100, 60));

    stack.redo();
    COMPARE_ALL_CORNERS(items, after);
    QCOMPARE(s.decorator->decoration()->transform(), frameAfter);
    // Checked separately, because the transform() of a QGraphicsItem does not include its pos().
    QCOMPARE(s.decorator->decoration()->pos(), framePosAfter);
    QCOMPARE(static_cast<Box *>(items.first())->size(), sizeAfter);
    if (RotationTool *rotation = s.decorator->tool<RotationTool>())
        QCOMPARE(rotation->angle(), angleAfter);

    // Again after the selection was let go: the frame comes back with its orientation.
    s.scene.clearSelection();
    stack.undo();
    stack.redo();
    QCOMPARE(s.decorator->decoration()->transform(), frameAfter);
    COMPARE_ALL_CORNERS(items, after);
}

void tst_GroupEditCommand::undoesResizeThroughSizeSlotAlone_data()
{
    QTest::addColumn<QString>("handle");
    QTest::addColumn<QPointF>("move");
    // Both drags pull outward, so the item grows in either row; the top left one also has to put
    // the opposite corner back where it was on undo.
    QTest::newRow("bottom right") << QStringLiteral("bottom_right_handle") << QPointF(40, 25);
    QTest::newRow("top left") << QStringLiteral("top_left_handle") << QPointF(-30, -20);
}

// An item that takes its size through setSize(QSizeF) and reports it by no property: the
// interface a host is told to give its items.
void tst_GroupEditCommand::undoesResizeThroughSizeSlotAlone()
{
    QFETCH(QString, handle);
    QFETCH(QPointF, move);
    UndoScene s;
    QUndoStack &stack = s.stack;
    // One tool with both corners serves both rows, each of which drags one of them.
    s.decorator->setToolFactory([](const QList<QGraphicsItem *> &, QObject *owner) {
        return QList<AbstractTool *>{new SizeTool({Qt::TopLeftSection, Qt::BottomRightSection},
                                                  ScaleTool::IgnoreAspect, owner)};
    });
    auto *item = new SizedObject(QSizeF(100, 50));
    item->setFlags(editableFlags);
    item->setPos(-120, -40);
    s.scene.addItem(item);
    s.select({item});
    // Created after select(), so that it counts what the drag causes and not the selecting.
    QSignalSpy edited(s.decorator, &SelectionDecorator::contentEdited);
    const QPolygonF before = sceneCorners(item);

    const QPointF start = handleCentre(s.decorator, handle);
    s.mouse.drag(start, start + move, 5);
    QCOMPARE(edited.size(), 1);
    QCOMPARE(stack.count(), 1);
    QCOMPARE(stack.text(0), QStringLiteral("Resize"));
    const QSizeF sizeAfter = item->size();
    const QPointF posAfter = item->pos();
    const QPolygonF after = sceneCorners(item);
    // Makes sure that the drag resized the item; otherwise the size checks after undo() would hold
    // without any undoing.
    QVERIFY(sizeAfter != QSizeF(100, 50));

    stack.undo();
    QCOMPARE(item->size(), QSizeF(100, 50));
    COMPARE_CORNERS(sceneCorners(item), before);
    stack.redo();
    QCOMPARE(item->size(), sizeAfter);
    QCOMPARE(item->pos(), posAfter);
    COMPARE_CORNERS(sceneCorners(item), after);
}

void tst_GroupEditCommand::undoesQtsOwnDragOfAnItem_data()
{
    QTest::addColumn<bool>("besideSelection");
    QTest::addColumn<qreal>("rotation");
    QTest::newRow("nothing selected before") << false << 0.0;
    QTest::newRow("another item decorated before") << true << 0.0;
    QTest::newRow("turned item") << false << 30.0;
}

void tst_GroupEditCommand::undoesQtsOwnDragOfAnItem()
{
    QFETCH(bool, besideSelection);
    QFETCH(qreal, rotation);
    UndoScene s;
    QUndoStack &stack = s.stack;
    Box *other = s.addBox(QPointF(-300, -200));
    Box *box = s.addBox(QPointF(0, 0));
    box->setRotation(rotation);
    // In this row the decorator already has a frame around the other box when the press on this
    // one changes the selection.
    if (besideSelection)
        other->setSelected(true);
    const QPolygonF before = sceneCorners(box);
    QSignalSpy edited(s.decorator, &SelectionDecorator::contentEdited);

    // Qt selects the unselected item on the press and drags it itself.
    s.mouse.drag(inside(box), inside(box) + QPointF(40, 30), 4);
    // The press moved the selection to the box, and the decorator has to follow even though the
    // drag did not go through its frame.
    QCOMPARE(s.decorator->decoratedItems(), QList<QGraphicsItem *>{box});
    QCOMPARE(stack.count(), 1);
    QCOMPARE(stack.text(0), QStringLiteral("Move"));
    QCOMPARE(edited.size(), 1);
    const QPolygonF after = sceneCorners(box);

    stack.undo();
    COMPARE_CORNERS(sceneCorners(box), before);
    QCOMPARE(s.decorator->decoratedItems(), QList<QGraphicsItem *>{box});
    s.scene.clearSelection();
    // With the selection gone, the item's own properties are read: they have to be back at their
    // old values, since equal corners could also come from another mix of position and transform.
    QCOMPARE(box->pos(), QPointF(0, 0));
    QCOMPARE(box->rotation(), rotation);
    stack.redo();
    COMPARE_CORNERS(sceneCorners(box), after);
    // A click that moves nothing is no step.
    s.scene.clearSelection();
    // The click may select the other box, but the count has to stay at the one step from the drag.
    s.mouse.press(inside(other));
    s.mouse.release(inside(other));
    QCOMPARE(stack.count(), 1);
}

void tst_GroupEditCommand::undoOfAMoveSetsNoOtherProperty()
{
    UndoScene s;
    auto *a = new WatchedRect(QPointF(0, 0));
    auto *b = new WatchedRect(QPointF(150, 40));
    s.scene.addItem(a);
    s.scene.addItem(b);
    s.select({a, b});
    s.mouse.drag(inside(a), inside(a) + QPointF(40, 30), 4);
    QCOMPARE(s.stack.count(), 1);
    QCOMPARE(s.stack.text(0), QStringLiteral("Move"));
    // Reset after the drag, so that requests made during the edit itself do not count and the
    // zeros below speak for undo() and redo() alone.
    a->propertyChanges = 0;
    b->propertyChanges = 0;

    // Only what the edit changed is set back: a host's itemChange hears of nothing else, and
    // Qt keeps no transform data for properties that never left their defaults.
    s.stack.undo();
    QCOMPARE(a->scenePos(), QPointF(0, 0));
    s.stack.redo();
    QCOMPARE(a->scenePos(), QPointF(40, 30));
    QCOMPARE(a->propertyChanges, 0);
    QCOMPARE(b->propertyChanges, 0);
}

void tst_GroupEditCommand::reselectsEditedItems()
{
    UndoScene s;
    QUndoStack &stack = s.stack;
    Box *a = s.addBox(QPointF(-200, 0));
    Box *b = s.addBox(QPointF(0, 0));
    Box *c = s.addBox(QPointF(200, 0));
    s.select({a, b});
    s.decorator->tool<RotationTool>()->setAngle(90);
    // Moves the selection on to c, so that undo() has to bring back a and b as the selection and
    // not merely find them there.
    c->setSelected(true);
    s.select({c});

    stack.undo();
    const QList<QGraphicsItem *> selected = s.scene.selectedItems();
    // Compared as sets, because selectedItems() returns the items in no particular order.
    QCOMPARE(QSet<QGraphicsItem *>(selected.cbegin(), selected.cend()),
             QSet<QGraphicsItem *>({a, b}));
    QCOMPARE(s.decorator->decoratedItems().size(), 2);
    // The new frame has to come with the angle from before the edit, and with 90 again after
    // redo().
    QCOMPARE(s.decorator->tool<RotationTool>()->angle(), 0.0);
    stack.redo();
    QCOMPARE(s.decorator->tool<RotationTool>()->angle(), 90.0);
}

void tst_GroupEditCommand::firstRedoChangesNothing()
{
    UndoScene s;
    QUndoStack &stack = s.stack;
    Box *a = s.addBox(QPointF(0, 0));
    a->setSelected(true);
    GroupDecoration *decoration = s.decorator->decoration();
    // QUndoStack::push() calls redo() at once, while the items already show the result of the
    // drag. The spies start after the selecting, so any signal they count comes from the drag or
    // that first redo().
    QSignalSpy changes(s.decorator, &SelectionDecorator::decorationChanged);
    QSignalSpy geometry(s.decorator, &SelectionDecorator::geometryChanged);
    QSignalSpy edited(s.decorator, &SelectionDecorator::contentEdited);
    // Stays at -1 if the stack never reports a new index, and then the comparison below fails.
    int geometryAtPush = -1;
    connect(&stack, &QUndoStack::indexChanged, this, [&] { geometryAtPush = geometry.size(); });
    s.mouse.drag(inside(a), inside(a) + QPointF(20, 10), 2);
    QCOMPARE(stack.count(), 1);
    QCOMPARE(edited.size(), 1);
    // The count when the index last changed equals the final one, so no geometry change came after
    // the push.
    QCOMPARE(geometryAtPush, geometry.size());
    QCOMPARE(changes.size(), 0);
    QCOMPARE(s.decorator->decoration(), decoration);
    QCOMPARE(a->mapToScene(QPointF(0, 0)), QPointF(20, 10));
    // The lambda refers to locals that are destroyed before the stack, so it must not be called
    // any more once the test returns.
    disconnect(&stack, nullptr, this, nullptr);
}

void tst_GroupEditCommand::pushesNothingForEditsThatChangeNothing_data()
{
    QTest::addColumn<QString>("gesture");
    QTest::newRow("click on the frame") << "frame click";
    QTest::newRow("drag back to the press point") << "frame back";
    QTest::newRow("click on the rotation handle") << "rotation click";
    QTest::newRow("click on a corner handle") << "corner click";
    QTest::newRow("angle set to the current one") << "same angle";
}

void tst_GroupEditCommand::pushesNothingForEditsThatChangeNothing()
{
    QFETCH(QString, gesture);
    UndoScene s;
    QUndoStack &stack = s.stack;
    Box *a = s.addBox(QPointF(-150, 0));
    Box *b = s.addBox(QPointF(50, 30));
    s.select({a, b});
    const QPointF frame = inside(a);
    if (gesture == QLatin1String("frame click")) {
        s.mouse.press(frame);
        s.mouse.release(frame);
    } else if (gesture == QLatin1String("frame back")) {
        // The items do move on the way and come back, so what counts is the difference between
        // start and end, not whether there were moves.
        s.mouse.press(frame);
        s.mouse.move(frame + QPointF(30, 30));
        s.mouse.move(frame);
        s.mouse.release(frame);
    } else if (gesture == QLatin1String("rotation click")) {
        const QPointF knob = handleNamed(s.decorator, QStringLiteral("rotation_handle"))
                                 ->mapToScene(QPointF(0, -16));
        s.mouse.press(knob);
        s.mouse.release(knob);
    } else if (gesture == QLatin1String("corner click")) {
        const QPointF corner = handleCentre(s.decorator, QStringLiteral("top_left_handle"));
        s.mouse.press(corner);
        s.mouse.release(corner);
    } else {
        // A new selection starts at angle 0, so this sets the angle it already has.
        s.decorator->tool<RotationTool>()->setAngle(0);
    }
    QCOMPARE(stack.count(), 0);
}

void tst_GroupEditCommand::skipsDeletedItems_data()
{
    QTest::addColumn<bool>("plain");
    // A deleted QObject can be noticed through its destroyed() signal or a QPointer. A plain
    // QGraphicsItem has neither, so both kinds are tried.
    QTest::newRow("object deleted") << false;
    QTest::newRow("plain item deleted") << true;
}

void tst_GroupEditCommand::skipsDeletedItems()
{
    QFETCH(bool, plain);
    UndoScene s;
    QUndoStack &stack = s.stack;
    // The cast gives both branches one type; QGraphicsRectItem and Box pointers do not convert to
    // each other.
    QGraphicsItem *doomed = plain ? static_cast<QGraphicsItem *>(s.addRect(QPointF(-150, 0)))
                                  : s.addBox(QPointF(-150, 0));
    Box *kept = s.addBox(QPointF(50, 30));
    s.select({doomed, kept});
    const QPolygonF before = sceneCorners(kept);
    s.decorator->tool<RotationTool>()->setAngle(45);
    const QPolygonF after = sceneCorners(kept);
    QCOMPARE(stack.count(), 1);
    // The stack owns the command, and the pointer stays good because nothing is pushed or cleared
    // after this.
    auto *command = static_cast<const GroupEditCommand *>(stack.command(0));
    QCOMPARE(command->items().size(), 2);

    delete doomed;
    // The command has to drop the deleted item by itself, before any undo() or redo() touches its
    // list.
    QCOMPARE(command->items(), QList<QGraphicsItem *>{kept});
    stack.undo();
    COMPARE_CORNERS(sceneCorners(kept), before);
    QCOMPARE(s.decorator->decoratedItems(), QList<QGraphicsItem *>{kept});
    stack.redo();
    COMPARE_CORNERS(sceneCorners(kept), after);
    // Now both items are gone: undo() and redo() have nothing to act on and must not leave a
    // decoration behind.
    delete kept;
    stack.undo();
    stack.redo();
    QVERIFY(!s.decorator->decoration());
}

void tst_GroupEditCommand::leavesNewItemAtDeletedItemsAddressAlone_data()
{
    QTest::addColumn<bool>("decoratorKept");
    QTest::addColumn<bool>("newcomerSelected");
    QTest::newRow("decorator kept") << true << false;
    QTest::newRow("decorator kept, newcomer selected") << true << true;
    QTest::newRow("decorator gone") << false << false;
}

void tst_GroupEditCommand::leavesNewItemAtDeletedItemsAddressAlone()
{
    QFETCH(bool, decoratorKept);
    QFETCH(bool, newcomerSelected);
    UndoScene s;
    QUndoStack &stack = s.stack;
    auto *doomed = new RecycledRect(0, 0, 100, 60);
    doomed->setFlags(editableFlags);
    doomed->setPos(-150, 0);
    s.scene.addItem(doomed);
    Box *kept = s.addBox(QPointF(50, 30));
    s.select({doomed, kept});
    const QPolygonF before = sceneCorners(kept);
    // Both items are selected, so the drag moves both and the command holds a state for the doomed
    // one as well.
    s.mouse.drag(inside(kept), inside(kept) + QPointF(30, -25), 4);
    QCOMPARE(stack.count(), 1);
    const QPolygonF after = sceneCorners(kept);
    auto *command = static_cast<const GroupEditCommand *>(stack.command(0));

    // Kept as an address to compare with; it must not be dereferenced after the delete.
    const QGraphicsItem *oldAddress = doomed;
    delete doomed;
    auto *newcomer = new RecycledRect(0, 0, 40, 40);
    // Confirms the premise of the test: the new item really sits where the old one was, so a
    // command that remembered the bare address would now change the wrong item.
    QCOMPARE(static_cast<const QGraphicsItem *>(newcomer), oldAddress);
    newcomer->setFlags(editableFlags);
    newcomer->setPos(300, 200);
    newcomer->setRotation(15);
    s.scene.addItem(newcomer);
    s.select(newcomerSelected ? QList<QGraphicsItem *>{newcomer} : QList<QGraphicsItem *>{});
    const QPolygonF newcomerCorners = sceneCorners(newcomer);
    // From here on s.decorator points to nothing in this row, which is why its later uses depend
    // on decoratorKept.
    if (!decoratorKept)
        delete s.decorator;

    stack.undo();
    COMPARE_CORNERS(sceneCorners(kept), before);
    // Position, size and rotation of the newcomer all differ from the old item's, so any state
    // applied to it by mistake would show.
    COMPARE_CORNERS(sceneCorners(newcomer), newcomerCorners);
    QCOMPARE(newcomer->rotation(), 15.0);
    if (decoratorKept) {
        QCOMPARE(s.decorator->decoratedItems(), QList<QGraphicsItem *>{kept});
        // Undo selects the items it restored, and the newcomer is not one of them even if it was
        // selected before.
        QVERIFY(!newcomer->isSelected());
    }
    stack.redo();
    COMPARE_CORNERS(sceneCorners(kept), after);
    COMPARE_CORNERS(sceneCorners(newcomer), newcomerCorners);
    QCOMPARE(command->items(), QList<QGraphicsItem *>{kept});
    // This order matters: the delete parks the block again, and dropSpare() then frees it.
    delete newcomer;
    RecycledRect::dropSpare();
}

void tst_GroupEditCommand::survivesHostDeleteAndItsUndo()
{
    UndoScene s;
    QUndoStack &stack = s.stack;
    QGraphicsRectItem *a = s.addRect(QPointF(-150, 0));
    Box *b = s.addBox(QPointF(50, 30));
    s.select({a, b});
    const QList<QGraphicsItem *> items = {a, b};
    const QList<QPolygonF> before = cornersOf(items);
    s.decorator->tool<RotationTool>()->setAngle(30);
    s.mouse.drag(inside(b), inside(b) + QPointF(10, 40), 4);
    // The turn and the drag are separate edits and make two steps.
    QCOMPARE(stack.count(), 2);
    const QList<QPolygonF> after = cornersOf(items);

    // The push takes a out of the scene, and the decorator has to let go of it while keeping b.
    stack.push(new RemoveCommand(&s.scene, a));
    QVERIFY(!a->scene());
    QCOMPARE(s.decorator->decoratedItems(), QList<QGraphicsItem *>{b});
    stack.undo();
    QCOMPARE(a->scene(), &s.scene);
    COMPARE_CORNERS(sceneCorners(a), after.at(0));
    // The first of these undoes the drag, the second the turn, both on an item that has left the
    // scene and come back.
    stack.undo();
    stack.undo();
    COMPARE_ALL_CORNERS(items, before);
    stack.redo();
    stack.redo();
    COMPARE_ALL_CORNERS(items, after);
    // Out of the scene while the edits are undone: the missing item is left alone.
    s.scene.removeItem(a);
    // Undoes both edits in one call.
    stack.setIndex(0);
    // Undo must not put a back into the scene. The undone RemoveCommand is still on the stack, and
    // its destructor deletes a because it has no scene.
    QVERIFY(!a->scene());
    // The corners are those from after the edits, while b below is back at its start.
    COMPARE_CORNERS(sceneCorners(a), after.at(0));
    COMPARE_CORNERS(sceneCorners(b), before.at(1));
}

void tst_GroupEditCommand::worksAfterDecoratorIsGone()
{
    UndoScene s;
    QUndoStack &stack = s.stack;
    Box *a = s.addBox(QPointF(-150, 0));
    QGraphicsRectItem *b = s.addRect(QPointF(50, 30));
    const QList<QGraphicsItem *> items = {a, b};
    const QList<QPolygonF> before = cornersOf(items);
    s.select(items);
    s.decorator->tool<RotationTool>()->setAngle(60);
    const QList<QPolygonF> after = cornersOf(items);
    // The command on the stack has to restore the items without the decorator that made it, and
    // there is no frame to bring back.
    delete s.decorator;

    stack.undo();
    COMPARE_ALL_CORNERS(items, before);
    stack.redo();
    COMPARE_ALL_CORNERS(items, after);
}

QTEST_MAIN(tst_GroupEditCommand)
#include "tst_groupeditcommand.moc"
