// SPDX-License-Identifier: MIT
#include "SelectionScene.h"
#include "ViewFixture.h"

#include <gvdecor/decoration/GroupDecoration.h>
#include <gvdecor/selection/SelectionDecorator.h>
#include <gvdecor/tools/RotationTool.h>

#include <QGraphicsRectItem>
#include <QGraphicsView>
#include <QSignalSpy>
#include <QTest>
#include <QUndoStack>

#include <utility>

namespace {

// What a host's slot reads of the decorator, whenever it is called.
int readEverything(SelectionDecorator *decorator)
{
    // Reads through every pointer the decorator hands out, so a dangling one is likely to crash
    // here or be caught by a memory checker. The sum itself means nothing beyond being above zero.
    int reads = 0;
    if (GroupDecoration *decoration = decorator->decoration()) {
        reads += decoration->items().size();
        reads += int(decoration->itemsRect().isValid());
    }
    // Kept in a local list, so the loop walks a stable copy whatever the calls inside it lead to.
    const QList<QGraphicsItem *> items = decorator->decoratedItems();
    // sceneBoundingRect() calls the item's virtual boundingRect(), which would go wrong on an item
    // already partly destroyed.
    for (QGraphicsItem *item : items)
        reads += int(item->sceneBoundingRect().isValid());
    reads += decorator->tools().size();
    reads += int(decorator->tool<RotationTool>() != nullptr);
    // The extra one makes the result positive even when nothing is decorated, so a caller can tell
    // that its slot ran.
    return reads + 1;
}

} // namespace

// Takes the scene, view, decorator, decoration and items apart in different orders, some of them
// from inside the decorator's own signals. Two things are asked throughout: nothing touches a dead
// object, and the host's surviving items come back with their parent, flags and place.
class tst_SelectionLifetime : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void sceneDiesFirst_data();
    void sceneDiesFirst();
    void hostClearsScene();
    void viewDiesFirst();
    void decoratorDiesFirst();
    void decorationDiesFirst();
    void wrappedItemDies_data();
    void wrappedItemDies();
    void memberDeletedFromDecorationSlot();
    void decoratorDeletedFromGeometrySlot();
    void decoratorDeletedFromSelectionSlot_data();
    void decoratorDeletedFromSelectionSlot();
    void membersDeletedFromSelectionSlotDuringUndo_data();
    void membersDeletedFromSelectionSlotDuringUndo();
    void parentOfMembersDies();
    void deletedFromItsOwnSlots_data();
    void deletedFromItsOwnSlots();
    void viewDeletedFromNewsOfItsPaint_data();
    void viewDeletedFromNewsOfItsPaint();
    void deletedFromNewsOfAClick_data();
    void deletedFromNewsOfAClick();
};

// The "parented" column puts the members under a common page item, so that the scene destroys them
// through their parent.
void tst_SelectionLifetime::sceneDiesFirst_data()
{
    QTest::addColumn<int>("members");
    QTest::addColumn<bool>("parented");
    QTest::newRow("one member") << 1 << false;
    QTest::newRow("three members") << 3 << false;
    QTest::newRow("three members under a page") << 3 << true;
}

