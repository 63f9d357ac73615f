// SPDX-License-Identifier: MIT
// Host slots on the decoration's own handles and on items being adopted, that change the
// decoration's children or its ancestors while it works.
#include "Geometry.h"

#include <gvdecor/decoration/GroupDecoration.h>
#include <gvdecor/handles/AbstractHandle.h>
#include <gvdecor/tools/ScaleTool.h>

#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>

#include "TestItems.h"

namespace {

enum class Trigger { SetItems, MemberMoves, MemberGrows };

// Whether following the parents from `item` comes back to it.
bool inParentCycle(const QGraphicsItem *item)
{
    int steps = 0;
    for (const QGraphicsItem *a = item->parentItem(); a; a = a->parentItem()) {
        if (a == item || ++steps > 1000)
            return true;
    }
    return false;
}

SizedObject *addSized(QGraphicsScene *scene, const QSizeF &size, const QPointF &pos)
{
    auto *item = new SizedObject(size);
    item->setPos(pos);
    scene->addItem(item);
    return item;
}

} // namespace

Q_DECLARE_METATYPE(Trigger)

class tst_GroupReentry : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void handleMoveDeletesAnotherHandle_data();
    void handleMoveDeletesAnotherHandle();
    void adoptedItemWrapsOurParent_data();
    void adoptedItemWrapsOurParent();
};

void tst_GroupReentry::handleMoveDeletesAnotherHandle_data()
{
    QTest::addColumn<Trigger>("trigger");
    QTest::newRow("setItems") << Trigger::SetItems;
    QTest::newRow("a member moves") << Trigger::MemberMoves;
    QTest::newRow("a member grows") << Trigger::MemberGrows;
}

void tst_GroupReentry::handleMoveDeletesAnotherHandle()
{
    // The tool places its handles in the update cycle; a slot on one handle's move deletes
    // another handle of the same decoration.
    QFETCH(Trigger, trigger);
    QGraphicsScene scene;
    auto *decoration = new GroupDecoration;
    scene.addItem(decoration);
    ScaleTool tool({Qt::TopLeftSection, Qt::TopSection, Qt::TopRightSection, Qt::RightSection,
                    Qt::BottomRightSection, Qt::BottomSection, Qt::BottomLeftSection,
                    Qt::LeftSection},
                   ScaleTool::IgnoreAspect);
    decoration->setTools({&tool});
    SizedObject *a = addSized(&scene, QSizeF(100, 50), QPointF(10, 20));
    SizedObject *b = addSized(&scene, QSizeF(60, 40), QPointF(150, 30));
    if (trigger != Trigger::SetItems)
        decoration->setItems({a, b});

    const QList<AbstractHandle *> handles = tool.handles().values();
    QVERIFY(handles.size() >= 2);
    QPointer<AbstractHandle> victim(handles.last());
    bool struck = false;
    const auto strike = [&] {
        if (struck)
            return;
        struck = true;
        delete victim.data();
    };
    // Whichever of the others moves first.
    for (AbstractHandle *mover : handles) {
        if (mover == victim)
            continue;
        connect(mover, &QGraphicsObject::xChanged, this, strike);
        connect(mover, &QGraphicsObject::yChanged, this, strike);
    }
    QSignalSpy cycles(decoration, &GroupDecoration::geometryChanged);
    switch (trigger) {
    case Trigger::SetItems:
        decoration->setItems({a, b});
        break;
    case Trigger::MemberMoves:
        b->setPos(200, 90);
        break;
    case Trigger::MemberGrows:
        a->setSize(QSizeF(180, 90));
        break;
    }
    QVERIFY(struck);
    QVERIFY(!victim);
    QVERIFY(cycles.count() >= 1);
    QCOMPARE(decoration->items().size(), 2);
    // The cycle still runs with the handles that are left.
    b->setPos(220, 100);
    decoration->updateDecoration();
    QVERIFY(decoration->itemsRect().contains(b->mapRectToItem(decoration, b->boundingRect())));
}

void tst_GroupReentry::adoptedItemWrapsOurParent_data()
{
    QTest::addColumn<bool>("lone");
    QTest::newRow("lone item") << true;
    QTest::newRow("one of two items") << false;
}

void tst_GroupReentry::adoptedItemWrapsOurParent()
{
    // The decoration sits under a host item; a slot on an entry's xChanged() puts that host
    // item under the entry, so that adopting the entry would close a parent cycle.
    QFETCH(bool, lone);
    QGraphicsScene scene;
    auto *page = scene.addRect(0, 0, 400, 300);
    page->setPos(100, 50);
    auto *decoration = new GroupDecoration(page);
    SizedObject *entry = addSized(&scene, QSizeF(100, 50), QPointF(10, 20));
    SizedObject *other = addSized(&scene, QSizeF(40, 30), QPointF(300, 200));
    bool struck = false;
    connect(entry, &QGraphicsObject::xChanged, this, [&] {
        if (struck)
            return;
        struck = true;
        page->setParentItem(entry);
    });
    decoration->setItems(lone ? QList<QGraphicsItem *>{entry}
                              : QList<QGraphicsItem *>{entry, other});
    QVERIFY(struck);
    QVERIFY(!inParentCycle(entry));
    QVERIFY(!inParentCycle(decoration));
    QVERIFY(!decoration->items().contains(entry));
    QVERIFY(!decoration->isAncestorOf(entry));
    QCOMPARE(page->parentItem(), entry);
    if (!lone)
        QCOMPARE(decoration->items(), QList<QGraphicsItem *>{other});
}

QTEST_MAIN(tst_GroupReentry)
#include "tst_groupreentry.moc"
