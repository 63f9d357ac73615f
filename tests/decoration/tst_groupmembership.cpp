// SPDX-License-Identifier: MIT
#include "GroupScene.h"
#include "RecordingTool.h"
#include "TestItems.h"

#include <gvdecor/decoration/GroupDecoration.h>
#include <gvdecor/handles/AbstractHandle.h>
#include <gvdecor/tools/RotationTool.h>
#include <gvdecor/transform/TransformHelpers.h>

#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QGraphicsTransform>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QVector3D>

#include <cmath>

namespace {

// These have to match the warnings word for word: QTest::ignoreMessage() drops only a matching
// message, and the test fails when an announced message is never printed.
const char *const nullWarning = "QGraphicsItemGroup::addToGroup: cannot add null item";
const char *const selfWarning = "QGraphicsItemGroup::addToGroup: cannot add a group to itself";
const char *const ancestorWarning =
    "QGraphicsItemGroup::addToGroup: cannot add an ancestor of the group";
const char *const transformWarning = "QGraphicsItemGroup::addToGroup: could not find a valid "
                                     "transformation from item to group coordinates";

// Separate bits, so that one int column can carry any combination: Rotation | Origin is 2 + 8 =
// 10.
enum Property {
    Shear = 1,
    Rotation = 2,
    Scale = 4,
    Origin = 8,
    Transformations = 16,
};

// Builds the row label from the set bits in a fixed order, so 10 becomes "rotation+transform
// origin". Zero has no bit to join and gets a text of its own.
QString propertyName(int properties)
{
    if (properties == 0)
        return QStringLiteral("position only");
    QStringList parts;
    if (properties & Shear)
        parts << QStringLiteral("sheared transform");
    if (properties & Rotation)
        parts << QStringLiteral("rotation");
    if (properties & Scale)
        parts << QStringLiteral("scale");
    if (properties & Origin)
        parts << QStringLiteral("transform origin");
    if (properties & Transformations)
        parts << QStringLiteral("graphics transformations");
    return parts.join(QLatin1Char('+'));
}

// Gives the i-th item of a configuration its position and the chosen transform properties.
void applyProperties(QGraphicsItem *item, int properties, int i)
{
    item->setPos(30 + 70 * i, -20 + 25 * i);
    // The index goes into the shear, so the items of one row differ. The determinant is 1.1 - 0.3
    // * (0.2 + 0.1 * i), that is 1.04, 1.01 and 0.98 for three items, so the matrix can be
    // inverted.
    if (properties & Shear)
        item->setTransform(QTransform(1, 0.3, 0.2 + 0.1 * i, 1.1, 5, -7));
    if (properties & Rotation)
        item->setRotation(30 + 20 * i);
    // Gives 1.5, 1.3 and 1.1 for three items. The factor must not reach zero, because a collapsed
    // item is refused.
    if (properties & Scale)
        item->setScale(1.5 - 0.2 * i);
    // The origin point affects only rotation() and scale(), so on its own this bit would not
    // change where an item shows.
    if (properties & Origin)
        item->setTransformOriginPoint(20 + 5 * i, 10);
    if (properties & Transformations) {
        auto *rotation = new QGraphicsRotation;
        rotation->setAngle(25 + 10 * i);
        rotation->setOrigin(QVector3D(10, 5, 0));
        auto *scale = new QGraphicsScale;
        scale->setXScale(1.2);
        scale->setYScale(0.8);
        scale->setOrigin(QVector3D(3, 4, 0));
        // The item deletes its graphics transformations when it is destroyed, so neither object
        // needs a parent.
        item->setTransformations({rotation, scale});
    }
}

// Collapses the item by one of its own properties: a zero scale, or a graphics transformation
// that squeezes it to zero width.
void collapse(QGraphicsItem *item, bool byScale)
{
    // Either branch leaves the item with a matrix of determinant zero, which has no inverse, while
    // transform() itself is not touched.
    if (byScale) {
        item->setScale(0);
        return;
    }
    auto *scale = new QGraphicsScale;
    scale->setXScale(0);
    item->setTransformations({scale});
}

// Shared by the _data slots of two tests. Both fetch the column by the name "byScale", so a rename
// has to be made there too.
void addCollapseRows()
{
    QTest::addColumn<bool>("byScale");
    QTest::newRow("zero scale") << true;
    QTest::newRow("graphics scale to zero width") << false;
}

// The way the single item gets its 30 degrees. The values travel through an int column and are
// compared as int again in the test.
enum TurnedBy { ByTransform, ByRotation, ByRotationAboutCentre, ByGraphicsRotation };

// Opens the single-item operations that subclasses get.
class OpenDecoration : public GroupDecoration
{
public:
    using GroupDecoration::addItem;
    using GroupDecoration::removeItem;
};

// A decoration at the top level of a scene, away from the origin.
struct SceneFixture : GroupScene
{
    // With the decoration at (10, 5), an item at scene position (0, 0) lies at (-10, -5) in the
    // decoration as long as that is not turned. Several expected rectangles below rest on this
    // offset.
    SceneFixture()
        : GroupScene(QPointF(10, 5))
    {
    }
};

} // namespace