// The decorator outlives its scene here. Slots that read everything are connected, so its state
// must be readable even while the scene is being torn down.
void tst_SelectionLifetime::sceneDiesFirst()
{
    QFETCH(int, members);
    QFETCH(bool, parented);
    // On the heap so that the test can delete it while the decorator, a local object, is still
    // alive.
    auto *scene = new QGraphicsScene;
    SelectionDecorator decorator(scene);
    QGraphicsItem *page = nullptr;
    if (parented) {
        page = new QGraphicsRectItem(0, 0, 500, 400);
        scene->addItem(page);
    }
    QList<QGraphicsItem *> items;
    for (int i = 0; i < members; ++i) {
        // With a page the box joins the scene through its parent; without one it has to be added
        // below.
        auto *box = new Box(QSizeF(40, 30), page);
        box->setFlags(editableFlags);
        // Steps of 50 with boxes 40 wide put them at 0, 50 and 100, clear of each other.
        box->setPos(50 * i, 10);
        if (!page)
            scene->addItem(box);
        box->setSelected(true);
        items << box;
    }
    // A selected item the decoration does not wrap, dying after it.
    auto *loose = new QGraphicsRectItem(0, 0, 10, 10, items.first());
    // It could be edited like the others, but it is a child of a member, and so the count below
    // stays at the number of boxes.
    loose->setFlags(editableFlags);
    loose->setSelected(true);
    QCOMPARE(decorator.decoratedItems().size(), members);

    // Connected after the setup, so what is counted from here on comes from the destruction.
    int reads = 0;
    connect(&decorator, &SelectionDecorator::decorationChanged, this,
            [&] { reads += readEverything(&decorator); });
    connect(scene, &QGraphicsScene::selectionChanged, this,
            [&] { reads += readEverything(&decorator); });
    delete scene;
    QVERIFY(reads > 0);
    QVERIFY(!decorator.decoration());
    QVERIFY(!decorator.scene());
    QVERIFY(decorator.decoratedItems().isEmpty());
    // A rebuild without a scene must be a harmless no-op.
    decorator.rebuild();
    QVERIFY(!decorator.decoration());
}

// QGraphicsScene::clear() deletes the decoration along with the items. The same decorator must
// notice that and go on to decorate an item added later.
void tst_SelectionLifetime::hostClearsScene()
{
    SelectionScene s;
    // One member is a QObject and the other a plain item, whose deaths are noticed by different
    // means.
    s.select({s.addBox(QPointF(0, 0)), s.addRect(QPointF(150, 0))});
    s.scene.clear();
    QVERIFY(!s.decorator->decoration());
    Box *next = s.addBox(QPointF(0, 0));
    next->setSelected(true);
    QCOMPARE(s.decorator->decoratedItems(), QList<QGraphicsItem *>{next});
}

void tst_SelectionLifetime::viewDiesFirst()
{
    QGraphicsScene scene;
    auto *view = new QGraphicsView(&scene);
    SelectionDecorator decorator(&scene, view);
    auto *box = new Box;
    box->setFlags(editableFlags);
    scene.addItem(box);
    box->setSelected(true);
    // Makes the scale differ from 1, so the last check can tell a forgotten view from one still
    // remembered.
    view->scale(2, 2);
    delete view;
    QVERIFY(!decorator.view());
    // Deselecting and selecting again makes the decorator build anew with no view to ask.
    box->setSelected(false);
    box->setSelected(true);
    QCOMPARE(decorator.decoratedItems(), QList<QGraphicsItem *>{box});
    // With no view left the scale falls back to 1, not to the 2 set above.
    QCOMPARE(decorator.decoration()->viewScale(), 1.0);
}

// Deleting the decorator must hand the item back as it now looks: the rotation stays, while
// parent, flags, mouse buttons and selection are as they were without a decoration.
void tst_SelectionLifetime::decoratorDiesFirst()
{
    QGraphicsScene scene;
    auto *decorator = new SelectionDecorator(&scene);
    auto *box = new Box;
    box->setFlags(editableFlags);
    box->setPos(10, 20);
    scene.addItem(box);
    const Qt::MouseButtons buttons = box->acceptedMouseButtons();
    box->setSelected(true);
    // The turn gives the item a transform that could be lost when it is taken out of the
    // decoration.
    decorator->tool<RotationTool>()->setAngle(45);
    // Scene corners, unlike the position, also show a lost rotation.
    const QPolygonF shown = sceneCorners(box);
    // A QPointer turns null when its object dies, which is how the test sees that the decoration
    // went too.
    QPointer<GroupDecoration> decoration = decorator->decoration();
    delete decorator;
    QVERIFY(!decoration);
    QCOMPARE(box->parentItem(), nullptr);
    QVERIFY(box->isSelected());
    QCOMPARE(box->flags(), editableFlags);
    QCOMPARE(box->acceptedMouseButtons(), buttons);
    COMPARE_CORNERS(sceneCorners(box), shown);
    // Just the box is left, so neither the decoration nor a handle stayed behind in the scene.
    QCOMPARE(scene.items().size(), 1);
}

