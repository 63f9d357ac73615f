// SPDX-License-Identifier: MIT
#include "FrameSections.h"
#include "GroupScene.h"
#include "RecordingTool.h"
#include "TestItems.h"

#include <gvdecor/decoration/GroupDecoration.h>
#include <gvdecor/tools/RotationTool.h>
#include <gvdecor/tools/ScaleTool.h>

#include <QGraphicsDropShadowEffect>
#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QGraphicsTransform>
#include <QTest>

#include <cstring>
#include <random>

namespace {

// Equal to the last bit, sign of zero included: QRectF's own comparison is fuzzy.
bool sameBits(const QRectF &a, const QRectF &b)
{
    // The four numbers are copied into arrays so that memcmp() sees raw bytes: 0.0 and -0.0, which
    // compare equal with ==, differ here, and so do two doubles that are one rounding step apart.
    const qreal ea[] = {a.x(), a.y(), a.width(), a.height()};
    const qreal eb[] = {b.x(), b.y(), b.width(), b.height()};
    return std::memcmp(ea, eb, sizeof ea) == 0;
}

// Seventeen significant digits tell any two different doubles apart, so a failure message shows
// the difference even when it sits in the last bit.
QString bits(const QRectF &r)
{
    return QStringLiteral("(%1, %2, %3, %4)")
        .arg(r.x(), 0, 'g', 17)
        .arg(r.y(), 0, 'g', 17)
        .arg(r.width(), 0, 'g', 17)
        .arg(r.height(), 0, 'g', 17);
}

// A macro, so that #actual prints the checked expression and a failure is reported at the calling
// line. Both arguments are pasted in twice and must have no side effects. QVERIFY2 returns from
// the enclosing function on failure, which inside a lambda is the lambda alone.
#define COMPARE_BITS(actual, expected)                                                             \
    QVERIFY2(sameBits(actual, expected),                                                           \
             qPrintable(QStringLiteral("%1 is %2, expected %3")                                    \
                            .arg(QStringLiteral(#actual), bits(actual), bits(expected))))

// The frame as the union of the wrapped items' own mapped bounding rectangles, in stacking
// order: what the decoration measured before it walked its children once.
QRectF unionOfMappedRects(const GroupDecoration *decoration)
{
    // Starts as a null rectangle, which united() replaces with the first real one. The order of
    // the loop matters: each union rounds its edges and sizes, so the same rectangles in another
    // order can end in different last bits.
    QRectF rect;
    for (const QGraphicsItem *item : decoration->items())
        rect = rect.united(item->mapRectToParent(item->boundingRect()));
    return rect;
}

// A decoration with real tools, whose handles turn and scale, and a recording one that keeps
// the frame each cycle hands out.
struct GeometryFixture : GroupScene
{
    // The member initialisers have built all the tools by the time the body runs, so setTools()
    // receives pointers to finished objects. The view scale is set before there are items, so the
    // cycles that measure them run with it.
    GeometryFixture()
        : scale(allScaleSections(), ScaleTool::IgnoreAspect)
    {
        decoration->setTools({&recording, &rotation, &scale});
        decoration->setViewScale(0.37);
    }

    // Creates an item in the scene and notes it in `items`. It is not wrapped yet: the test first
    // finishes its transforms, children and flags, then hands the whole list to setItems().
    SizedObject *add(const QPointF &pos, const QSizeF &size = QSizeF(40, 30))
    {
        SizedObject *item = addObject(pos, size);
        items.append(item);
        return item;
    }

    // The same for an item the caller built itself, keeping its type. The scene takes ownership of
    // it.
    template<typename Item>
    Item *addItem(Item *item, const QPointF &pos)
    {
        scene.addItem(item);
        item->setPos(pos);
        items.append(item);
        return item;
    }

    RecordingTool recording{1};
    RotationTool rotation;
    ScaleTool scale;
    // Borrowed pointers in the order of creation, which need not be the stacking order.
    QList<QGraphicsItem *> items;
};

// A tree of items below `parent`, with random positions, transforms, z-values, flags and sizes.
void addRandomChildren(QGraphicsItem *parent, std::mt19937 &random, int depth)
{
    // Recursion ends by `depth`: at 0 the range of `count` is 0 to 0, so the loop does not run.
    // With depth 3 an item gets at most 3 + 9 + 27 = 39 descendants.
    std::uniform_real_distribution<qreal> coordinate(-300, 300);
    std::uniform_real_distribution<qreal> unit(0, 1);
    std::uniform_int_distribution<int> count(0, depth > 0 ? 3 : 0);
    const int children = count(random);
    for (int i = 0; i < children; ++i) {
        auto *child = new PlainObject(QRectF(coordinate(random) / 10, coordinate(random) / 10,
                                             unit(random) * 50, unit(random) * 40),
                                      parent);
        child->setPos(coordinate(random) / 3, coordinate(random) / 3);
        // Each property draws a number for its chance and more numbers only when it is chosen. An
        // extra draw anywhere therefore shifts everything after it and changes the tree of every
        // seed.
        if (unit(random) < 0.4)
            child->setRotation(coordinate(random));
        // The shear factors lie between -0.5 and 0.5, so the determinant, 1 minus their product,
        // stays between 0.75 and 1.25 and the matrix can be inverted.
        if (unit(random) < 0.3)
            child->setTransform(QTransform(1, unit(random) - 0.5, unit(random) - 0.5, 1, 0, 0));
        // Yields whole z-values from -3 to 2, so siblings often tie and fall back on insertion
        // order.
        if (unit(random) < 0.3)
            child->setZValue(std::floor(coordinate(random) / 100));
        if (unit(random) < 0.1)
            child->setVisible(false);
        addRandomChildren(child, random, depth - 1);
    }
}

} // namespace

// One data-driven test. Each row builds a different set of items, then compares the decoration's
// measurements with a reference worked out afresh from the items, after wrapping, after a tool
// edit and after a host's move.
class tst_GroupGeometry : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void measuresToTheLastBit_data();
    void measuresToTheLastBit();
};

void tst_GroupGeometry::measuresToTheLastBit_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("seed");

    // Each name is both the row's title and the key the test looks up in its chain of branches. A
    // name without a branch of its own ends in the last else and runs as a random tree with seed
    // 0, so the two lists have to be kept in step.
    const char *kinds[] = {"translated",
                           "single item rotated",
                           "rotated by the property",
                           "rotated by the transform",
                           "sheared",
                           "scaled about an origin",
                           "graphics transformations",
                           "nested children",
                           "nested children stacked against their order",
                           "hidden items and children",
                           "no contents",
                           "zero size and lines",
                           "negative extent",
                           "above and below the handles",
                           "tiny offsets",
                           "huge coordinates",
                           "ignoring transformations",
                           "graphics effect on an item",
                           "graphics effect on a child",
                           "graphics effect above the decoration",
                           "negative zero",
                           "child added by the host"};
    for (const char *kind : kinds)
        QTest::newRow(kind) << QString::fromLatin1(kind) << 0;
    // The kind "random" matches no named branch and so reaches the last else, where the seed picks
    // the tree.
    for (int seed = 1; seed <= 32; ++seed)
        QTest::addRow("random tree %d", seed) << QStringLiteral("random") << seed;
}

void tst_GroupGeometry::measuresToTheLastBit()
{
    QFETCH(QString, kind);
    QFETCH(int, seed);

    GeometryFixture f;
    const auto is = [&kind](const char *name) {
        return kind == QLatin1String(name);
    };
    if (is("translated")) {
        // Fractions such as 0.1 and 100.3 have no exact binary form, so the way edges are added
        // and subtracted shows in the last bits.
        f.add(QPointF(0.1, 0.2));
        f.add(QPointF(100.3, -7.7), QSizeF(33.3, 0.7));
        f.add(QPointF(1e-9, 3));
    } else if (is("single item rotated")) {
        f.add(QPointF(12.5, 7.25))->setRotation(30);
    } else if (is("rotated by the property")) {
        SizedObject *item = f.add(QPointF(3, 4));
        item->setTransformOriginPoint(7.1, 3.3);
        item->setRotation(30);
        f.add(QPointF(90, 10))->setRotation(-71.3);
    } else if (is("rotated by the transform")) {
        // The turn is stored in the item's matrix here, not in its rotation property. Qt keeps the
        // two apart and combines them when it maps to the parent.
        f.add(QPointF(3, 4))->setTransform(QTransform().rotate(17.3));
        f.add(QPointF(90, 10));
    } else if (is("sheared")) {
        // Maps (x, y) to (x + 0.2y + 5, 0.3x + y + 7): the point (40, 30) goes to (51, 49) before
        // the item's position is added.
        f.add(QPointF(3, 4))->setTransform(QTransform(1, 0.3, 0.2, 1, 5, 7));
        f.add(QPointF(-40, 10))->setTransform(QTransform(0.9, 0, 0, 1.1, 0, 0));
    } else if (is("scaled about an origin")) {
        SizedObject *item = f.add(QPointF(3, 4));
        // Scaling leaves this point where it is: x goes to 3 + 1.7 * (x - 3), so 40 becomes 65.9.
        item->setTransformOriginPoint(3, 4);
        item->setScale(1.7);
        f.add(QPointF(50, 50))->setScale(0.3);
    } else if (is("graphics transformations")) {
        SizedObject *item = f.add(QPointF(3, 4));
        // The item is the QObject parent of both transformations, so they live as long as it does.
        // A turn about the y axis leaves the plane and is projected back onto it.
        auto *rotation = new QGraphicsRotation(item);
        rotation->setAngle(23);
        rotation->setAxis(Qt::YAxis);
        auto *scale = new QGraphicsScale(item);
        scale->setXScale(1.3);
        item->setTransformations({rotation, scale});
        f.add(QPointF(80, 0));
    } else if (is("nested children") || is("nested children stacked against their order")) {
        const bool reversed = is("nested children stacked against their order");
        SizedObject *item = f.add(QPointF(10, 10));
        for (int i = 0; i < 3; ++i) {
            auto *child = new PlainObject(QRectF(-5, -5, 30.3, 12.1), item);
            child->setPos(60 + 11.7 * i, -20 + 0.3 * i);
            child->setRotation(13 * i);
            // Z-values 0, -1, -2 put the child added last at the bottom, so walking by insertion
            // and walking by stacking give opposite orders.
            if (reversed)
                child->setZValue(-i);
            auto *grandchild = new QGraphicsRectItem(0, 0, 15.5, 8, child);
            grandchild->setPos(20, 30);
            // Points are scaled first and then turned. As the factors differ, the other order
            // would give another shape.
            grandchild->setTransform(QTransform().rotate(41).scale(1.1, 0.9));
        }
        f.add(QPointF(-30, 0));
    } else if (is("hidden items and children")) {
        // unionOfMappedRects() does not ask for visibility, so the hidden item counts towards the
        // expected frame.
        f.add(QPointF(10, 10))->setVisible(false);
        SizedObject *item = f.add(QPointF(90, 0));
        auto *child = new PlainObject(QRectF(0, 0, 10, 10), item);
        child->setPos(200, 100);
        child->setVisible(false);
    } else if (is("no contents")) {
        f.add(QPointF(10, 10))->setFlag(QGraphicsItem::ItemHasNoContents);
        f.add(QPointF(200, 30));
    } else if (is("zero size and lines")) {
        // QRectF::united() skips a rectangle whose width and height are both zero but keeps one
        // with a single zero side, so 0 x 0 is a different case from 0 x 40 and 25 x 0.
        f.add(QPointF(-50, -50), QSizeF(0, 0));
        f.add(QPointF(10, 10), QSizeF(0, 40));
        f.add(QPointF(100, 10), QSizeF(25, 0));
    } else if (is("negative extent")) {
        // Covers x from -10 to 10 and y from 5 to 10 although its origin is the far corner; at (5,
        // 5) that is -5 to 15 and 10 to 15.
        f.addItem(new PlainObject(QRectF(10, 10, -20, -5)), QPointF(5, 5));
        f.add(QPointF(60, 0));
    } else if (is("above and below the handles")) {
        // From the bottom up the items stack as second, third, first, so the order of the union
        // differs from the order of creation.
        f.add(QPointF(10, 10))->setZValue(2000);
        f.add(QPointF(200.5, 30))->setZValue(-5);
        f.add(QPointF(-100.25, 30))->setZValue(1000);
    } else if (is("tiny offsets")) {
        // Below the 1e-12 that qFuzzyIsNull() takes for zero: a shortcut that drops such offsets
        // after a fuzzy test changes bits that the comparison sees.
        f.add(QPointF(1e-13, -1e-14));
        f.add(QPointF(50, 0))->setTransform(QTransform::fromTranslate(1e-15, 0));
        f.add(QPointF(0, 70))->setTransform(QTransform(1, 1e-14, 0, 1, 0, 0));
    } else if (is("huge coordinates")) {
        // Near 1e15 neighbouring doubles are 0.125 apart, so 40 or 3.3 added to such a coordinate
        // and taken off again may not come back unchanged.
        f.add(QPointF(1e15, 3.3));
        f.add(QPointF(-7e14, 0.1))->setRotation(10);
    } else if (is("ignoring transformations")) {
        SizedObject *item = f.add(QPointF(10, 10));
        item->setFlag(QGraphicsItem::ItemIgnoresTransformations);
        auto *child = new PlainObject(QRectF(0, 0, 10, 10), f.add(QPointF(80, 0)));
        child->setPos(30, 40);
        child->setFlag(QGraphicsItem::ItemIgnoresTransformations);
    } else if (is("graphics effect on an item")) {
        // An effect changes what is painted around an item but not its boundingRect(), from which
        // the expected frame is built.
        auto *effect = new QGraphicsDropShadowEffect;
        effect->setBlurRadius(12);
        f.add(QPointF(10, 10))->setGraphicsEffect(effect);
        f.add(QPointF(90, 0));
    } else if (is("graphics effect on a child")) {
        auto *child = new PlainObject(QRectF(0, 0, 10, 10), f.add(QPointF(10, 10)));
        child->setPos(30, 40);
        child->setGraphicsEffect(new QGraphicsDropShadowEffect);
    } else if (is("graphics effect above the decoration")) {
        auto *parent = new QGraphicsRectItem(0, 0, 5, 5);
        f.scene.addItem(parent);
        parent->setGraphicsEffect(new QGraphicsDropShadowEffect);
        f.decoration->setParentItem(parent);
        f.add(QPointF(10, 10));
        f.add(QPointF(90, 0));
    } else if (is("negative zero")) {
        // Adding a position of 0 turns -0.0 into 0.0, while skipping the addition as needless
        // keeps the sign. sameBits() tells the two results apart.
        f.addItem(new PlainObject(QRectF(-0.0, -0.0, 10, 10)), QPointF());
    } else if (is("child added by the host")) {
        f.add(QPointF(10, 10));
        // A direct child of the decoration that is not passed to setItems(). It belongs in
        // childrenBoundingRect(), which the bounding rectangle is compared with.
        auto *child = new PlainObject(QRectF(0, 0, 15, 15), f.decoration);
        child->setPos(-60.5, 3);
        child->setRotation(8);
    } else {
        // Widths run from -300 / 6 + 50 = 0 to 100. Items 0, 3, 6 and 9 are turned and 1, 5 and 9
        // get a z-value, so item 9 has both.
        std::mt19937 random(seed);
        std::uniform_real_distribution<qreal> coordinate(-300, 300);
        for (int i = 0; i < 12; ++i) {
            SizedObject *item = f.add(QPointF(coordinate(random), coordinate(random)),
                                      QSizeF(coordinate(random) / 6 + 50, 30));
            if (i % 3 == 0)
                item->setRotation(coordinate(random));
            if (i % 4 == 1)
                item->setZValue(std::floor(coordinate(random) / 100));
            addRandomChildren(item, random, 3);
        }
    }

    f.decoration->setItems(f.items);
    // Works out the expected frame anew on each call, so it holds after any edit. It reads the
    // last recorded update, so a cycle must have run before.
    const auto check = [&f]() {
        const QRectF frame = unionOfMappedRects(f.decoration);
        COMPARE_BITS(f.decoration->itemsRect(), frame);
        COMPARE_BITS(f.recording.updates.last().rect, frame);
        // Takes in handles and nested children, which the frame leaves out.
        COMPARE_BITS(f.decoration->boundingRect(), f.decoration->childrenBoundingRect());
    };
    // A failed comparison leaves just the lambda, so the test has to ask for the failure itself
    // and stop.
    check();
    if (QTest::currentTestFailed())
        return;

    // After an edit through the tools, which turn and scale the handles.
    f.rotation.setAngle(33.3);
    check();
    if (QTest::currentTestFailed())
        return;

    // And after a host's move of one item, which re-measures only that one in Qt.
    if (auto *first = f.decoration->items().first()->toGraphicsObject())
        first->moveBy(0.3, -0.7);
    f.decoration->updateDecoration();
    check();
}

// Graphics items need the application object that this macro's main() creates. The .moc is
// included below because the Q_OBJECT class is defined in a source file.
QTEST_MAIN(tst_GroupGeometry)
#include "tst_groupgeometry.moc"