// Qt Test runs a slot once per row of the slot with the same name plus _data, and once if there is
// none. Each test builds its own scene, so no state passes from one to the next.
class tst_GroupMembership : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void keepsSceneTransformsThroughSetItemsAndClear_data();
    void keepsSceneTransformsThroughSetItemsAndClear();
    void turnsWithSingleRotatedItem_data();
    void turnsWithSingleRotatedItem();
    void staysUprightForSeveralItems();
    void takesZValueOfLastEntry();
    void listsItemsInStackingOrderWithoutHandles();
    void measuresFrameWithoutChildrenOfItems();
    void boundsCoverHandlesButShapeOnlyTheFrame();
    void emptyListReleasesLikeClear_data();
    void emptyListReleasesLikeClear();
    void countsHostChildrenAsWrapped();
    void deletedItemLeavesAtOnce();
    void destructionTakesWrappedItemsSafely();
    void adoptsAndReleasesSingleItems();
    void skipsEntriesThatCannotBeAdopted_data();
    void skipsEntriesThatCannotBeAdopted();
    void refusesPropertiesThatCannotBeUndone_data();
    void refusesPropertiesThatCannotBeUndone();
    void releasesCollapsedItemWithFiniteTransform_data();
    void releasesCollapsedItemWithFiniteTransform();
    void refusesItsOwnHandles();
};

void tst_GroupMembership::keepsSceneTransformsThroughSetItemsAndClear_data()
{
    QTest::addColumn<int>("properties");
    QTest::addColumn<bool>("nested");
    QTest::addColumn<bool>("underParent");
    QTest::addColumn<int>("count");

    // Nine sets times two places for the items, two for the decoration and two counts make 72
    // rows. Both counts matter: a single item can turn the decoration, while several leave it
    // upright.
    const int propertySets[] = {0,
                                Shear,
                                Rotation,
                                Scale,
                                Rotation | Origin,
                                Scale | Origin,
                                Transformations,
                                Shear | Rotation | Scale,
                                Shear | Rotation | Scale | Origin | Transformations};
    for (int properties : propertySets) {
        for (bool nested : {false, true}) {
            for (bool underParent : {false, true}) {
                for (int count : {1, 3}) {
                    const QString name = QStringLiteral("%1, %2, %3, %4 item(s)")
                                             .arg(propertyName(properties))
                                             .arg(nested ? "nested" : "top level")
                                             .arg(underParent ? "decoration under parent"
                                                              : "decoration at top level")
                                             .arg(count);
                    QTest::newRow(qPrintable(name)) << properties << nested << underParent << count;
                }
            }
        }
    }
}

// Records where each item shows in the scene, then expects the same scene transform after adoption
// and again after release, although the item's parent changes both times.
void tst_GroupMembership::keepsSceneTransformsThroughSetItemsAndClear()
{
    QFETCH(int, properties);
    QFETCH(bool, nested);
    QFETCH(bool, underParent);
    QFETCH(int, count);

    QGraphicsScene scene;
    QGraphicsRectItem *decorationParent = nullptr;
    // This parent is turned and scaled unevenly, so an item that moves between it and the scene
    // needs its whole matrix adjusted, not just its position.
    if (underParent) {
        decorationParent = new QGraphicsRectItem(0, 0, 10, 10);
        scene.addItem(decorationParent);
        decorationParent->setPos(-40, 30);
        decorationParent->setTransform(QTransform().rotate(15).scale(1.3, 0.8));
        decorationParent->setRotation(-7);
    }
    auto *decoration = new GroupDecoration(decorationParent);
    if (!decorationParent)
        scene.addItem(decoration);
    decoration->setPos(12, -8);

    QGraphicsRectItem *itemParent = nullptr;
    // The items start under a sheared and scaled parent of their own. They do not return to it:
    // clear() hands them to the decoration's parent.
    if (nested) {
        itemParent = new QGraphicsRectItem(0, 0, 20, 20);
        scene.addItem(itemParent);
        itemParent->setPos(50, 60);
        itemParent->setTransform(QTransform(0.9, 0.1, -0.2, 1.2, 3, 4));
        itemParent->setScale(1.1);
    }

    QList<QGraphicsItem *> items;
    QList<QTransform> before;
    for (int i = 0; i < count; ++i) {
        auto *item = new SizedObject(QSizeF(60 + 10 * i, 40), itemParent);
        if (!itemParent)
            scene.addItem(item);
        applyProperties(item, properties, i);
        items << item;
        // Has to be read after applyProperties() and before the first setItems(), since this is
        // the reference for both rounds.
        before << item->sceneTransform();
    }

    // Every item under `parent`, where it showed at the start.
    const auto verifyAllUnder = [&](QGraphicsItem *parent, const char *stage) {
        // A failing check in here returns from the lambda only, so each caller has to ask
        // QTest::currentTestFailed() and leave the test itself.
        for (int i = 0; i < count; ++i) {
            QCOMPARE(items[i]->parentItem(), parent);
            QVERIFY2(
                fuzzyEqual(items[i]->sceneTransform(), before[i]),
                qPrintable(QStringLiteral("%1 item %2: %3, expected %4")
                               .arg(QLatin1String(stage))
                               .arg(i)
                               .arg(describe(items[i]->sceneTransform()), describe(before[i]))));
        }
    };
    // Twice: the second round adopts items whose transforms the first release rewrote.
    for (int round = 0; round < 2; ++round) {
        decoration->setItems(items);
        verifyAllUnder(decoration, "adopted");
        if (QTest::currentTestFailed())
            return;
        decoration->clear();
        // decorationParent is null in the rows with the decoration at top level, and the items are
        // then expected at top level as well.
        verifyAllUnder(decorationParent, "released");
        if (QTest::currentTestFailed())
            return;
        // A single rotated item turns the decoration during setItems(), so clear() has to undo
        // that turn. Otherwise the next round would start from a rotated decoration.
        QVERIFY(decoration->transform().isIdentity());
    }
}

