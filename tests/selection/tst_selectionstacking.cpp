// SPDX-License-Identifier: MIT
// The document's stacking order while the selection is wrapped and after it is released, on
// random documents of overlapping items of equal z, under each of the scene's index methods.
#include "SelectionScene.h"
#include "ViewFixture.h"

#include <gvdecor/decoration/GroupDecoration.h>
#include <gvdecor/selection/SelectionDecorator.h>

#include <QGraphicsRectItem>
#include <QRandomGenerator>
#include <QTest>

#include <algorithm>

namespace {

// Random documents of boxes are built from fixed seeds, and each one's paint order is written down
// as a list of names before anything is selected. One of three gestures then selects boxes step by
// step. After each step the current order is compared with that list, and once the selection is
// released the two must be equal. The checks go by names, so a box is recognised whether it sits
// at the top level, on a page or inside the decoration. A second test destroys a scene under a
// decorator that outlives it.
enum class Gesture { SetSelected, CtrlClick, ClickEach };

// Fixed, so a failure can be replayed: the seed is printed in the message, and every random draw
// of a document comes from the one generator it starts.
const quint32 seeds[] = {11, 23, 37, 41, 59, 67, 73, 89, 97, 101};

// The name is kept under data key 0. An item that was given none yields an empty string, which is
// how the page is told from the boxes.
QString nameOf(const QGraphicsItem *item)
{
    return item->data(0).toString();
}

// Every named item as the scene paints them, bottom first. The rectangle query sorts the top
// level by stacking order under every index method; children come in childItems() order.
void paintOrder(QGraphicsItem *item, QStringList *names)
{
    // An unnamed item adds nothing to the list, but its children are still visited. Boxes held by
    // the page or wrapped by the decoration therefore show up at the place where their parent is
    // painted.
    if (!nameOf(item).isEmpty())
        *names << nameOf(item);
    for (QGraphicsItem *child : item->childItems())
        paintOrder(child, names);
}

QStringList paintOrder(const QGraphicsScene *scene)
{
    QStringList names;
    const QList<QGraphicsItem *> all = scene->items(
        QRectF(-1e6, -1e6, 2e6, 2e6), Qt::IntersectsItemBoundingRect, Qt::AscendingOrder);
    for (QGraphicsItem *item : all) {
        // The query returns children as well. They are reached through their top-level ancestor,
        // so without this test a box on a page would be listed twice.
        if (!item->parentItem())
            paintOrder(item, &names);
    }
    return names;
}

// A random document: overlapping boxes of one z, restacked by the user a few times so that
// their stacking order is not the order they were added in.
struct Document
{
    Document(quint32 seed, QGraphicsScene::ItemIndexMethod method, bool underPage)
        : random(seed)
    {
        // Set while the scene is still empty, so that every item of the document is handled by the
        // index method under test.
        fixture.scene.setItemIndexMethod(method);
        decorator = new SelectionDecorator(&fixture.scene, &fixture.view, &fixture.scene);
        // The page covers x -380 to 260 and y -280 to 200. Boxes start at most at (99, 49) and
        // measure at most 109 by 79, so they end by (208, 128), inside the page, and the page
        // itself stays clear of the point clickEmpty() uses.
        if (underPage)
            page = fixture.scene.addRect(-380, -280, 640, 480);
        // The upper bound is exclusive: 5 to 9 boxes, named a to i at most. The gesture that
        // selects four boxes relies on there being at least five.
        const int count = random.bounded(5, 10);
        for (int i = 0; i < count; ++i) {
            auto *box = new Box(QSizeF(random.bounded(50, 110), random.bounded(40, 80)), page);
            box->setFlags(editableFlags);
            box->setPos(random.bounded(-250, 100), random.bounded(-200, 50));
            box->setData(0, QString(QChar('a' + i)));
            // With a page, the box entered the scene as the page's child. Only a box without a
            // parent has to be added here.
            if (!page)
                fixture.scene.addItem(box);
            boxes << box;
        }
        for (int i = 0; i < count; ++i) {
            // stackBefore() works between siblings, which the boxes are in both layouts. When both
            // draws give the same box the round is skipped, so there may be fewer than `count`
            // restackings.
            QGraphicsItem *a = boxes.at(random.bounded(count));
            QGraphicsItem *b = boxes.at(random.bounded(count));
            if (a != b)
                a->stackBefore(b);
        }
    }