// Someone else deletes the decoration while the decorator lives. The items must survive it, and
// the decorator must wrap them again when it is next asked.
void tst_SelectionLifetime::decorationDiesFirst()
{
    SelectionScene s;
    Box *a = s.addBox(QPointF(0, 0));
    QGraphicsRectItem *b = s.addRect(QPointF(150, 0));
    const Qt::MouseButtons buttons = a->acceptedMouseButtons();
    s.select({a, b});
    // Moves the group first, so that the items have a new place to keep when the decoration dies.
    s.mouse.drag(inside(a), inside(a) + QPointF(15, 25), 3);
    const QPolygonF shown = sceneCorners(b);
    QSignalSpy changes(s.decorator, &SelectionDecorator::decorationChanged);
    int reads = 0;
    connect(s.decorator, &SelectionDecorator::decorationChanged, this,
            [&] { reads += readEverything(s.decorator); });

    delete s.decorator->decoration();
    // The host's items live on, where they showed, and take input as before. No signal comes
    // from inside the destructor.
    QCOMPARE(changes.size(), 0);
    // Had the items stayed children of the decoration, Qt would have deleted them with it.
    QCOMPARE(b->parentItem(), nullptr);
    COMPARE_CORNERS(sceneCorners(b), shown);
    QCOMPARE(a->flags(), editableFlags);
    QCOMPARE(a->acceptedMouseButtons(), buttons);
    QVERIFY(a->isSelected() && b->isSelected());
    // They stay selected: the next read finds them in a new decoration.
    const QList<QGraphicsItem *> rewrapped = s.decorator->decoratedItems();
    QCOMPARE(rewrapped.size(), 2);
    QVERIFY(rewrapped.contains(a) && rewrapped.contains(b));
    // The rebuild happened inside the read above and was announced once. The connected slot read
    // the decorator again in the middle of it and caused no second rebuild.
    QCOMPARE(changes.size(), 1);
    QVERIFY(reads > 0);
    COMPARE_CORNERS(sceneCorners(b), shown);

    a->setSelected(false);
    QCOMPARE(s.decorator->decoratedItems(), QList<QGraphicsItem *>{b});
}

void tst_SelectionLifetime::wrappedItemDies_data()
{
    QTest::addColumn<bool>("plain");
    QTest::newRow("object") << false;
    QTest::newRow("plain item") << true;
}

// Members die one after the other, with a read straight after each death and no event turn in
// between. Once the last is gone the decoration must be gone too.
void tst_SelectionLifetime::wrappedItemDies()
{
    QFETCH(bool, plain);
    SelectionScene s;
    // The cast gives both branches of the conditional a common type.
    QGraphicsItem *a =
        plain ? static_cast<QGraphicsItem *>(s.addRect(QPointF(0, 0))) : s.addBox(QPointF(0, 0));
    Box *b = s.addBox(QPointF(150, 0));
    s.select({a, b});
    delete a;
    QCOMPARE(s.decorator->decoratedItems(), QList<QGraphicsItem *>{b});
    // itemsRect() is in the decoration's coordinates. The decoration is the parent of b, so
    // mapping b's bounds to its parent gives the same rectangle, with nothing left of a.
    QCOMPARE(s.decorator->decoration()->itemsRect(), b->mapRectToParent(b->boundingRect()));
    delete b;
    QVERIFY(!s.decorator->decoration());
}

void tst_SelectionLifetime::memberDeletedFromDecorationSlot()
{
    SelectionScene s;
    Box *a = s.addBox(QPointF(0, 0));
    Box *b = s.addBox(QPointF(150, 0));
    // Turns null once the box is dead, so later signals skip the deletion.
    QPointer<Box> victim = a;
    connect(s.decorator, &SelectionDecorator::decorationChanged, this, [&](GroupDecoration *d) {
        if (d && victim && d->items().size() == 2)
            delete victim.data();
    });
    // The slot waits for a decoration with both items, then deletes one while the decorator is
    // still announcing it. What is read afterwards must hold b alone.
    s.select({a, b});
    QCOMPARE(s.decorator->decoratedItems(), QList<QGraphicsItem *>{b});
    QVERIFY(!victim);
}