void tst_GroupMembership::turnsWithSingleRotatedItem_data()
{
    QTest::addColumn<int>("how");
    QTest::newRow("rotated 30 by transform") << int(ByTransform);
    QTest::newRow("rotated 30 by rotation()") << int(ByRotation);
    QTest::newRow("rotated 30 by rotation() about its centre") << int(ByRotationAboutCentre);
    QTest::newRow("rotated 30 by a graphics rotation") << int(ByGraphicsRotation);
}

// A decoration with one item takes over that item's rotation, so that its frame lies along the
// item's edges. The four rows reach the same 30 degrees through different item properties.
void tst_GroupMembership::turnsWithSingleRotatedItem()
{
    QFETCH(int, how);
    SceneFixture f;
    SizedObject *item = f.addObject(QPointF(40, 20));
    switch (how) {
    case ByTransform:
        item->setTransform(QTransform().rotate(30));
        break;
    case ByRotation:
        item->setRotation(30);
        break;
    case ByRotationAboutCentre:
        // (50, 25) is the centre of the 100 x 50 item. Turning about it moves the item's own (0,
        // 0) from scene (40, 20) to about (59.2, -1.65).
        item->setTransformOriginPoint(50, 25);
        item->setRotation(30);
        break;
    default: {
        auto *rotation = new QGraphicsRotation;
        rotation->setAngle(30);
        item->setTransformations({rotation});
        break;
    }
    }
    // Taken after the switch, because a rotation about the centre moves this point, and kept in
    // scene coordinates, because setItems() turns the decoration.
    const QPointF origin = item->mapToScene(QPointF(0, 0));

    f.decoration->setItems({item});

    // Graphics transformations go through QMatrix4x4, which holds floats.
    const qreal eps = how == ByGraphicsRotation ? 1e-6 : 1e-9;
    QVERIFY2(fuzzyEqual(f.decoration->transform(), QTransform().rotate(30), eps),
             qPrintable(describe(f.decoration->transform())));
    // The angle is in degrees, and the identity check above would not show whether the helper
    // reads it back from the matrix correctly.
    QVERIFY(qAbs(Tessel::ExtractRotation(f.decoration->transform()) - 30) < eps);
    // Relative to the decoration the item is only moved, no longer turned.
    const QTransform relative = item->itemTransform(f.decoration);
    QVERIFY2(fuzzyEqual(relative, QTransform::fromTranslate(relative.dx(), relative.dy()), eps),
             qPrintable(describe(relative)));
    // Seen from the turned decoration the item is upright, so its frame is the plain 100 x 50
    // rectangle at the mapped origin. The mapping has to happen after setItems(), once the
    // decoration has its rotation.
    const QRectF expected(f.decoration->mapFromScene(origin), QSizeF(100, 50));
    QVERIFY2(fuzzyEqual(f.decoration->itemsRect(), expected, 1e-4),
             qPrintable(QStringLiteral("%1,%2 %3x%4")
                            .arg(f.decoration->itemsRect().x())
                            .arg(f.decoration->itemsRect().y())
                            .arg(f.decoration->itemsRect().width())
                            .arg(f.decoration->itemsRect().height())));
    // Its own properties stay as the host set them.
    QCOMPARE(item->rotation(), how == ByRotation || how == ByRotationAboutCentre ? 30.0 : 0.0);
    // The graphics rotation is still in place although the item no longer turns relative to the
    // decoration, so the counter-rotation must sit in the item's transform().
    QCOMPARE(item->transformations().size(), how == ByGraphicsRotation ? 1 : 0);
}

