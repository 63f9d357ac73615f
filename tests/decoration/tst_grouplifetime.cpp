// SPDX-License-Identifier: MIT
#include "GroupScene.h"
#include "TestItems.h"

#include <gvdecor/decoration/GroupDecoration.h>
#include <gvdecor/tools/RotationTool.h>
#include <gvdecor/tools/ScaleTool.h>

#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QPointer>
#include <QScopedPointer>
#include <QtTest>

#include <utility>

namespace {

// What a host's slot on selectionChanged reads of a decoration it holds in a QPointer.
struct Reading
{
    int items = 0;
    // Counts the listed items whose parent is the decoration, so a reading is consistent when this
    // equals items.
    int parentsRight = 0;
    int tools = 0;
    QRectF frame;
    QRectF itemsRect;
    QRectF bounds;
    QRectF shape;
};

// Measures the frame a second time from the listed items' own rectangles, so that itemsRect() and
// shape() can be checked against a value the decoration did not compute. With no items it stays
// the null QRectF.
Reading read(GroupDecoration *decoration)
{
    Reading r;
    const QList<QGraphicsItem *> items = decoration->items();
    r.items = items.size();
    for (QGraphicsItem *item : items) {
        // Only live children may be listed.
        r.parentsRight += item->parentItem() == decoration;
        r.frame |= item->mapRectToParent(item->boundingRect());
    }
    r.tools = decoration->tools().size();
    r.itemsRect = decoration->itemsRect();
    r.bounds = decoration->boundingRect();
    r.shape = decoration->shape().boundingRect();
    return r;
}

} // namespace

class tst_GroupLifetime : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void staysWholeWhileDestroyed_data();
    void staysWholeWhileDestroyed();
};

void tst_GroupLifetime::staysWholeWhileDestroyed_data()
{
    QTest::addColumn<bool>("deleteScene");
    QTest::addColumn<bool>("underParent");

    QTest::newRow("scene destroyed") << true << false;
    QTest::newRow("scene destroyed, decoration under a parent item") << true << true;
    QTest::newRow("decoration deleted by the host") << false << false;
    QTest::newRow("parent item deleted by the host") << false << true;
}

// The wrapped items are selected and die with the decoration, and each one leaving the selection
// emits selectionChanged into the slot below. A QPointer goes null only in the QObject destructor,
// so the slot can still reach the decoration while ~GroupDecoration runs.
void tst_GroupLifetime::staysWholeWhileDestroyed()
{
    QFETCH(bool, deleteScene);
    QFETCH(bool, underParent);

    QScopedPointer<QGraphicsScene> scene(new QGraphicsScene);
    QGraphicsRectItem *parent = nullptr;
    if (underParent)
        parent = scene->addRect(QRectF(0, 0, 10, 10));
    auto *decoration = new GroupDecoration(parent);
    if (!parent)
        scene->addItem(decoration);
    ScaleTool scale({Qt::TopLeftSection, Qt::BottomRightSection}, ScaleTool::IgnoreAspect);
    RotationTool rotation;
    decoration->setTools({&scale, &rotation});

    QList<QGraphicsItem *> wrapped;
    for (int i = 0; i < 3; ++i) {
        auto *item = new SizedObject(QSizeF(40, 30), parent);
        if (!parent)
            scene->addItem(item);
        item->setPos(60 * i, 10 * i);
        // Qt ignores setSelected(true) on an item that is not selectable, so the flag has to come
        // first.
        item->setFlag(QGraphicsItem::ItemIsSelectable);
        item->setSelected(true);
        wrapped << item;
    }
    decoration->setItems(wrapped);
    QCOMPARE(decoration->items().size(), 3);

    // The host's slot: it holds the decoration the way hosts do and reads it on every change.
    QPointer<GroupDecoration> held(decoration);
    QList<Reading> readings;
    // Connected after the items were selected and wrapped, so readings holds only what the
    // destruction emits.
    connect(scene.data(), &QGraphicsScene::selectionChanged, this, [&]() {
        if (held)
            readings << read(held);
    });

    if (deleteScene)
        scene.reset();
    else if (parent)
        delete parent;
    else
        delete decoration;

    QVERIFY(held.isNull());
    // Every wrapped item left the selection while the decoration could still answer.
    QList<int> counts;
    for (const Reading &r : std::as_const(readings))
        counts << r.items;
    // Three items were wrapped and each reading comes after one more has gone: 3 - 1 = 2, then 1,
    // then 0.
    QCOMPARE(counts, QList<int>({2, 1, 0}));
    for (const Reading &r : std::as_const(readings)) {
        QCOMPARE(r.tools, 2);
        QCOMPARE(r.parentsRight, r.items);
        QCOMPARE(r.itemsRect, r.frame);
        QCOMPARE(r.shape, r.frame);
        // The last reading has no items and a null frame, yet the bounds must still have a
        // positive width and height.
        QVERIFY(r.bounds.isValid());
    }
    if (scene)
        QVERIFY(scene->selectedItems().isEmpty());
}

QTEST_MAIN(tst_GroupLifetime)
#include "tst_grouplifetime.moc"