void tst_SelectionLifetime::decoratorDeletedFromGeometrySlot()
{
    QGraphicsScene scene;
    SceneMouse mouse(&scene);
    auto *decorator = new SelectionDecorator(&scene);
    // The slot deletes through this pointer, which turns null with the decorator, and the test
    // later reads from it that the deletion took place.
    QPointer<SelectionDecorator> guard = decorator;
    auto *box = new Box;
    box->setFlags(editableFlags);
    scene.addItem(box);
    box->setSelected(true);
    connect(decorator, &SelectionDecorator::geometryChanged, this, [&] { delete guard.data(); });
    // The decorator dies during the drag, so the moves still to come and the release run on a
    // scene without it.
    mouse.drag(inside(box), inside(box) + QPointF(30, 0), 3);
    QVERIFY(!guard);
    QCOMPARE(box->parentItem(), nullptr);
    QCOMPARE(box->flags(), editableFlags);
}

void tst_SelectionLifetime::decoratorDeletedFromSelectionSlot_data()
{
    QTest::addColumn<bool>("undo");
    QTest::newRow("plain click on a member") << false;
    QTest::newRow("undo of an edit") << true;
}

// Both rows take the decorator away while it is still changing the selection, once in a click and
// once in an undo. The rest of that work must finish without it.
void tst_SelectionLifetime::decoratorDeletedFromSelectionSlot()
{
    // The decorator changes the selection item by item there; a host slot on the first change
    // may delete it.
    QFETCH(bool, undo);
    QGraphicsScene scene;
    SceneMouse mouse(&scene);
    QUndoStack stack;
    QPointer<SelectionDecorator> decorator = new SelectionDecorator(&scene);
    decorator->setUndoStack(&stack);
    QList<Box *> boxes;
    for (int i = 0; i < 3; ++i) {
        auto *box = new Box;
        box->setFlags(editableFlags);
        box->setPos(150 * i, 0);
        scene.addItem(box);
        boxes.append(box);
    }
    // Two of three are selected, so a plain click on one has another to deselect.
    boxes.at(0)->setSelected(true);
    boxes.at(1)->setSelected(true);
    if (undo) {
        mouse.drag(inside(boxes.at(0)), inside(boxes.at(0)) + QPointF(30, 0), 3);
        QCOMPARE(stack.count(), 1);
        // Selecting the third box instead means that undo has to change the selection, which sets
        // off the slot.
        scene.clearSelection();
        boxes.at(2)->setSelected(true);
    }
    // Connected after the setup, whose own selection changes would otherwise kill the decorator
    // too early. With the decorator as context the connection ends with it.
    connect(&scene, &QGraphicsScene::selectionChanged, decorator.data(),
            [&] { delete decorator.data(); });
    if (undo) {
        stack.undo();
    } else {
        mouse.press(inside(boxes.at(0)));
        mouse.release(inside(boxes.at(0)));
    }
    QVERIFY(!decorator);
    for (Box *box : std::as_const(boxes)) {
        QCOMPARE(box->parentItem(), nullptr);
        QCOMPARE(box->flags(), editableFlags);
    }
    // The undone drag is undone all the same.
    QCOMPARE(boxes.at(0)->scenePos(), QPointF(0, 0));
    // In the undo row the drag had taken the boxes to x 30 and 180, and undo puts both back. In
    // the click row they never moved.
    QCOMPARE(boxes.at(1)->scenePos(), QPointF(150, 0));
}

void tst_SelectionLifetime::membersDeletedFromSelectionSlotDuringUndo_data()
{
    QTest::addColumn<bool>("plain");
    QTest::newRow("a plain member") << true;
    QTest::newRow("an object member") << false;
}

