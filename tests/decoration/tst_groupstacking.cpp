// SPDX-License-Identifier: MIT
#include <gvdecor/decoration/GroupDecoration.h>
#include <gvdecor/tools/ScaleTool.h>

#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QHash>
#include <QtTest>

namespace {

// removeItem() is protected; a host's subclass reaches it.
class ReleasingDecoration : public GroupDecoration
{
public:
    using GroupDecoration::GroupDecoration;
    using GroupDecoration::removeItem;
};

// An object among the siblings: the decoration can tell whether it still lives without a list
// of the scene's items.
class BoxObject : public QGraphicsObject
{
public:
    explicit BoxObject(QGraphicsItem *parent)
        : QGraphicsObject(parent)
    {
    }
    // The same 30 by 20 as the plain rectangles of StackScene, so both kinds of item give the
    // layouts the same geometry.
    QRectF boundingRect() const override { return QRectF(0, 0, 30, 20); }
    void paint(QPainter *, const QStyleOptionGraphicsItem *, QWidget *) override { }
};

// Items that were given no name, such as the decoration and the parent rectangle, yield an empty
// string, which names() uses to leave them out. The item must not be null.
QString nameOf(const QGraphicsItem *item)
{
    return item->data(0).toString();
}

// The named items among `items`, in the given order.
QString names(const QList<QGraphicsItem *> &items)
{
    QStringList result;
    for (const QGraphicsItem *item : items) {
        if (!nameOf(item).isEmpty())
            result << nameOf(item);
    }
    return result.join(QLatin1Char(' '));
}

// A scene of named rectangles or objects, top-level or under one parent item, from a layout
// such as "a B:2 c": upper-case names are wrapped, ":z" sets a z-value, the order is the
// stacking order.
struct StackScene
{
    // The parent goes in first and the decoration second, so the decoration sits below the
    // layout's items of equal z. With a parent, decoration and items reach the scene through it;
    // without one they have to be added to the scene by hand.
    StackScene(const QString &layout, bool underParent, bool objects)
    {
        if (underParent)
            parent = scene.addRect(QRectF(0, 0, 1, 1));
        decoration = new ReleasingDecoration(parent);
        if (!parent)
            scene.addItem(decoration);
        decoration->setTools({&tool});
        int i = 0;
        for (const QString &token : layout.split(QLatin1Char(' '))) {
            const QStringList parts = token.split(QLatin1Char(':'));
            // The cast gives both branches of the conditional a common type; BoxObject and
            // QGraphicsRectItem pointers do not convert to each other.
            QGraphicsItem *item = objects ? static_cast<QGraphicsItem *>(new BoxObject(parent))
                                          : new QGraphicsRectItem(QRectF(0, 0, 30, 20), parent);
            if (!parent)
                scene.addItem(item);
            item->setData(0, parts.first());
            // Items are 10 apart and 30 wide, so neighbours overlap: "a B c" puts them at x 0, 10
            // and 20.
            item->setPos(10 * i++, 0);
            if (parts.size() > 1)
                item->setZValue(parts.at(1).toDouble());
            // The key keeps its case and drops the z part: "C:2" is stored as "C". Upper case is a
            // reading aid only; what gets wrapped comes from the `listed` column.
            byName.insert(parts.first(), item);
        }
    }

    // Keeps the order of the names as given, which lets a row list items out of stacking order.
    // Empty parts are skipped so that an empty string gives an empty list and not one null
    // pointer; an unknown name does give null.
    QList<QGraphicsItem *> listed(const QString &list) const
    {
        QList<QGraphicsItem *> items;
        for (const QString &name : list.split(QLatin1Char(' '), Qt::SkipEmptyParts))
            items << byName.value(name);
        return items;
    }

    // The siblings as Qt stacks them: the parent's children, or the scene's top-level items.
    QString order() const
    {
        // childItems() is sorted by stacking order, with z first and insertion order between equal
        // z-values.
        if (parent)
            return names(parent->childItems());
        QList<QGraphicsItem *> topLevel;
        // The scene lists children too, so items that are wrapped or moved under another item have
        // to be filtered out here.
        for (QGraphicsItem *item : scene.items(Qt::AscendingOrder)) {
            if (!item->parentItem())
                topLevel << item;
        }
        return names(topLevel);
    }

    QGraphicsScene scene;
    // Null in the top-level case; the test also compares it with the parent of the released items.
    QGraphicsRectItem *parent = nullptr;
    ScaleTool tool{{Qt::TopLeftSection}, ScaleTool::IgnoreAspect};
    ReleasingDecoration *decoration;
    QHash<QString, QGraphicsItem *> byName;
};

} // namespace

// Each row builds a StackScene, wraps some items, may delete or move away unwrapped siblings,
// releases the wrapped items by one of three calls, and then compares order, z-values and parents
// with those from before.
class tst_GroupStacking : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void releasesItemsToTheirPlace_data();
    void releasesItemsToTheirPlace();
};

