// SPDX-License-Identifier: MIT
// What the decorator wraps of a selection, and what an undo step leaves alone: the rules the
// README and the headers state.
#include "SelectionScene.h"

#include <gvdecor/decoration/GroupDecoration.h>
#include <gvdecor/selection/SelectionDecorator.h>

#include <QGraphicsRectItem>
#include <QSignalSpy>
#include <QTest>
#include <QUndoStack>

namespace {

QSet<QGraphicsItem *> setOf(const QList<QGraphicsItem *> &items)
{
    return QSet<QGraphicsItem *>(items.cbegin(), items.cend());
}

} // namespace

class tst_SelectionRules : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void wrapsWhatTheRulesSay_data();
    void wrapsWhatTheRulesSay();
    void nothingAdoptableMeansNoDecoration();
    void rebuildsWhenThePageOfMembersDies();
    void slotsThatKeepChangingTheSelection();
    void undoLeavesAloneWhatChanged_data();
    void undoLeavesAloneWhatChanged();
};

void tst_SelectionRules::wrapsWhatTheRulesSay_data()
{
    // Items: "a", "b" top level; "p" a page; "c", "d" on it; "e" a child of "a". The first of
    // the selection in stacking order decides the parent.
    QTest::addColumn<QString>("selected");
    QTest::addColumn<QString>("wrapped");
    QTest::newRow("one parent") << QStringLiteral("a b") << QStringLiteral("a b");
    QTest::newRow("another parent than the lowest") << QStringLiteral("c b") << QStringLiteral("b");
    QTest::newRow("the lowest on the page") << QStringLiteral("c d") << QStringLiteral("c d");
    QTest::newRow("a selected ancestor") << QStringLiteral("a e") << QStringLiteral("a");
    QTest::newRow("only the child") << QStringLiteral("e") << QStringLiteral("e");
    QTest::newRow("collapsed by a zero scale") << QStringLiteral("a z") << QStringLiteral("a");
}

void tst_SelectionRules::wrapsWhatTheRulesSay()
{
    QFETCH(QString, selected);
    QFETCH(QString, wrapped);
    SelectionScene s;
    QHash<QString, QGraphicsItem *> items;
    items[QStringLiteral("a")] = s.addBox(QPointF(-300, -200));
    items[QStringLiteral("b")] = s.addBox(QPointF(-150, -200));
    // Stacked above the top-level boxes, the page is later in stacking order.
    QGraphicsRectItem *page = s.scene.addRect(0, 0, 300, 200);
    page->setPos(0, 0);
    auto *c = new Box(QSizeF(60, 40), page);
    c->setFlags(editableFlags);
    auto *d = new Box(QSizeF(60, 40), page);
    d->setFlags(editableFlags);
    d->setPos(100, 0);
    items[QStringLiteral("c")] = c;
    items[QStringLiteral("d")] = d;
    auto *e = new Box(QSizeF(20, 20), items.value(QStringLiteral("a")));
    e->setFlags(editableFlags);
    items[QStringLiteral("e")] = e;
    Box *z = s.addBox(QPointF(-300, 100));
    z->setScale(0);
    items[QStringLiteral("z")] = z;
    // The page's items stack above: "c b" has the page's "c" last, "b" first.
    QList<QGraphicsItem *> selection;
    for (const QString &name : selected.split(QLatin1Char(' ')))
        selection << items.value(name);
    s.select(selection);
    QList<QGraphicsItem *> expected;
    for (const QString &name : wrapped.split(QLatin1Char(' ')))
        expected << items.value(name);
    QCOMPARE(setOf(s.decorator->decoratedItems()), setOf(expected));
    for (QGraphicsItem *item : std::as_const(selection))
        QVERIFY(item->isSelected());
}