    // The list must not be empty. Each call advances the document's generator, so adding or
    // dropping a call changes every later choice for that seed.
    template<class T>
    T pick(const QList<T> &list)
    {
        return list.at(random.bounded(list.size()));
    }

    // A point where the item is the topmost item under the pointer, handles and frame
    // included; for an item not decorated, outside the decoration too.
    bool clickPoint(QGraphicsItem *item, QPointF *point) const
    {
        const GroupDecoration *decoration = decorator->decoration();
        const QRectF r = item->boundingRect();
        // Tries 49 points at eighths of the item's rectangle, leaving out its edges. For a width
        // of 80 the columns lie at 10, 20 and so on up to 70.
        for (int i = 1; i < 8; ++i) {
            for (int j = 1; j < 8; ++j) {
                const QPointF p = item->mapToScene(
                    QPointF(r.left() + r.width() * i / 8, r.top() + r.height() * j / 8));
                const QList<QGraphicsItem *> under =
                    fixture.scene.items(p, Qt::IntersectsItemShape, Qt::DescendingOrder);
                // A press goes to the topmost item at the point, so anything above the item, a
                // handle or another box, rules the point out.
                if (under.isEmpty() || under.first() != item)
                    continue;
                if (decoration && !decoration->isAncestorOf(item)
                    && decoration->sceneBoundingRect().adjusted(-20, -20, 20, 20).contains(p))
                    continue;
                *point = p;
                return true;
            }
        }
        // The item is covered or too near the decoration at every point tried. `point` is left as
        // it was, so callers must test the result before they click.
        return false;
    }

    // Press and release fall on the same viewport pixel, which makes this a click and not a drag.
    void click(const QPointF &p, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        const QPoint v = fixture.toViewport(p);
        fixture.press(v, Qt::LeftButton, modifiers);
        fixture.release(v, Qt::LeftButton, modifiers);
    }

    // Empty space: no box reaches the scene's bottom-right corner.
    void clickEmpty() { click(QPointF(390, 290)); }

    // While wrapped: the members keep their order among themselves, and every other item keeps
    // its side of them where it was above or below all of them. Empty when that holds.
    QString wrappedOrderError(const QStringList &document) const
    {
        QStringList members;
        for (const QGraphicsItem *item : decorator->decoratedItems())
            members << nameOf(item);
        const QStringList now = paintOrder(&fixture.scene);
        QStringList docMembers, nowMembers;
        // Both lists are filtered down to the members, so comparing them tests only the members'
        // order among themselves, not what lies between them.
        for (const QString &name : document) {
            if (members.contains(name))
                docMembers << name;
        }
        for (const QString &name : now) {
            if (members.contains(name))
                nowMembers << name;
        }
        const QString state = QStringLiteral("document %1, now %2, wrapped %3")
                                  .arg(document.join(QLatin1Char(' ')), now.join(QLatin1Char(' ')),
                                       members.join(QLatin1Char(' ')));
        if (docMembers != nowMembers)
            return QStringLiteral("members reordered: ") + state;
        // Has to come before the first() and last() calls below, which need a non-empty list.
        if (members.isEmpty())
            return QString();
        const int docLow = document.indexOf(docMembers.first());
        const int docHigh = document.indexOf(docMembers.last());
        const int nowLow = now.indexOf(nowMembers.first());
        const int nowHigh = now.indexOf(nowMembers.last());
        // With document a b c d e and members b and d, a must stay below both and e above both. c
        // lay between them, so neither test applies to it and it may end up on either side.
        for (const QString &name : document) {
            if (members.contains(name))
                continue;
            if (document.indexOf(name) > docHigh && now.indexOf(name) < nowHigh)
                return name + QStringLiteral(" no longer above the members: ") + state;
            if (document.indexOf(name) < docLow && now.indexOf(name) > nowLow)
                return name + QStringLiteral(" no longer below the members: ") + state;
        }
        return QString();
    }