void tst_GroupStacking::releasesItemsToTheirPlace_data()
{
    QTest::addColumn<bool>("underParent");
    QTest::addColumn<QString>("layout");
    QTest::addColumn<QString>("listed");
    QTest::addColumn<QString>("wrappedOrder");
    QTest::addColumn<bool>("objects");
    QTest::addColumn<QString>("deleted");
    QTest::addColumn<QString>("moved");
    QTest::addColumn<QString>("release");
    QTest::addColumn<QString>("after");

    // `moved` comes last with a default so that most rows can leave it out. In the expected orders
    // a lost neighbour sends the released item to the top: for "A b c" with b deleted the result
    // is "c A", not "A c".
    const struct
    {
        const char *name;
        const char *layout;
        const char *listed;
        const char *wrappedOrder;
        const char *deleted;
        const char *release;
        const char *after;
        // Moved to another parent while the others are wrapped.
        const char *moved = "";
    } rows[] = {
        {"wrapped at the start", "A b c", "A", "A", "", "clear", "A b c"},
        {"wrapped in the middle", "a B c", "B", "B", "", "clear", "a B c"},
        {"wrapped at the end", "a b C", "C", "C", "", "clear", "a b C"},
        {"a run in the middle", "a B C D e", "B C D", "B C D", "", "clear", "a B C D e"},
        {"interleaved", "A b C d E f", "A C E", "A C E", "", "clear", "A b C d E f"},
        {"listed out of stacking order", "a C B d E", "E B C", "C B E", "", "clear", "a C B d E"},
        {"different z", "A:1 b:1 C:2 d:2 e:3", "C A", "A C", "", "clear", "A b C d e"},
        {"above a sibling of other z", "A:1 b:2", "A", "A", "", "clear", "A b"},
        {"remembered sibling deleted", "A b c", "A", "A", "b", "clear", "c A"},
        {"next sibling deleted, later one kept", "A B c d", "A B", "A B", "c", "clear", "d A B"},
        {"released by setItems", "A b C d", "A C", "A C", "", "setItems", "A b C d"},
        {"released one by one", "A b C d", "A C", "A C", "", "removeItem", "A b C d"},
        {"everything wrapped", "A B C", "C B A", "A B C", "", "clear", "A B C"},
        {"remembered sibling moved elsewhere", "A b c", "A", "A", "", "clear", "c A", "b"},
        {"both siblings above gone", "A b c", "A", "A", "c", "clear", "A", "b"},
    };
    // The 15 rows run for both item kinds, top level and under a parent: 60 in all.
    for (bool objects : {false, true}) {
        for (bool underParent : {false, true}) {
            for (const auto &r : rows) {
                // The values must follow the order of the addColumn() calls, not that of the
                // struct: `objects` goes in after the wrapped order, and `moved` before `release`.
                QTest::addRow("%s%s%s", r.name, underParent ? ", under a parent" : ", top level",
                              objects ? ", objects" : "")
                    << underParent << QString::fromLatin1(r.layout) << QString::fromLatin1(r.listed)
                    << QString::fromLatin1(r.wrappedOrder) << objects
                    << QString::fromLatin1(r.deleted) << QString::fromLatin1(r.moved)
                    << QString::fromLatin1(r.release) << QString::fromLatin1(r.after);
            }
        }
    }
}

void tst_GroupStacking::releasesItemsToTheirPlace()
{
    QFETCH(bool, underParent);
    QFETCH(QString, layout);
    QFETCH(QString, listed);
    QFETCH(QString, wrappedOrder);
    QFETCH(bool, objects);
    QFETCH(QString, deleted);
    QFETCH(QString, moved);
    QFETCH(QString, release);
    QFETCH(QString, after);

    StackScene s(layout, underParent, objects);
    QString before = layout;
    // Strips the z part, so "A:1 b:2" becomes "A b". The comparison after it also checks the row
    // itself: a layout must be written in real stacking order, with z-values ascending.
    before.remove(QRegularExpression(QStringLiteral(":\\S+")));
    QCOMPARE(s.order(), before);
    // Taken before wrapping, so that a z-value changed by wrapping or releasing shows up at the
    // end.
    QHash<QString, qreal> zValues;
    for (auto it = s.byName.cbegin(); it != s.byName.cend(); ++it)
        zValues.insert(it.key(), it.value()->zValue());

    // Plain pointers that the removeItem() loop uses later, so a row must not delete an item that
    // it also wraps.
    const QList<QGraphicsItem *> wrapped = s.listed(listed);
    s.decoration->setItems(wrapped);
    // While wrapped they keep their order among themselves.
    QCOMPARE(names(s.decoration->items()), wrappedOrder);
    if (!deleted.isEmpty()) {
        // take() also drops the name, which keeps the final loop away from the deleted item.
        delete s.byName.take(deleted);
        zValues.remove(deleted);
    }
    // Under another parent, or at the top level when the others are under one.
    QGraphicsRectItem elsewhere(QRectF(0, 0, 1, 1));
    if (!moved.isEmpty()) {
        QGraphicsItem *item = s.byName.take(moved);
        if (s.parent) {
            item->setParentItem(nullptr);
        } else {
            // `elsewhere` is declared after the scene and so is destroyed before it, together with
            // the item moved under it. It has no name, and order() does not report it.
            s.scene.addItem(&elsewhere);
            item->setParentItem(&elsewhere);
        }
        zValues.remove(moved);
    }

    if (release == QLatin1String("clear")) {
        s.decoration->clear();
    } else if (release == QLatin1String("setItems")) {
        s.decoration->setItems({});
    } else {
        // One at a time in listed order: with "A C", A returns while C is still wrapped.
        for (QGraphicsItem *item : wrapped)
            s.decoration->removeItem(item);
    }

    QVERIFY(s.decoration->items().isEmpty());
    QCOMPARE(s.order(), after);
    for (auto it = s.byName.cbegin(); it != s.byName.cend(); ++it) {
        QCOMPARE(it.value()->zValue(), zValues.value(it.key()));
        // Holds for the unwrapped siblings as well as for the released items.
        QCOMPARE(it.value()->parentItem(), s.parent);
    }
}

QTEST_MAIN(tst_GroupStacking)
#include "tst_groupstacking.moc"
