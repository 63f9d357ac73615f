// SPDX-License-Identifier: MIT
// Qt deselects items while it walks a subtree (a removal, a hide, a destructor): the decorator
// hears of each from inside the walk, where the items around it must stay as Qt left them.
#include "SelectionScene.h"
#include "ViewFixture.h"

#include <gvdecor/decoration/GroupDecoration.h>
#include <gvdecor/selection/SelectionDecorator.h>

#include <QGraphicsRectItem>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>

#include <utility>

namespace {

// Selected items are removed, hidden, reparented or deleted together with their parent, so that
// the selection changes while Qt is still working through the subtree. Afterwards the tests read
// back what the decorator lists, who the items' parents are, and in the page test their place and
// input settings too. Some tests go further and let a slot delete or deselect items, or even close
// the whole document, from inside the signal. Events are processed before the final checks, so
// work that was put off has also been done.
enum class PageAction { Remove, Hide, ReparentUnderHidden };

// What an item takes from its host and must get back when it leaves the decoration.
struct Input
{
    bool movable;
    Qt::MouseButtons buttons;
};

// Taken once before the selection and once after the release. The two must match, whatever the
// decoration changed on the item in between.
Input inputOf(const QGraphicsItem *item)
{
    return {bool(item->flags() & QGraphicsItem::ItemIsMovable), item->acceptedMouseButtons()};
}

// A page (a host item that is neither selectable nor movable) holding `count` boxes, shown in a
// view that selects by rubber band.
struct PageScene
{
    explicit PageScene(int count)
    {
        // Without this mode a drag that starts on empty space would draw no band and select
        // nothing.
        fixture.view.setDragMode(QGraphicsView::RubberBandDrag);
        decorator = new SelectionDecorator(&fixture.scene, &fixture.view, &fixture.scene);
        page = fixture.scene.addRect(-300, -200, 500, 300);
        for (int i = 0; i < count; ++i) {
            auto *box = new Box(QSizeF(40, 30), page);
            box->setFlags(editableFlags);
            // The boxes stand 55 apart and are 40 wide, so they never overlap. The eighth starts
            // at x 135 and still ends on the page, whose right edge is at 200.
            box->setPos(-250 + 55 * i, -100 + 10 * (i % 3));
            // One turned box, so that the corner comparison would also notice a lost rotation.
            if (i == 1)
                box->setRotation(20);
            boxes << box;
        }
    }

    // A band from empty space around every box.
    void bandSelect()
    {
        // The band starts left of and above the page, since a press on an item would not start
        // one. It passes over the page too, but the page is not selectable and stays out of the
        // selection.
        fixture.drag(fixture.toViewport(QPointF(-390, -290)), fixture.toViewport(QPointF(150, 0)));
    }

    ViewFixture fixture;
    SelectionDecorator *decorator;
    QGraphicsRectItem *page;
    QList<QGraphicsItem *> boxes;
};

// Collects the warnings sent while it lives; Qt's own warnings included.
class WarningLog
{
public:
    WarningLog()
    {
        // Set before the handler is installed, because handle() finds the log through this
        // pointer. There is one such pointer, so only one log may live at a time.
        s_log = this;
        m_previous = qInstallMessageHandler(&WarningLog::handle);
    }
    ~WarningLog()
    {
        // The earlier handler goes back in first. Only then is the pointer cleared that handle()
        // depends on.
        qInstallMessageHandler(m_previous);
        s_log = nullptr;
    }

    QStringList messages;

private:
    static void handle(QtMsgType type, const QMessageLogContext &context, const QString &text)
    {
        // Only warnings are kept. Messages of every type are passed on to the earlier handler, so
        // the test output still shows them.
        if (type == QtWarningMsg && s_log)
            s_log->messages << text;
        if (s_log && s_log->m_previous)
            s_log->m_previous(type, context, text);
    }

    static WarningLog *s_log;
    QtMessageHandler m_previous = nullptr;
};

WarningLog *WarningLog::s_log = nullptr;

} // namespace

Q_DECLARE_METATYPE(PageAction)

class tst_SelectionWalks : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void pageOfMembersLeaves_data();
    void pageOfMembersLeaves();
    void groupWithSelectedChildDeleted_data();
    void groupWithSelectedChildDeleted();
    void wrappedItemWithSelectedChildrenRemoved_data();
    void wrappedItemWithSelectedChildrenRemoved();
    void slotOnDecorationGoneClosesDocument_data();
    void slotOnDecorationGoneClosesDocument();
};