void tst_SelectionRules::nothingAdoptableMeansNoDecoration()
{
    // An item collapsed by a zero scale cannot be adopted: no decoration, and the header says
    // decoration() is null while nothing is decorated.
    SelectionScene s;
    QSignalSpy changes(s.decorator, &SelectionDecorator::decorationChanged);
    Box *z = s.addBox(QPointF(0, 0));
    z->setScale(0);
    z->setSelected(true);
    QVERIFY(s.decorator->decoratedItems().isEmpty());
    QVERIFY(!s.decorator->decoration());
    QCOMPARE(changes.count(), 0);
    QVERIFY(!z->parentItem());
    QCOMPARE(z->flags(), editableFlags);
}

void tst_SelectionRules::rebuildsWhenThePageOfMembersDies()
{
    // The members sit on a page; another selected item on another page waits. When the host
    // deletes the members' page, the one left selected is wrapped.
    SelectionScene s;
    QGraphicsRectItem *first = s.scene.addRect(0, 0, 300, 200);
    QGraphicsRectItem *second = s.scene.addRect(0, 250, 300, 200);
    auto *member = new Box(QSizeF(60, 40), first);
    member->setFlags(editableFlags);
    auto *waiting = new Box(QSizeF(60, 40), second);
    waiting->setFlags(editableFlags);
    s.select({member, waiting});
    QCOMPARE(s.decorator->decoratedItems(), QList<QGraphicsItem *>{member});
    delete first;
    QCOMPARE(s.decorator->decoratedItems(), QList<QGraphicsItem *>{waiting});
    QCOMPARE(s.decorator->decoration()->parentItem(), second);
}

void tst_SelectionRules::slotsThatKeepChangingTheSelection()
{
    // Each rebuild reaches a host slot that selects one more item, five times over: the rounds
    // a rebuild takes are bounded, and the rest follows at the next read.
    SelectionScene s;
    QList<QGraphicsItem *> boxes;
    for (int i = 0; i < 6; ++i)
        boxes << s.addBox(QPointF(-300 + 90 * i, 0), QSizeF(60, 40));
    int next = 1;
    const QObject host;
    connect(s.decorator, &SelectionDecorator::decorationChanged, &host, [&] {
        if (next < boxes.size())
            boxes.at(next++)->setSelected(true);
    });
    boxes.first()->setSelected(true);
    // The first rounds come with the event loop's turn.
    QCoreApplication::processEvents();
    QCOMPARE(setOf(s.decorator->decoratedItems()), setOf(boxes));
    QCOMPARE(next, boxes.size());
}

void tst_SelectionRules::undoLeavesAloneWhatChanged_data()
{
    QTest::addColumn<QString>("change");
    QTest::newRow("no longer selectable") << QStringLiteral("unselectable");
    QTest::newRow("under another parent") << QStringLiteral("reparented");
}

void tst_SelectionRules::undoLeavesAloneWhatChanged()
{
    // An edited item that can no longer be selected, or sits under another parent, stays
    // where the host put it; the other items of the step go back.
    QFETCH(QString, change);
    SelectionScene s;
    QUndoStack stack;
    s.decorator->setUndoStack(&stack);
    Box *a = s.addBox(QPointF(-200, 0));
    Box *b = s.addBox(QPointF(0, 0));
    const QPolygonF bBefore = sceneCorners(b);
    s.select({a, b});
    s.mouse.drag(a->mapToScene(QPointF(30, 30)), a->mapToScene(QPointF(30, 30)) + QPointF(40, 20),
                 3);
    QCOMPARE(stack.count(), 1);
    s.scene.clearSelection();
    QGraphicsRectItem *page = s.scene.addRect(0, 0, 10, 10);
    page->setPos(15, 25);
    if (change == QLatin1String("unselectable"))
        a->setFlag(QGraphicsItem::ItemIsSelectable, false);
    else
        a->setParentItem(page);
    const QPolygonF aChanged = sceneCorners(a);
    stack.undo();
    COMPARE_CORNERS(sceneCorners(a), aChanged);
    COMPARE_CORNERS(sceneCorners(b), bBefore);
}

QTEST_MAIN(tst_SelectionRules)
#include "tst_selectionrules.moc"