// With two items there is no single angle to follow, so the decoration keeps the identity
// transform and its frame is the upright rectangle around both.
void tst_GroupMembership::staysUprightForSeveralItems()
{
    SceneFixture f;
    SizedObject *turned = f.addObject(QPointF(0, 0));
    turned->setRotation(30);
    SizedObject *sheared = f.addObject(QPointF(200, 100), QSizeF(40, 60));
    sheared->setTransform(QTransform(1, 0, 0.5, 1, 0, 0));
    // Scene coordinates become decoration coordinates by subtracting pos() alone. That holds only
    // because the decoration is at top level and stays unturned.
    const QRectF expected = turned->sceneBoundingRect()
                                .united(sheared->sceneBoundingRect())
                                .translated(-f.decoration->pos());

    f.decoration->setItems({turned, sheared});

    QVERIFY(f.decoration->transform().isIdentity());
    QVERIFY(fuzzyEqual(f.decoration->itemsRect(), expected));
}

void tst_GroupMembership::takesZValueOfLastEntry()
{
    SceneFixture f;
    // A start value that none of the items has, so the later 5 can only come from the list.
    f.decoration->setZValue(-2);
    QList<QGraphicsItem *> items;
    // The last entry, 5, is neither the highest nor the lowest value, which tells "last entry"
    // apart from a maximum or a minimum.
    for (qreal z : {3.0, 7.0, 5.0}) {
        SizedObject *item = f.addObject(QPointF(20 * z, 0));
        item->setZValue(z);
        items << item;
    }
    f.decoration->setItems(items);
    QCOMPARE(f.decoration->zValue(), 5.0);
    // The decoration takes a z-value from the list but must not write one back: the items keep 3,
    // 7 and 5.
    for (QGraphicsItem *item : items)
        QCOMPARE(item->zValue(), item == items[0] ? 3.0 : item == items[1] ? 7.0 : 5.0);
}

void tst_GroupMembership::listsItemsInStackingOrderWithoutHandles()
{
    SceneFixture f;
    RecordingTool tool(2);
    // The tool is set before any item is wrapped, so its handles are children of the decoration
    // when items() is asked, and items() has to leave them out.
    f.decoration->setTools({&tool});
    SizedObject *a = f.addObject(QPointF(0, 0));
    SizedObject *b = f.addObject(QPointF(10, 0));
    SizedObject *c = f.addObject(QPointF(20, 0));
    SizedObject *d = f.addObject(QPointF(30, 0));
    a->setZValue(3);
    b->setZValue(7);
    c->setZValue(5);
    d->setZValue(5);

    QVERIFY(f.decoration->items().isEmpty());
    QCOMPARE(f.decoration->itemsRect(), QRectF());

    // The order passed in is not the order returned. items() sorts by z-value, 3, 5, 5, 7, and c
    // stays ahead of d at equal z because it was added first.
    f.decoration->setItems({b, c, a, d});

    const QList<QGraphicsItem *> expected = {a, c, d, b};
    QCOMPARE(f.decoration->items(), expected);
    // Four wrapped items and the tool's two handles.
    QCOMPARE(f.decoration->childItems().size(), 6);
    for (AbstractHandle *handle : tool.handleList())
        QVERIFY(!f.decoration->items().contains(handle));
}

void tst_GroupMembership::measuresFrameWithoutChildrenOfItems()
{
    SceneFixture f;
    SizedObject *item = f.addObject(QPointF(0, 0));
    auto *farChild = new SizedObject(QSizeF(10, 10), item);
    // At scene (500, 500) the child lies at (490, 495) in the decoration, far outside the item's
    // own 100 x 50 rectangle.
    farChild->setPos(500, 500);
    f.decoration->setItems({item});
    QVERIFY(fuzzyEqual(f.decoration->itemsRect(), QRectF(-10, -5, 100, 50)));
    // The decoration's bounds do take in every descendant.
    QVERIFY(f.decoration->boundingRect().contains(QRectF(490, 495, 10, 10)));
}