void tst_SelectionWalks::pageOfMembersLeaves_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<PageAction>("action");
    // Three sizes with three actions make nine rows. With one box the walk meets a single member,
    // with more the later ones are still wrapped when the first is deselected.
    for (int count : {1, 3, 8}) {
        const QByteArray members =
            QByteArray::number(count) + (count == 1 ? " member" : " members");
        QTest::newRow(members + ", page removed") << count << PageAction::Remove;
        QTest::newRow(members + ", page hidden") << count << PageAction::Hide;
        QTest::newRow(members + ", page under a hidden item")
            << count << PageAction::ReparentUnderHidden;
    }
}

void tst_SelectionWalks::pageOfMembersLeaves()
{
    QFETCH(int, count);
    QFETCH(PageAction, action);
    PageScene s(count);
    QVERIFY(s.fixture.show());
    QList<QPolygonF> corners;
    QList<Input> inputs;
    for (QGraphicsItem *box : std::as_const(s.boxes)) {
        // Recorded before the selection, while the boxes are still plain children of the page.
        corners << sceneCorners(box);
        inputs << inputOf(box);
    }
    s.bandSelect();
    QCOMPARE(s.decorator->decoratedItems().size(), count);

    // Qt deselects every box while it walks the page's subtree.
    QGraphicsRectItem *hidden = nullptr;
    switch (action) {
    case PageAction::Remove:
        // removeItem() hands the page to the caller, so the test has to delete it at the end.
        s.fixture.scene.removeItem(s.page);
        break;
    case PageAction::Hide:
        s.page->hide();
        break;
    case PageAction::ReparentUnderHidden:
        // The new parent is hidden before the page moves under it, so it is the reparenting itself
        // that hides the page and deselects the boxes.
        hidden = s.fixture.scene.addRect(0, 0, 10, 10);
        hidden->hide();
        s.page->setParentItem(hidden);
        break;
    }
    // Read at once, the decorator lists no member Qt deselected.
    for (const QGraphicsItem *item : s.decorator->decoratedItems())
        QVERIFY(item->isSelected() && item->scene() == &s.fixture.scene);
    // Delivers what was posted during the walk. After this the decorator must be empty, while the
    // check above only asks that it lists nothing stale.
    QCoreApplication::processEvents();
    QVERIFY(s.decorator->decoratedItems().isEmpty());
    QVERIFY(!s.decorator->decoration());
    for (int i = 0; i < count; ++i) {
        QGraphicsItem *box = s.boxes.at(i);
        // Qt keeps the flag of an item it takes out of the scene, but not its selection.
        QVERIFY(!s.fixture.scene.selectedItems().contains(box));
        if (action != PageAction::Remove)
            QVERIFY(!box->isSelected());
        // Each box must be the page's child again, not left under the decoration or at the top
        // level.
        QCOMPARE(box->parentItem(), s.page);
        // Compared in the page's coordinates, which still mean something once the page has left
        // the scene. The recorded scene corners are taken there through the inverse of the page's
        // transform.
        COMPARE_CORNERS(box->mapToItem(s.page, box->boundingRect()),
                        s.page->sceneTransform().inverted().map(corners.at(i)));
        QCOMPARE(inputOf(box).movable, inputs.at(i).movable);
        QCOMPARE(inputOf(box).buttons, inputs.at(i).buttons);
    }
    // Deletes the boxes as well, as its children. In the other two cases the page is still in the
    // scene, which owns it.
    if (action == PageAction::Remove)
        delete s.page;
}

void tst_SelectionWalks::groupWithSelectedChildDeleted_data()
{
    QTest::addColumn<bool>("plainChild");
    QTest::addColumn<bool>("sibling");
    QTest::newRow("object child") << false << false;
    QTest::newRow("plain child") << true << false;
    QTest::newRow("object child, a selected sibling stays") << false << true;
}