    QRandomGenerator random;
    ViewFixture fixture;
    SelectionDecorator *decorator;
    // Null when the boxes are top-level items. It is handed to each box as its parent, so it must
    // be set before the boxes are made.
    QGraphicsRectItem *page = nullptr;
    // In the order of creation, which after the restacking is not the stacking order.
    QList<QGraphicsItem *> boxes;
};

} // namespace

// Lets the test table store values of this type in a QVariant, which addColumn() and QFETCH need.
Q_DECLARE_METATYPE(Gesture)
Q_DECLARE_METATYPE(QGraphicsScene::ItemIndexMethod)

class tst_SelectionStacking : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void orderKept_data();
    void orderKept();
    void sceneDiesWithoutIndex_data();
    void sceneDiesWithoutIndex();
};

void tst_SelectionStacking::orderKept_data()
{
    QTest::addColumn<QGraphicsScene::ItemIndexMethod>("method");
    QTest::addColumn<Gesture>("gesture");
    QTest::addColumn<bool>("underPage");
    const struct
    {
        const char *name;
        QGraphicsScene::ItemIndexMethod method;
    } methods[] = {{"NoIndex", QGraphicsScene::NoIndex}, {"BSP", QGraphicsScene::BspTreeIndex}};
    const struct
    {
        const char *name;
        Gesture gesture;
    } gestures[] = {{"setSelected one by one", Gesture::SetSelected},
                    {"Ctrl-click", Gesture::CtrlClick},
                    {"a new decoration per click", Gesture::ClickEach}};
    // Two index methods, three gestures, with and without a page: 12 rows, each running all the
    // seeds.
    for (const auto &m : methods) {
        for (const auto &g : gestures) {
            for (bool underPage : {false, true}) {
                QTest::newRow(
                    qPrintable(QStringLiteral("%1, %2%3")
                                   .arg(QLatin1String(m.name), QLatin1String(g.name),
                                        underPage ? QStringLiteral(", under a page") : QString())))
                    << m.method << g.gesture << underPage;
            }
        }
    }
}