void tst_SelectionLifetime::membersDeletedFromSelectionSlotDuringUndo()
{
    // Undo selects the edited items again; a host slot on the selection deletes one of them,
    // which the reselection has yet to reach.
    QFETCH(bool, plain);
    QGraphicsScene scene;
    SceneMouse mouse(&scene);
    QUndoStack stack;
    SelectionDecorator decorator(&scene);
    decorator.setUndoStack(&stack);
    QList<QGraphicsItem *> members;
    for (int i = 0; i < 3; ++i) {
        QGraphicsItem *item = nullptr;
        // Just the last member varies in kind. It is also the victim, so each row deletes a
        // different kind of item.
        if (i == 2 && plain)
            item = new QGraphicsRectItem(0, 0, 60, 40);
        else
            item = new Box;
        item->setFlags(editableFlags);
        item->setPos(150 * i, 0);
        scene.addItem(item);
        item->setSelected(true);
        members.append(item);
    }
    auto *other = new Box;
    other->setFlags(editableFlags);
    other->setPos(0, 300);
    scene.addItem(other);
    QCOMPARE(decorator.decoratedItems().size(), 3);
    // Moves the whole group by 30, from x 0, 150 and 300 to 30, 180 and 330.
    mouse.drag(inside(members.at(0)), inside(members.at(0)) + QPointF(30, 0), 3);
    QCOMPARE(stack.count(), 1);
    scene.clearSelection();
    // Leaves a foreign item selected, so that undo has to replace the selection and the slot is
    // called.
    other->setSelected(true);

    // The last member, so that one is deleted which comes late in the list.
    QGraphicsItem *victim = members.at(2);
    bool heardWhole = false;
    connect(&scene, &QGraphicsScene::selectionChanged, &decorator, [&] {
        // Deleting a selected item announces a change of its own.
        if (QGraphicsItem *doomed = victim) {
            // Cleared before the deletion, because that deletion calls this slot again; otherwise
            // the nested call would delete the same item twice.
            victim = nullptr;
            // One announcement for the whole reselection, as QGraphicsScene::clearSelection()
            // makes.
            heardWhole = members.at(0)->isSelected() && members.at(1)->isSelected()
                && doomed->isSelected() && !other->isSelected();
            delete doomed;
        }
    });
    stack.undo();
    QVERIFY(!victim);
    QVERIFY(heardWhole);
    QCOMPARE(members.at(0)->scenePos(), QPointF(0, 0));
    QCOMPARE(members.at(1)->scenePos(), QPointF(150, 0));
    // Three members less the deleted one.
    QCOMPARE(decorator.decoratedItems().size(), 2);
    QVERIFY(!other->isSelected());
    stack.redo();
    // Redo must cope with the missing member too: the first one moves from 0 to 30 again.
    QCOMPARE(members.at(0)->scenePos(), QPointF(30, 0));
}

// The members die as children of another item, not by a deletion of their own.
void tst_SelectionLifetime::parentOfMembersDies()
{
    SelectionScene s;
    auto *page = new QGraphicsRectItem(0, 0, 500, 400);
    s.scene.addItem(page);
    auto *a = new Box(QSizeF(40, 30), page);
    a->setFlags(editableFlags);
    auto *b = new Box(QSizeF(40, 30), page);
    b->setFlags(editableFlags);
    b->setPos(100, 0);
    Box *outside = s.addBox(QPointF(-300, 0));
    s.select({a, b});
    // The decoration takes its place inside the members' common parent, so deleting the page
    // destroys the decoration and the members together.
    QCOMPARE(s.decorator->decoration()->parentItem(), page);
    delete page;
    QVERIFY(!s.decorator->decoration());
    // An item outside the page shows that the decorator still follows its scene afterwards.
    outside->setSelected(true);
    QCOMPARE(s.decorator->decoratedItems(), QList<QGraphicsItem *>{outside});
}

// Each row names what dies and the signal from which it is deleted.
void tst_SelectionLifetime::deletedFromItsOwnSlots_data()
{
    QTest::addColumn<QString>("victim");
    QTest::addColumn<QString>("signal");
    QTest::newRow("decorator from decorationChanged") << "decorator"
                                                      << "decorationChanged";
    QTest::newRow("decorator from contentEdited") << "decorator"
                                                  << "contentEdited";
    QTest::newRow("view from decorationChanged") << "view"
                                                 << "decorationChanged";
    QTest::newRow("decoration from contentEdited") << "decoration"
                                                   << "contentEdited";
    QTest::newRow("decoration from decorationChanged") << "decoration"
                                                       << "decorationChanged";
}