void tst_SelectionWalks::groupWithSelectedChildDeleted()
{
    // A Delete action on a group: the host deletes the selected items that have no selected
    // ancestor; Qt deletes the selected child inside the group's destructor.
    QFETCH(bool, plainChild);
    QFETCH(bool, sibling);
    SelectionScene s;
    Box *group = s.addBox(QPointF(0, 0), QSizeF(200, 100));
    QGraphicsItem *child = nullptr;
    if (plainChild) {
        // This item is not a QObject, so no destroyed() signal or QPointer can tell that it died.
        // Its rectangle starts at (10, 10), the place where the other child is moved to.
        child = new QGraphicsRectItem(10, 10, 40, 30, group);
    } else {
        child = new Box(QSizeF(40, 30), group);
        child->setPos(10, 10);
    }
    child->setFlags(editableFlags);
    QList<QGraphicsItem *> selection{group, child};
    Box *other = nullptr;
    if (sibling) {
        other = s.addBox(QPointF(250, 0));
        selection << other;
    }
    s.select(selection);
    QVERIFY(s.decorator->decoratedItems().contains(group));

    QList<QGraphicsItem *> tops;
    for (QGraphicsItem *item : s.scene.selectedItems()) {
        bool ancestorSelected = false;
        // Climbs all the ancestors. With group and child selected, only the group enters `tops`.
        // Listing the child too would delete it twice, once by the group's destructor and once by
        // qDeleteAll().
        for (QGraphicsItem *a = item->parentItem(); a; a = a->parentItem())
            ancestorSelected = ancestorSelected || a->isSelected();
        // The sibling is spared, so the test can check that it alone is still decorated
        // afterwards.
        if (!ancestorSelected && item != other)
            tops << item;
    }
    qDeleteAll(tops);
    QCoreApplication::processEvents();
    if (sibling) {
        QCOMPARE(s.decorator->decoratedItems(), QList<QGraphicsItem *>{other});
    } else {
        QVERIFY(s.decorator->decoratedItems().isEmpty());
        QVERIFY(s.scene.selectedItems().isEmpty());
    }
}

void tst_SelectionWalks::wrappedItemWithSelectedChildrenRemoved_data()
{
    QTest::addColumn<int>("slot");
    QTest::newRow("removed") << 0;
    QTest::newRow("removed while a slot deletes a wrapped member") << 1;
    QTest::newRow("removed while a slot deselects a wrapped member") << 2;
}

void tst_SelectionWalks::wrappedItemWithSelectedChildrenRemoved()
{
    // A wrapped item holds selected children, one of them reparented there by the host while
    // selected; the host then takes the item out of the scene. Wrapped bystanders stay. The
    // scene lists its selection in no fixed order: several sizes give the walk several.
    QFETCH(int, slot);
    // Rounds with 3 to 10 bystanders, each on a fresh scene.
    for (int count = 3; count < 11; ++count) {
        SelectionScene s;
        Box *holder = s.addBox(QPointF(0, 0), QSizeF(200, 100));
        auto *inner = new Box(QSizeF(30, 20), holder);
        inner->setFlags(editableFlags);
        inner->setPos(10, 10);
        Box *moved = s.addBox(QPointF(250, 0), QSizeF(40, 30));
        QList<QGraphicsItem *> bystanders;
        for (int i = 0; i < count; ++i)
            bystanders << s.addBox(QPointF(-300 + 50 * i, 200), QSizeF(40, 30));
        s.select(QList<QGraphicsItem *>{holder, inner, moved} + bystanders);
        // The two are `holder` and `moved`. `inner` is selected as well but lies inside a selected
        // item, so it is not listed on its own.
        QCOMPARE(s.decorator->decoratedItems().size(), 2 + bystanders.size());
        // Takes `moved` out of the decoration while it stays selected. When `holder` leaves, it
        // carries two selected children, one of which was a member of its own a moment ago.
        moved->setParentItem(holder);
        moved->setPos(100, 40);
        QVERIFY(moved->isSelected());

        QGraphicsItem *target = bystanders.first();
        if (slot != 0) {
            connect(&s.scene, &QGraphicsScene::selectionChanged, this, [&] {
                // Acts once, and only while the target's parent is the current decoration. After
                // that `target` is null and later signals return here.
                if (!target || target->parentItem() != s.decorator->decoration())
                    return;
                // Cleared before the item is touched, because deleting or deselecting it changes
                // the selection and can bring the signal back into this slot.
                QGraphicsItem *item = std::exchange(target, nullptr);
                if (slot == 1) {
                    // Dropped from the list before it is deleted, as the checks further down go
                    // through the bystanders and would read a dead item.
                    bystanders.removeOne(item);
                    delete item;
                } else {
                    item->setSelected(false);
                }
            });
        }
        // Created after the setup, so that only warnings from the removal onwards are counted.
        const WarningLog warnings;
        s.scene.removeItem(holder);
        QCoreApplication::processEvents();
        QVERIFY2(warnings.messages.isEmpty(),
                 qPrintable(QString::number(count) + QStringLiteral(" bystanders: ")
                            + warnings.messages.join(QLatin1Char('\n'))));
        QVERIFY(!holder->scene());
        QVERIFY(!holder->parentItem());
        QCOMPARE(inner->parentItem(), holder);
        QCOMPARE(moved->parentItem(), holder);
        const QList<QGraphicsItem *> all = s.scene.items();
        QVERIFY(!all.contains(holder));
        QVERIFY(!all.contains(inner));
        QVERIFY(!all.contains(moved));
        for (QGraphicsItem *item : all)
            QVERIFY(item->scene() == &s.scene);
        // The bystander the slot deselected is passed over. Those still selected must not have
        // lost their place in the decoration.
        for (QGraphicsItem *item : std::as_const(bystanders)) {
            if (item->isSelected())
                QVERIFY(s.decorator->decoratedItems().contains(item));
        }
        s.scene.addItem(holder);
        s.select({holder, moved});
        // The scene must still work after the removal. `moved` is now a child of `holder`, so
        // selecting both yields one member.
        QCOMPARE(s.decorator->decoratedItems(), QList<QGraphicsItem *>{holder});
        s.scene.clearSelection();
        QVERIFY(!s.decorator->decoration());
        // The three are `holder`, `inner` and `moved`. Anything beyond them and the remaining
        // bystanders would be a piece of the decoration left behind.
        QCOMPARE(s.scene.items().size(), 3 + bystanders.size());
    }
}