void tst_GroupMembership::boundsCoverHandlesButShapeOnlyTheFrame()
{
    SceneFixture f;
    // With neither items nor handles the bounds are the null rectangle.
    QCOMPARE(f.decoration->boundingRect(), QRectF());
    SizedObject *a = f.addObject(QPointF(0, 0));
    SizedObject *b = f.addObject(QPointF(150, 80));
    RecordingTool tool(2);
    f.decoration->setTools({&tool});
    f.decoration->setItems({a, b});

    const QRectF frame = f.decoration->itemsRect();
    // The items span scene (0, 0) to (150 + 100, 80 + 50) = (250, 130), and the decoration's
    // position (10, 5) is subtracted from the corner.
    QVERIFY(fuzzyEqual(frame, QRectF(-10, -5, 250, 130)));
    // The tool parks its handles, (-10, -10, 20, 20) each, on two corners.
    QVERIFY(fuzzyEqual(f.decoration->boundingRect(), frame.adjusted(-10, -10, 10, 10)));
    const QPainterPath shape = f.decoration->shape();
    QVERIFY(fuzzyEqual(shape.boundingRect(), frame));
    // Five units outside the corner at (-10, -5) is (-15, -10). The bounds start at (-20, -15) and
    // contain it, the shape starts at the frame and does not, so a hit test there does not reach
    // the decoration itself.
    const QPointF outskirts = frame.topLeft() - QPointF(5, 5);
    QVERIFY(f.decoration->boundingRect().contains(outskirts));
    QVERIFY(!shape.contains(outskirts));
    QVERIFY(shape.contains(frame.center()));
}

void tst_GroupMembership::emptyListReleasesLikeClear_data()
{
    QTest::addColumn<bool>("byClear");
    QTest::newRow("setItems with an empty list") << false;
    QTest::newRow("clear") << true;
}

// Both ways of emptying the decoration must leave the same state: the item back at its place in
// the scene, no rotation, null bounds and one geometryChanged.
void tst_GroupMembership::emptyListReleasesLikeClear()
{
    QFETCH(bool, byClear);
    SceneFixture f;
    SizedObject *item = f.addObject(QPointF(30, 40));
    item->setRotation(30);
    item->setZValue(6);
    const QTransform before = item->sceneTransform();
    f.decoration->setItems({item});
    QCOMPARE(f.decoration->zValue(), 6.0);
    QVERIFY(!f.decoration->transform().isIdentity());
    // Created after the adoption, so the cycle of the first setItems() is not counted.
    QSignalSpy cycles(f.decoration, &GroupDecoration::geometryChanged);

    if (byClear)
        f.decoration->clear();
    else
        f.decoration->setItems({});

    // setItems() shares one cycle with the clear() it starts with.
    const int cyclesRun = 1;
    QCOMPARE(cycles.count(), cyclesRun);
    QVERIFY(f.decoration->items().isEmpty());
    QCOMPARE(item->parentItem(), nullptr);
    QVERIFY(fuzzyEqual(item->sceneTransform(), before));
    QVERIFY(f.decoration->transform().isIdentity());
    // Emptying resets the transform but neither the z-value taken from the item nor the position,
    // so 6 stays and is not set back.
    QCOMPARE(f.decoration->zValue(), 6.0);
    QCOMPARE(f.decoration->pos(), QPointF(10, 5));
    QCOMPARE(f.decoration->boundingRect(), QRectF());
    // Released means disconnected.
    item->setX(0);
    QCOMPARE(cycles.count(), cyclesRun);
}

// An item that the host parents to the decoration directly is listed, measured and released like a
// wrapped one, but setItems() never saw it and so nothing listens to its changes.
void tst_GroupMembership::countsHostChildrenAsWrapped()
{
    SceneFixture f;
    auto *child = new SizedObject(QSizeF(30, 20), f.decoration);
    child->setPos(5, 7);
    child->setRotation(10);
    const QTransform before = child->sceneTransform();
    QCOMPARE(f.decoration->items(), QList<QGraphicsItem *>({child}));
    QVERIFY(fuzzyEqual(f.decoration->itemsRect(), child->mapRectToParent(child->boundingRect())));

    QSignalSpy cycles(f.decoration, &GroupDecoration::geometryChanged);
    child->setX(6);
    QCOMPARE(cycles.count(), 0);

    // The child was moved since `before` was read, so this is the place that clear() has to
    // preserve.
    const QTransform moved = child->sceneTransform();
    f.decoration->clear();
    QCOMPARE(child->parentItem(), nullptr);
    QVERIFY(fuzzyEqual(child->sceneTransform(), moved));
    // Confirms that the move did change the scene transform; without that, the check above could
    // not tell the new place from the old one.
    QVERIFY(!fuzzyEqual(moved, before));
}