void tst_SelectionLifetime::deletedFromItsOwnSlots()
{
    QFETCH(QString, victim);
    QFETCH(QString, signal);
    QGraphicsScene scene;
    SceneMouse mouse(&scene);
    auto *view = new QGraphicsView(&scene);
    QPointer<QGraphicsView> viewGuard = view;
    QPointer<SelectionDecorator> decorator = new SelectionDecorator(&scene, view);
    auto *a = new Box;
    a->setFlags(editableFlags);
    scene.addItem(a);
    auto *b = new Box;
    b->setFlags(editableFlags);
    b->setPos(150, 0);
    scene.addItem(b);

    bool fired = false;
    // Strikes once, and not before there is a decoration. The flag is set ahead of the deletion,
    // since that may send signals that lead back here.
    const auto strike = [&] {
        if (fired || !decorator || !decorator->decoration())
            return;
        fired = true;
        if (victim == QLatin1String("decorator"))
            delete decorator.data();
        else if (victim == QLatin1String("view"))
            delete viewGuard.data();
        else
            delete decorator->decoration();
    };
    if (signal == QLatin1String("decorationChanged"))
        connect(decorator, &SelectionDecorator::decorationChanged, this, strike);
    else
        connect(decorator, &SelectionDecorator::contentEdited, this, strike);

    a->setSelected(true);
    mouse.drag(inside(b), inside(b) + QPointF(20, 0), 3);
    // inside(b) is worked out anew, because the first drag may have moved b.
    mouse.drag(inside(b), inside(b) + QPointF(20, 0), 3);
    // The news of a rebuild in a press or release comes at the next turn.
    QTRY_VERIFY(fired);
    // Whatever died, the items are whole and take input again once let go.
    scene.clearSelection();
    for (QGraphicsItem *item : {static_cast<QGraphicsItem *>(a), static_cast<QGraphicsItem *>(b)}) {
        QCOMPARE(item->scene(), &scene);
        // With the decorator alive but nothing selected, the items must have their own flags back
        // already. If it died, the loop further down checks them.
        if (decorator)
            QCOMPARE(item->flags(), editableFlags);
    }
    // If the decorator was the victim, the pointer is null and the deletion does nothing.
    delete decorator.data();
    for (QGraphicsItem *item : {static_cast<QGraphicsItem *>(a), static_cast<QGraphicsItem *>(b)}) {
        QCOMPARE(item->parentItem(), nullptr);
        QCOMPARE(item->flags(), editableFlags);
    }
    // The view has no parent to delete it, so the test does, unless the slot already has.
    delete viewGuard.data();
}

void tst_SelectionLifetime::viewDeletedFromNewsOfItsPaint_data()
{
    QTest::addColumn<QString>("change");
    QTest::newRow("plain member resized") << "resize";
    QTest::newRow("plain member moved") << "move";
}

void tst_SelectionLifetime::viewDeletedFromNewsOfItsPaint()
{
    // Plain items announce nothing; the view's paint is where their new extent or z is seen.
    QFETCH(QString, change);
    QGraphicsScene scene(-200, -150, 400, 300);
    auto *view = new QGraphicsView(&scene);
    QPointer<QGraphicsView> viewGuard = view;
    view->resize(400, 300);
    view->show();
    // Without an exposed window the repaint below might draw nothing, and the change would go
    // unseen.
    QVERIFY(QTest::qWaitForWindowExposed(view));
    SelectionDecorator decorator(&scene, view);
    auto *plain = new QGraphicsRectItem(0, 0, 100, 60);
    plain->setFlags(editableFlags);
    scene.addItem(plain);
    plain->setSelected(true);
    QVERIFY(decorator.decoration());
    // A host that closes the document's window on any news of the selection.
    connect(&decorator, &SelectionDecorator::geometryChanged, this,
            [&viewGuard] { delete viewGuard.data(); });

    if (change == QLatin1String("resize"))
        plain->setRect(0, 0, 180, 110);
    else
        plain->moveBy(40, 30);
    // Paints synchronously. A view deleted from inside this call would be destroyed in the middle
    // of its own paint, so the signal has to wait.
    view->viewport()->repaint();
    // The paint showed the new frame; its news comes after.
    QVERIFY(viewGuard);
    // The frame fits the item already, mapped to the scene for the comparison, although the signal
    // has not been sent yet.
    QCOMPARE(decorator.decoration()->mapRectToScene(decorator.decoration()->itemsRect()),
             plain->sceneBoundingRect());
    // One turn of the event loop delivers the signal, and the slot deletes the view.
    QCoreApplication::processEvents();
    QVERIFY(!viewGuard);
    // The decoration belongs to the scene and so survives the view.
    QVERIFY(decorator.decoration());
}