void tst_SelectionWalks::slotOnDecorationGoneClosesDocument_data()
{
    QTest::addColumn<bool>("pageDies");
    QTest::addColumn<bool>("deleteScene");
    QTest::newRow("page deleted, slot deletes the scene") << true << true;
    QTest::newRow("decoration deleted and items deselected, slot deletes the scene")
        << false << true;
    QTest::newRow("decoration deleted and items deselected, slot deletes the page")
        << false << false;
}

void tst_SelectionWalks::slotOnDecorationGoneClosesDocument()
{
    // The decoration dies under the host's hands and nothing stays selected; on
    // decorationChanged(nullptr) the host closes the document.
    QFETCH(bool, pageDies);
    QFETCH(bool, deleteScene);
    // Becomes null when the scene is deleted, in the slot or at the end, so the last check can
    // tell in each case.
    QPointer<QGraphicsScene> scene(new QGraphicsScene);
    SelectionDecorator decorator(scene);
    QGraphicsItem *page = scene->addRect(0, 0, 500, 400);
    const QList<QGraphicsItem *> boxes{new Box(QSizeF(40, 30), page),
                                       new Box(QSizeF(60, 20), page)};
    for (QGraphicsItem *box : boxes) {
        box->setFlags(editableFlags);
        box->setPos(box->boundingRect().width(), 10);
    }
    for (QGraphicsItem *box : boxes)
        box->setSelected(true);
    QVERIFY(decorator.decoration());
    // Connected before the closing slot. Qt calls slots in the order they were connected, so the
    // change is recorded before the document goes.
    QSignalSpy changes(&decorator, &SelectionDecorator::decorationChanged);
    bool closed = false;
    connect(&decorator, &SelectionDecorator::decorationChanged, this, [&](GroupDecoration *d) {
        // A non-null argument announces a new decoration and is ignored. `closed` keeps a repeated
        // signal from deleting the scene or page a second time.
        if (d || closed)
            return;
        closed = true;
        if (deleteScene)
            delete scene.data();
        else
            delete page;
    });
    if (pageDies) {
        delete page;
    } else {
        // Leaves the boxes alive and selected, so the selection has to be cleared separately
        // before nothing remains to decorate.
        delete decorator.decoration();
        scene->clearSelection();
    }
    // Runs the event loop until the slot has been called, as the signal may arrive only after the
    // deletion has returned.
    QTRY_VERIFY(closed);
    int gone = 0;
    for (const QList<QVariant> &change : std::as_const(changes))
        gone += int(!change.first().value<GroupDecoration *>());
    // A null decoration is announced exactly once, even though closing the document inside the
    // slot tears down more items.
    QCOMPARE(gone, 1);
    QVERIFY(!decorator.decoration());
    if (!deleteScene) {
        // With the page and its boxes gone, an empty scene also shows that no part of a decoration
        // was left in it.
        QVERIFY(scene->items().isEmpty());
        delete scene.data();
    }
    QVERIFY(!scene);
}

QTEST_MAIN(tst_SelectionWalks)
#include "tst_selectionwalks.moc"