void tst_GroupMembership::deletedItemLeavesAtOnce()
{
    SceneFixture f;
    SizedObject *a = f.addObject(QPointF(0, 0));
    SizedObject *b = f.addObject(QPointF(200, 0));
    f.decoration->setItems({a, b});
    QSignalSpy cycles(f.decoration, &GroupDecoration::geometryChanged);
    // Deleting a wrapped item takes it out of items() immediately but runs no cycle by itself. The
    // frame's listeners hear of it with the next change.
    delete a;
    QCOMPARE(f.decoration->items(), QList<QGraphicsItem *>({b}));
    QCOMPARE(cycles.count(), 0);
    // The remaining item is still connected, and exactly once: one move gives one cycle.
    b->setX(b->x() + 5);
    QCOMPARE(cycles.count(), 1);
}

void tst_GroupMembership::destructionTakesWrappedItemsSafely()
{
    SceneFixture f;
    auto *noisy = new NoisyObject;
    f.scene.addItem(noisy);
    SizedObject *plain = f.addObject(QPointF(100, 0));
    // A decoration can itself be wrapped. Here the outer one holds the nested one, which holds
    // inner, so the deletion has to run through two levels.
    auto *nested = new GroupDecoration;
    f.scene.addItem(nested);
    auto *inner = new NoisyObject;
    f.scene.addItem(inner);
    nested->setItems({inner});
    f.decoration->setItems({noisy, plain, nested});
    // The pointers turn null when the objects die, which shows that the decoration's destructor
    // took its children along instead of releasing them.
    QPointer<QGraphicsObject> guards[] = {noisy, plain, nested, inner};

    // The dying children still signal; none of it may reach the half-destroyed decoration.
    QSignalSpy cycles(f.decoration, &GroupDecoration::geometryChanged);
    delete f.decoration;
    QCOMPARE(cycles.count(), 0);
    for (const QPointer<QGraphicsObject> &guard : guards)
        QVERIFY(guard.isNull());
    QVERIFY(f.scene.items().isEmpty());
}

// Exercises addItem() and removeItem() without the cycle that setItems() and clear() run around
// them. They reparent an item and keep its scene transform, and do nothing more.
void tst_GroupMembership::adoptsAndReleasesSingleItems()
{
    QGraphicsScene scene;
    auto *parent = new QGraphicsRectItem(0, 0, 10, 10);
    scene.addItem(parent);
    parent->setRotation(25);
    auto *decoration = new OpenDecoration;
    // OpenDecoration does not inherit the base constructors, so the parent is set afterwards and
    // not passed to new.
    decoration->setParentItem(parent);
    decoration->setPos(15, 5);
    // Runs a cycle first, so that `bounds` is an up-to-date value to compare with after the
    // adoption.
    decoration->updateDecoration();
    const QRectF bounds = decoration->boundingRect();
    QSignalSpy cycles(decoration, &GroupDecoration::geometryChanged);

    // Each ignoreMessage() covers one message and has to be registered before the call that prints
    // it.
    QTest::ignoreMessage(QtWarningMsg, nullWarning);
    decoration->addItem(nullptr);
    QTest::ignoreMessage(QtWarningMsg, selfWarning);
    decoration->addItem(decoration);
    QTest::ignoreMessage(QtWarningMsg, ancestorWarning);
    decoration->addItem(parent);
    QTest::ignoreMessage(QtWarningMsg,
                         "QGraphicsItemGroup::removeFromGroup: cannot remove null item");
    decoration->removeItem(nullptr);
    // The refused calls must not have changed the hierarchy. Adopting the parent would have made a
    // cycle of parents.
    QCOMPARE(parent->parentItem(), nullptr);
    QCOMPARE(decoration->parentItem(), parent);

    // Adopting alone connects nothing and leaves the bounds to the next cycle.
    auto *item = new SizedObject;
    scene.addItem(item);
    item->setPos(70, 20);
    item->setScale(1.5);
    const QTransform before = item->sceneTransform();
    decoration->addItem(item);
    QCOMPARE(item->parentItem(), decoration);
    QVERIFY(fuzzyEqual(item->sceneTransform(), before));
    // scale() keeps the value set on the item; what the new parent requires goes into the
    // transform.
    QCOMPARE(item->scale(), 1.5);
    item->setX(item->x() + 1);
    QCOMPARE(cycles.count(), 0);
    // The bounds are stored rather than measured on request: the new child lies under the
    // decoration, yet the old rectangle is still returned.
    QCOMPARE(decoration->boundingRect(), bounds);

    // Releasing takes any item, wrapped or not, to the decoration's parent.
    auto *elsewhere = new QGraphicsRectItem(0, 0, 10, 10);
    scene.addItem(elsewhere);
    elsewhere->setPos(-30, 40);
    auto *stranger = new SizedObject(QSizeF(20, 20), elsewhere);
    stranger->setRotation(-10);
    const QTransform strangerBefore = stranger->sceneTransform();
    decoration->removeItem(stranger);
    // The stranger ends up under the decoration's parent, neither left under `elsewhere` nor put
    // at the top level.
    QCOMPARE(stranger->parentItem(), parent);
    QVERIFY(fuzzyEqual(stranger->sceneTransform(), strangerBefore));
    QCOMPARE(stranger->rotation(), -10.0);
    QCOMPARE(cycles.count(), 0);
}