void tst_SelectionLifetime::deletedFromNewsOfAClick_data()
{
    QTest::addColumn<QString>("victim");
    QTest::addColumn<QString>("click");
    // The press runs the rebuild that waits; a press on an unselected item selects it, and the
    // release rebuilds.
    QTest::newRow("view, press on a member selected meanwhile") << "view"
                                                                << "member";
    QTest::newRow("view, press beside a deselected member") << "view"
                                                            << "empty";
    QTest::newRow("view, click on an unselected item") << "view"
                                                       << "unselected";
    QTest::newRow("scene, press on a member selected meanwhile") << "scene"
                                                                 << "member";
    QTest::newRow("scene, press beside a deselected member") << "scene"
                                                             << "empty";
    QTest::newRow("scene, click on an unselected item") << "scene"
                                                        << "unselected";
}

void tst_SelectionLifetime::deletedFromNewsOfAClick()
{
    // A host that closes the document's window, or the document, on news of the selection.
    QFETCH(QString, victim);
    QFETCH(QString, click);
    // Both are held by QPointer, since either may be the one that dies.
    QPointer<QGraphicsScene> scene = new QGraphicsScene(-200, -150, 400, 300);
    QPointer<QGraphicsView> view = new QGraphicsView(scene);
    view->resize(400, 300);
    view->show();
    QVERIFY(QTest::qWaitForWindowExposed(view));
    // A child of the scene, so it is destroyed with it and needs no deletion here.
    auto *decorator = new SelectionDecorator(scene, view, scene);
    Box *box = addBox(scene, QPointF(-50, -30));
    if (click == QLatin1String("member")) {
        // The decorator is not read after this, so the rebuild may still be waiting when the press
        // comes.
        box->setSelected(true);
    } else if (click == QLatin1String("empty")) {
        box->setSelected(true);
        // The read makes sure that there is a decoration, so that clearing the selection leaves
        // one to be removed.
        QVERIFY(decorator->decoration());
        scene->clearSelection();
    }
    bool fired = false;
    connect(decorator, &SelectionDecorator::decorationChanged, this, [&] {
        // std::exchange() returns the old value and sets the flag in one step: the first call gets
        // false and goes on, later ones return.
        if (std::exchange(fired, true))
            return;
        if (victim == QLatin1String("view"))
            delete view.data();
        else
            delete scene.data();
    });

    const QPoint at =
        view->mapFromScene(click == QLatin1String("empty") ? QPointF(150, 100) : inside(box));
    // Guarded, because a press that killed the view would take the viewport along, and the release
    // must then be skipped.
    const QPointer<QWidget> viewport = view->viewport();
    QTest::mousePress(viewport, Qt::LeftButton, Qt::NoModifier, at);
    if (viewport)
        QTest::mouseRelease(viewport, Qt::LeftButton, Qt::NoModifier, at);
    // The news comes once Qt is done with the click.
    QVERIFY(!fired);
    QVERIFY(view && scene);
    // Runs the event loop until the signal has come, or fails after Qt Test's timeout.
    QTRY_VERIFY(fired);
    // Compares both ways: the chosen victim is dead and the other one is still alive. A view does
    // not own its scene, nor a scene its views.
    QCOMPARE(victim == QLatin1String("view"), view.isNull());
    QCOMPARE(victim == QLatin1String("scene"), scene.isNull());
    // One of the two is null by now, and deleting null does nothing. The view goes before the
    // scene it shows.
    delete view.data();
    delete scene.data();
}

// Views and mouse events need a QApplication, which this macro creates before it runs the tests.
QTEST_MAIN(tst_SelectionLifetime)
#include "tst_selectionlifetime.moc"