void tst_SelectionStacking::orderKept()
{
    QFETCH(QGraphicsScene::ItemIndexMethod, method);
    QFETCH(Gesture, gesture);
    QFETCH(bool, underPage);
    // Order errors are gathered over all seeds, so one bad document does not hide the others. The
    // QVERIFY calls in the loop still end the test at once.
    QStringList failures;
    for (const quint32 seed : seeds) {
        Document d(seed, method, underPage);
        QVERIFY(d.fixture.show());
        const QStringList document = paintOrder(&d.fixture.scene);
        // Gives an empty string when the order holds. The loops below use that as their condition
        // to go on, so they stop at the first step that goes wrong.
        const auto check = [&](const char *step) {
            const QString error = d.wrappedOrderError(document);
            return error.isEmpty()
                ? QString()
                : QStringLiteral("seed %1, %2: %3").arg(seed).arg(QLatin1String(step), error);
        };
        QString error;
        switch (gesture) {
        case Gesture::SetSelected: {
            // A copy is shuffled, so `boxes` keeps its order. The first four are then selected,
            // and at least one box is always left outside the selection.
            QList<QGraphicsItem *> order = d.boxes;
            std::shuffle(order.begin(), order.end(), d.random);
            for (int i = 0; i < 4 && error.isEmpty(); ++i) {
                order.at(i)->setSelected(true);
                error = check("setSelected");
            }
            d.fixture.scene.clearSelection();
            break;
        }
        case Gesture::CtrlClick: {
            QPointF p;
            QGraphicsItem *first = d.pick(d.boxes);
            // Nothing is selected yet, so only other boxes can cover this one. A first box with no
            // free point fails the test, while later picks are merely skipped.
            QVERIFY(d.clickPoint(first, &p));
            d.click(p);
            error = check("click");
            for (int i = 0; i < 6 && error.isEmpty(); ++i) {
                QGraphicsItem *next = d.pick(d.boxes);
                // Ctrl-click toggles, so hitting a selected box would take it out again. Such
                // picks use up one of the six rounds without adding a member.
                if (next->isSelected() || !d.clickPoint(next, &p))
                    continue;
                d.click(p, Qt::ControlModifier);
                error = check("Ctrl-click on");
            }
            const QList<QGraphicsItem *> members = d.decorator->decoratedItems();
            // Needs two members, so that taking one out leaves a selection that is still wrapped
            // and can be checked.
            if (error.isEmpty() && members.size() > 1 && d.clickPoint(members.at(1), &p)) {
                d.click(p, Qt::ControlModifier);
                error = check("Ctrl-click off");
            }
            d.clickEmpty();
            break;
        }
        case Gesture::ClickEach: {
            QPointF p;
            // A plain click replaces the selection, so hitting another box releases the earlier
            // one and wraps the new one within a single click.
            for (int i = 0; i < 4 && error.isEmpty(); ++i) {
                if (d.clickPoint(d.pick(d.boxes), &p)) {
                    d.click(p);
                    error = check("click on");
                }
            }
            d.clickEmpty();
            break;
        }
        }
        QVERIFY(!d.decorator->decoration());
        const QStringList after = paintOrder(&d.fixture.scene);
        // Skipped when a step already failed, so that the message names the first step that went
        // wrong. Each seed adds at most one entry, which is why the size of `failures` counts
        // documents.
        if (error.isEmpty() && after != document) {
            error = QStringLiteral("seed %1: released as %2, the document was %3")
                        .arg(seed)
                        .arg(after.join(QLatin1Char(' ')), document.join(QLatin1Char(' ')));
        }
        if (!error.isEmpty())
            failures << error;
    }
    QVERIFY2(
        failures.isEmpty(),
        qPrintable(
            QStringLiteral("%1 of %2 documents:\n").arg(failures.size()).arg(int(std::size(seeds)))
            + failures.join(QLatin1Char('\n'))));
}

void tst_SelectionStacking::sceneDiesWithoutIndex_data()
{
    QTest::addColumn<bool>("decorated");
    QTest::newRow("selection decorated") << true;
    QTest::newRow("decoration deleted, selection kept") << false;
}

void tst_SelectionStacking::sceneDiesWithoutIndex()
{
    // Clearing, the scene empties its index before it deletes the items it still lists at its
    // top level; reading the stacking order by area then would ask dying items for their bounds.
    QFETCH(bool, decorated);
    // On the heap because the test deletes it itself, while the decorator on the stack has to live
    // through that.
    auto *scene = new QGraphicsScene;
    scene->setItemIndexMethod(QGraphicsScene::NoIndex);
    SelectionDecorator decorator(scene);
    // The members sit on a page: the page is still listed while its children die.
    QGraphicsRectItem *page = scene->addRect(QRectF(0, 0, 300, 200));
    scene->addRect(QRectF(0, 0, 10, 10));
    QList<QGraphicsItem *> items;
    for (int i = 0; i < 4; ++i) {
        auto *rect = new QGraphicsRectItem(QRectF(0, 0, 40, 30), page);
        rect->setFlags(editableFlags);
        rect->setPos(20 * i, 10 * i);
        items << rect;
    }
    for (QGraphicsItem *item : std::as_const(items))
        item->setSelected(true);
    QCOMPARE(decorator.decoratedItems().size(), items.size());
    // Only the decoration goes. The items stay selected, so the scene then dies with a selection
    // that nothing wraps.
    if (!decorated)
        delete decorator.decoration();
    delete scene;
    // The decorator outlived its scene and must no longer hand out a pointer to it or to the
    // decoration.
    QVERIFY(!decorator.scene());
    QVERIFY(!decorator.decoration());
}

QTEST_MAIN(tst_SelectionStacking)
#include "tst_selectionstacking.moc"