// Each entry is paired with the warning it must cause. Parent and grandparent share one text,
// because any ancestor is refused for the same reason.
void tst_GroupMembership::skipsEntriesThatCannotBeAdopted_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("warning");
    QTest::newRow("null") << "null" << nullWarning;
    QTest::newRow("the decoration itself") << "self" << selfWarning;
    QTest::newRow("parent of the decoration") << "parent" << ancestorWarning;
    QTest::newRow("grandparent of the decoration") << "grandparent" << ancestorWarning;
}

// Passes an entry that must be refused, first alone and then next to an item that can be adopted,
// and checks that it affects neither the decoration nor itself.
void tst_GroupMembership::skipsEntriesThatCannotBeAdopted()
{
    QFETCH(QString, entry);
    QFETCH(QString, warning);

    QGraphicsScene scene;
    auto *grandparent = new SizedObject;
    scene.addItem(grandparent);
    grandparent->setRotation(20);
    grandparent->setZValue(9);
    auto *parent = new SizedObject(QSizeF(100, 50), grandparent);
    parent->setPos(30, 10);
    parent->setRotation(10);
    parent->setZValue(8);
    auto *decoration = new GroupDecoration(parent);
    decoration->setZValue(4);
    SizedObject *other = new SizedObject;
    scene.addItem(other);
    other->setPos(200, 50);
    other->setRotation(45);
    other->setZValue(2);

    // Stays null in the "null" row, which is why the checks on the entry's own state are guarded
    // by if (item).
    QGraphicsObject *item = nullptr;
    if (entry == QLatin1String("self"))
        item = decoration;
    else if (entry == QLatin1String("parent"))
        item = parent;
    else if (entry == QLatin1String("grandparent"))
        item = grandparent;
    QGraphicsItem *itemParent = item ? item->parentItem() : nullptr;
    const QPointF itemPos = item ? item->pos() : QPointF();
    const QTransform itemScene = item ? item->sceneTransform() : QTransform();
    QSignalSpy cycles(decoration, &GroupDecoration::geometryChanged);

    QTest::ignoreMessage(QtWarningMsg, qPrintable(warning));
    decoration->setItems({item});

    QCOMPARE(cycles.count(), 1); // clear() and the adoption share one
    QVERIFY(decoration->items().isEmpty());
    QVERIFY(decoration->transform().isIdentity());
    // The refused ancestors have z-values 9 and 8, so a 4 here shows that the entry's value was
    // not taken over.
    QCOMPARE(decoration->zValue(), 4.0);
    if (item) {
        QCOMPARE(item->parentItem(), itemParent);
        QCOMPARE(item->pos(), itemPos);
        QVERIFY(fuzzyEqual(item->sceneTransform(), itemScene));
        // No connection either.
        item->setX(item->x() + 3);
        item->setZValue(1);
        QCOMPARE(cycles.count(), 1);
    }

    // Listed with an adoptable item, the entry is as good as absent: the other item alone
    // turns the decoration and gives it its z-value, whichever end the entry is on.
    const double angle = Tessel::ExtractRotation(other->itemTransform(decoration));
    QVERIFY(qAbs(angle - 15) < 1e-9);
    const QList<QList<QGraphicsItem *>> lists = {{item, other}, {other, item}};
    for (const QList<QGraphicsItem *> &list : lists) {
        QTest::ignoreMessage(QtWarningMsg, qPrintable(warning));
        // The second pass starts with `other` already wrapped. It is released and adopted again,
        // and the angle is still 15 because its scene transform is kept.
        decoration->setItems(list);
        QCOMPARE(decoration->items(), QList<QGraphicsItem *>({other}));
        QVERIFY2(fuzzyEqual(decoration->transform(), QTransform().rotate(angle)),
                 qPrintable(describe(decoration->transform())));
        QCOMPARE(decoration->zValue(), 2.0);
    }
    if (item) {
        // The connections of the last setItems() are in place here, for `other` but not for the
        // refused entry.
        const int before = cycles.count();
        item->setX(item->x() + 3);
        QCOMPARE(cycles.count(), before);
    }
}

void tst_GroupMembership::refusesPropertiesThatCannotBeUndone_data()
{
    addCollapseRows();
}

// An item whose own properties cannot be inverted stays where it is, with parent, position and
// transform unchanged and one warning per attempt.
void tst_GroupMembership::refusesPropertiesThatCannotBeUndone()
{
    QFETCH(bool, byScale);
    SceneFixture f;
    SizedObject *item = f.addObject(QPointF(30, 40));
    item->setZValue(3);
    collapse(item, byScale);
    // Read after the collapse, so the comparison shows that the refused adoption did not write a
    // transform.
    const QTransform transform = item->transform();

    for (int round = 0; round < 2; ++round) {
        QTest::ignoreMessage(QtWarningMsg, transformWarning);
        f.decoration->setItems({item});
        QCOMPARE(item->parentItem(), nullptr);
        QCOMPARE(item->pos(), QPointF(30, 40));
        QCOMPARE(item->transform(), transform);
        QVERIFY(f.decoration->items().isEmpty());
    }
    // As any entry refused for its transform, it stays listened to and gives the z-value;
    // the second setItems left one connection, and clear() removes it.
    QCOMPARE(f.decoration->zValue(), 3.0);
    // Created after both rounds, so it counts only what the remaining connection causes.
    QSignalSpy cycles(f.decoration, &GroupDecoration::geometryChanged);
    item->setX(31);
    // A second connection left over from the first round would make this 2.
    QCOMPARE(cycles.count(), 1);
    f.decoration->clear();
    // clear() runs one cycle of its own even though no item was adopted, so the count goes from 1
    // to 2 and then has to stay there.
    QCOMPARE(cycles.count(), 2);
    item->setX(32);
    QCOMPARE(cycles.count(), 2);
}

void tst_GroupMembership::releasesCollapsedItemWithFiniteTransform_data()
{
    addCollapseRows();
}

// The item is adopted while its matrix can still be inverted and collapses only afterwards.
// clear() therefore cannot refuse it and has to release it without the inverse.
void tst_GroupMembership::releasesCollapsedItemWithFiniteTransform()
{
    QFETCH(bool, byScale);
    SceneFixture f;
    SizedObject *item = f.addObject(QPointF(30, 40));
    item->setTransformOriginPoint(20, 10);
    item->setRotation(30);
    SizedObject *other = f.addObject(QPointF(200, 0));
    f.decoration->setItems({item, other});
    collapse(item, byScale);
    // Read while the item is still wrapped, as the reference for its place after the release.
    const QPointF collapsed = item->mapToScene(QPointF(7, 3));

    f.decoration->clear();

    QCOMPARE(item->parentItem(), nullptr);
    // Dividing by the zero determinant would put infinities or NaN into the matrix, and they would
    // stay with the item after its release.
    QVERIFY2(isFinite(item->transform()), qPrintable(describe(item->transform())));
    QVERIFY2(isFinite(item->sceneTransform()), qPrintable(describe(item->sceneTransform())));
    if (byScale) {
        // Every point of a zero-scaled item sits on one spot, and it stays there.
        QVERIFY(qAbs(item->mapToScene(QPointF(7, 3)).x() - collapsed.x()) < 1e-9);
        // Uses another point than the one recorded, since under a zero scale both map to the same
        // spot. With only the width squeezed, points still differ along the height, so that row
        // skips this check.
        QVERIFY(qAbs(item->mapToScene(QPointF(-50, 90)).y() - collapsed.y()) < 1e-9);
    }
}

void tst_GroupMembership::refusesItsOwnHandles()
{
    // Listed and connected, each placement of the handle ran the cycle once more.
    GroupScene s;
    RotationTool rotation;
    s.decoration->setTools({&rotation});
    SizedObject *item = s.addObject(QPointF(10, 10));
    // The handle belongs to the tool and is found among the decoration's children by name. It is
    // already a child, so the check for ancestors would not catch it.
    QGraphicsObject *handle = childNamed(s.decoration, QStringLiteral("rotation_handle"));
    QVERIFY(handle);
    QSignalSpy cycles(s.decoration, &GroupDecoration::geometryChanged);

    QTest::ignoreMessage(QtWarningMsg,
                         "QGraphicsItemGroup::addToGroup: cannot add one of the group's own "
                         "handles");
    // The handle comes first in the list, so the item after it shows that a refused entry does not
    // end the loop over the others.
    s.decoration->setItems({handle, item});
    QCOMPARE(s.decoration->items(), QList<QGraphicsItem *>{item});
    QCOMPARE(cycles.count(), 1);
    item->setPos(30, 10);
    // The one move gives one cycle. The handle follows the frame during it, and that placement
    // must not start another.
    QCOMPARE(cycles.count(), 2);
    // Refusing the handle as an entry must not detach it from the decoration either.
    QCOMPARE(handle->parentItem(), s.decoration);
}

// The class with Q_OBJECT is defined in a .cpp file, so its moc file is included below, after the
// class is complete.
QTEST_MAIN(tst_GroupMembership)
#include "tst_groupmembership.moc"
