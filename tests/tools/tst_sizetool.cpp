// SPDX-License-Identifier: MIT
#include <gvdecor/decoration/GroupDecoration.h>
#include <gvdecor/handles/ScaleHandle.h>
#include <gvdecor/tools/SizeTool.h>

#include "ScaleTesting.h"
#include "TestItems.h"

#include <QGraphicsProxyWidget>
#include <QGraphicsRectItem>
#include <QGraphicsWidget>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>

#include <cmath>

#include <utility>

namespace {

// applyScale() is protected; this makes it reachable for the numeric cases.
class ExposedSizeTool : public SizeTool
{
public:
    using SizeTool::applyScale;
    using SizeTool::SizeTool;
};

// A size tool with every handle, installed on a decoration; the test adds the content.
struct SizeFixture
{
    // The decoration is handed the address of the fixture's own tool, so a test needs no
    // setTools() call and has only its content left to add.
    SizeFixture() { d.group->setTools({&tool}); }

    ScaleHandle *handle(Qt::WindowFrameSection section) { return scaleHandle(&tool, section); }

    // Declared ahead of the DecoratedScene so that it is built first and destroyed last: the
    // decoration holds a pointer to this tool and must not outlive it.
    ExposedSizeTool tool{allScaleSections(), ScaleTool::IgnoreAspect};
    DecoratedScene d;
};

// The item of the numeric cases: bounding rectangle (0, 0, 100, 50) at (10, 10).
SizedObject *sizedAt10()
{
    auto *item = new SizedObject(QSizeF(100, 50));
    item->setPos(10, 10);
    return item;
}

// Compares the corner and the size separately, each with a tolerance of 1e-9. Some expected
// rectangles have an x of 0, where a purely relative comparison would leave no slack for rounding.
bool fuzzyCompareRects(const QRectF &a, const QRectF &b)
{
    return nearPoint(a.topLeft(), b.topLeft(), 1e-9) && nearSize(a.size(), b.size(), 1e-9);
}

// A widget of the scene, 100 x 50 at (10, 10), as a QGraphicsWidget or a proxy of a QWidget
// that is at least `minimum` large.
QGraphicsWidget *widgetAt10(bool proxy, const QSize &minimum = QSize(1, 1))
{
    QGraphicsWidget *item = nullptr;
    if (proxy) {
        auto *proxyItem = new QGraphicsProxyWidget;
        auto *inner = new QWidget;
        // The minimum goes on the embedded QWidget and not on the proxy, so the proxy rows
        // exercise a limit that comes from the inner widget.
        inner->setMinimumSize(minimum);
        // The inner widget is created without a parent, as embedding requires, and belongs to the
        // proxy from here on.
        proxyItem->setWidget(inner);
        item = proxyItem;
    } else {
        item = new QGraphicsWidget;
        item->setMinimumSize(minimum);
    }
    // resize() is held within the size limits, so the start is 100 x 50 only while `minimum` is no
    // larger than that. The largest one used here is 80 x 40.
    item->resize(100, 50);
    item->setPos(10, 10);
    return item;
}

// A size a tool can read but not write.
class ReadOnlySize : public PlainObject
{
    Q_OBJECT
    Q_PROPERTY(QSizeF size READ size)
public:
    using PlainObject::PlainObject;
    // The property has no WRITE accessor, so setting it by name through QObject::setProperty()
    // fails and returns false, while reading it still yields a valid size.
    QSizeF size() const { return boundingRect().size(); }
};

} // namespace

// Qt Test runs each slot once, or once per row where a slot of the same name ending in _data
// supplies rows. Each test builds its own tool and scene, so no state carries over between rows.
class tst_SizeTool : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void hostMayDestroyTheDecorationFromTheItemsSignal();
    void resizesTheSingleItem_data();
    void resizesTheSingleItem();
    void dragResizesAndKeepsTheAnchor_data();
    void dragResizesAndKeepsTheAnchor();
    void changesNothingForOtherContent_data();
    void changesNothingForOtherContent();
    void resizesWidgetsThroughTheirSizeProperty_data();
    void resizesWidgetsThroughTheirSizeProperty();
    void keepsAClampedWidgetFiniteOnAFarAnchor();
    void neverResizesToZero_data();
    void neverResizesToZero();
};

// The expected position is anchor + (old position - anchor) * factor on each axis, and the
// expected size is 100 x 50 times the factor.
void tst_SizeTool::resizesTheSingleItem_data()
{
    QTest::addColumn<QPointF>("anchor");
    QTest::addColumn<QSizeF>("factor");
    QTest::addColumn<QSizeF>("size");
    QTest::addColumn<QPointF>("pos");

    QTest::newRow("twice as wide about the top left")
        << QPointF(10, 10) << QSizeF(2, 1) << QSizeF(200, 50) << QPointF(10, 10);
    // Traced for x: 110 + (10 - 110) * 0.5 = 60, and for y: 60 + (10 - 60) * 0.5 = 35. The bottom
    // right corner therefore stays at (110, 60).
    QTest::newRow("half about the bottom right")
        << QPointF(110, 60) << QSizeF(0.5, 0.5) << QSizeF(50, 25) << QPointF(60, 35);
    // A factor of one is still written to the item: the test expects one setSize() call carrying
    // the unchanged 100 x 50.
    QTest::newRow("one and one") << QPointF(110, 60) << QSizeF(1, 1) << QSizeF(100, 50)
                                 << QPointF(10, 10);
}

void tst_SizeTool::resizesTheSingleItem()
{
    QFETCH(QPointF, anchor);
    QFETCH(QSizeF, factor);
    QFETCH(QSizeF, size);
    QFETCH(QPointF, pos);

    SizeFixture f;
    SizedObject *item = sizedAt10();
    f.d.wrap({item});
    // With an identity transform the decoration's coordinates equal those of the scene, so the
    // anchors of the rows can be given in scene numbers.
    QCOMPARE(f.d.group->transform(), QTransform());
    QSignalSpy geometry(f.d.group, &GroupDecoration::geometryChanged);

    f.tool.applyScale(f.d.group, anchor, factor);

    // Exactly one call with the final size; an intermediate size would show up as an extra entry
    // in the list.
    QCOMPARE(item->sizeCalls, QList<QSizeF>{size});
    QCOMPARE(item->pos(), pos);
    QCOMPARE(f.d.group->transform(), QTransform());
    // The new size, the shift and the tool's own refresh share one cycle, which runs even
    // when nothing moved.
    QCOMPARE(geometry.count(), 1);
    // The handle has to sit on the new corner already, without a further refresh from the test.
    COMPARE_POINT(f.handle(Qt::BottomRightSection)->pos(),
                  pos + QPointF(size.width(), size.height()), 1e-12);
}

void tst_SizeTool::dragResizesAndKeepsTheAnchor_data()
{
    QTest::addColumn<Qt::WindowFrameSection>("section");
    QTest::addColumn<qreal>("angle");
    QTest::addColumn<QPointF>("offset"); // of the pointer, in the decoration's terms
    QTest::addColumn<QSizeF>("size");

    QTest::newRow("bottom right corner")
        << Qt::BottomRightSection << 0.0 << QPointF(50, 25) << QSizeF(150, 75);
    // Moving the top left handle left widens the item and moving it down flattens it: 100 + 50 =
    // 150 and 50 - 10 = 40.
    QTest::newRow("top left corner")
        << Qt::TopLeftSection << 0.0 << QPointF(-50, 10) << QSizeF(150, 40);
    // A side handle follows one axis only: the 40 to the right takes the width to 60, while the 30
    // downwards is ignored.
    QTest::newRow("left side") << Qt::LeftSection << 0.0 << QPointF(40, 30) << QSizeF(60, 50);
    // The offset is measured along the turned axes, so the sums are the same as without rotation:
    // 100 + 20 = 120 and 50 + 30 = 80.
    QTest::newRow("turned bottom corner")
        << Qt::BottomLeftSection << 30.0 << QPointF(-20, 30) << QSizeF(120, 80);
    QTest::newRow("turned top side")
        << Qt::TopSection << 30.0 << QPointF(5, -25) << QSizeF(100, 75);
}

void tst_SizeTool::dragResizesAndKeepsTheAnchor()
{
    QFETCH(Qt::WindowFrameSection, section);
    QFETCH(qreal, angle);
    QFETCH(QPointF, offset);
    QFETCH(QSizeF, size);

    SizeFixture f;
    SizedObject *item = sizedAt10();
    item->setRotation(angle);
    f.d.wrap({item});
    // Taken after wrapping, because a turned item may give the decoration a transform of its own.
    // The drag must change the item's size and leave this transform as it was.
    const QTransform before = f.d.group->transform();
    ScaleHandle *handle = f.handle(section);
    ScaleHandle *anchorHandle = f.handle(oppositeSection(section));
    const QPointF anchor = sceneCentre(anchorHandle);
    // Resolved to a scene point before the drag, since handle->pos() changes as soon as the item
    // is resized.
    const QPointF pointer = f.d.group->mapToScene(handle->pos() + offset);
    QSignalSpy edited(f.d.group, &GroupDecoration::contentEdited);

    f.d.dragHandle(handle, pointer);

    COMPARE_SIZE(item->size(), size, 1e-9);
    // One setSize() for each of the ten moves of the drag; press and release add none.
    QCOMPARE(item->sizeCalls.size(), 10);
    QCOMPARE(f.d.group->transform(), before);
    COMPARE_POINT(sceneCentre(anchorHandle), anchor, 1e-9);
    // The grabbed centre ends under the pointer along the axes the handle moves.
    const QPointF miss = f.d.group->mapFromScene(pointer) - handle->pos();
    // The top and bottom handles ignore sideways movement, so a miss in x is expected there. In
    // the turned top side row the pointer ends 5 units beside the handle.
    if (section != Qt::TopSection && section != Qt::BottomSection)
        QVERIFY2(std::abs(miss.x()) < 1e-9, qPrintable(describe(miss)));
    if (section != Qt::LeftSection && section != Qt::RightSection)
        QVERIFY2(std::abs(miss.y()) < 1e-9, qPrintable(describe(miss)));
    // The whole gesture counts as one edit, however many sizes were applied on the way.
    QCOMPARE(edited.count(), 1);
}

void tst_SizeTool::changesNothingForOtherContent_data()
{
    QTest::addColumn<QString>("content");
    QTest::newRow("two items") << QStringLiteral("two");
    // No branch of the test matches this value, so the item list stays empty and the decoration is
    // wrapped around nothing.
    QTest::newRow("no items") << QStringLiteral("none");
    QTest::newRow("a plain graphics item") << QStringLiteral("plain item");
    QTest::newRow("an object without setSize") << QStringLiteral("plain object");
    QTest::newRow("an object with a read-only size") << QStringLiteral("read-only size");
}

void tst_SizeTool::changesNothingForOtherContent()
{
    QFETCH(QString, content);

    SizeFixture f;
    QList<QGraphicsItem *> items;
    QList<SizedObject *> sized;
    // Either of these two could be resized on its own. Together they have to be left alone, which
    // their empty sizeCalls lists prove at the end.
    if (content == QLatin1String("two")) {
        sized = {sizedAt10(), new SizedObject(QSizeF(30, 30))};
        items = {sized.at(0), sized.at(1)};
    } else if (content == QLatin1String("plain item")) {
        auto *rect = new QGraphicsRectItem(QRectF(0, 0, 100, 50));
        rect->setPos(10, 10);
        items = {rect};
    } else if (content == QLatin1String("read-only size")) {
        items = {new ReadOnlySize(QRectF(0, 0, 100, 50))};
        items.first()->setPos(10, 10);
    } else if (content == QLatin1String("plain object")) {
        items = {new PlainObject(QRectF(0, 0, 100, 50))};
        items.first()->setPos(10, 10);
    }
    f.d.wrap(items);
    // The frame and the scene rectangles are recorded before the tool is used, as the reference
    // for the comparisons after both the direct call and the drag.
    const QRectF frame = f.d.group->itemsRect();
    QList<QRectF> rects;
    for (QGraphicsItem *item : std::as_const(items))
        rects.append(item->mapRectToScene(item->boundingRect()));
    QSignalSpy geometry(f.d.group, &GroupDecoration::geometryChanged);
    QSignalSpy edited(f.d.group, &GroupDecoration::contentEdited);

    f.tool.applyScale(f.d.group, frame.topLeft(), QSizeF(2, 2));
    QCOMPARE(geometry.count(), 0);

    ScaleHandle *corner = f.handle(Qt::BottomRightSection);
    const QPointF start = sceneCentre(corner);
    // The gesture is sent event by event so that the count of geometry signals can be checked
    // between the last move and the release.
    f.d.mouse.press(start);
    // On an empty decoration every handle sits on the same spot and the topmost one is grabbed.
    QVERIFY(qobject_cast<ScaleHandle *>(f.d.scene.mouseGrabberItem()->toGraphicsObject()));
    for (int i = 1; i <= 5; ++i)
        f.d.mouse.move(start + QPointF(8, 6) * i);
    QCOMPARE(geometry.count(), 0);
    f.d.mouse.release(start + QPointF(40, 30));
    // Nothing was resized, so there is no edit to record.
    QCOMPARE(edited.count(), 0);

    for (int i = 0; i < items.size(); ++i)
        QCOMPARE(items.at(i)->mapRectToScene(items.at(i)->boundingRect()), rects.at(i));
    for (SizedObject *item : std::as_const(sized))
        QVERIFY(item->sizeCalls.isEmpty());
    QCOMPARE(f.d.group->transform(), QTransform());
    QCOMPARE(f.d.group->itemsRect(), frame);
}

void tst_SizeTool::resizesWidgetsThroughTheirSizeProperty_data()
{
    QTest::addColumn<bool>("proxy");
    QTest::addColumn<Qt::WindowFrameSection>("section");
    QTest::addColumn<QPointF>("offset"); // of the pointer from the handle
    QTest::addColumn<QSize>("minimum");
    QTest::addColumn<QRectF>("geometry"); // in the scene, after the drag

    const QSize any(1, 1);
    // Both kinds of widget run through the same four drags and must end with the same scene
    // rectangles.
    for (bool proxy : {false, true}) {
        const char *kind = proxy ? "proxy widget" : "graphics widget";
        QTest::addRow("%s, bottom right corner", kind)
            << proxy << Qt::BottomRightSection << QPointF(40, 20) << any << QRectF(10, 10, 140, 70);
        // The right and bottom edges stay at 110 and 60. The corner moves to (10 - 10, 10 + 20) =
        // (0, 30), which leaves 110 x 30.
        QTest::addRow("%s, top left corner", kind)
            << proxy << Qt::TopLeftSection << QPointF(-10, 20) << any << QRectF(0, 30, 110, 30);
        QTest::addRow("%s, left side", kind)
            << proxy << Qt::LeftSection << QPointF(30, 9) << any << QRectF(40, 10, 70, 50);
        // Held at its minimum size, it stays on the anchor's side.
        QTest::addRow("%s, shrunk below its minimum", kind)
            << proxy << Qt::TopLeftSection << QPointF(60, 30) << QSize(80, 40)
            << QRectF(30, 20, 80, 40);
    }
}

void tst_SizeTool::resizesWidgetsThroughTheirSizeProperty()
{
    QFETCH(bool, proxy);
    QFETCH(Qt::WindowFrameSection, section);
    QFETCH(QPointF, offset);
    QFETCH(QSize, minimum);
    QFETCH(QRectF, geometry);

    SizeFixture f;
    QGraphicsWidget *widget = widgetAt10(proxy, minimum);
    f.d.wrap({widget});
    ScaleHandle *handle = f.handle(section);
    const QPointF anchor = sceneCentre(f.handle(oppositeSection(section)));
    QSignalSpy edited(f.d.group, &GroupDecoration::contentEdited);

    f.d.dragHandle(handle, sceneCentre(handle) + offset, 5);

    // The scene rectangle covers size and position at once, so a widget of the right size that
    // drifted off its anchor fails too.
    QVERIFY2(fuzzyCompareRects(widget->sceneBoundingRect(), geometry),
             qPrintable(describe(widget->sceneBoundingRect().topLeft()) + QLatin1Char(' ')
                        + describe(widget->sceneBoundingRect().size())));
    QCOMPARE(f.d.group->transform(), QTransform());
    COMPARE_POINT(sceneCentre(f.handle(oppositeSection(section))), anchor, 1e-9);
    QCOMPARE(edited.count(), 1);
}

// A host's own signal may hand the tool a far-out anchor for a widget of almost no width: the
// widget, held at its maximum height, is put back on the anchor from its new width's share of
// the old one, which must not overflow on the way.
void tst_SizeTool::keepsAClampedWidgetFiniteOnAFarAnchor()
{
    SizeFixture f;
    QGraphicsWidget *widget = widgetAt10(false, QSize(0, 0));
    widget->resize(1e-300, 50);
    // Guards the premise: if the tiny width had been rounded to zero, the test would no longer
    // cover a division by a very small width.
    QVERIFY(widget->size().width() > 0);
    f.d.wrap({widget});

    // The requested height is 50 * 1e9 = 5e10, far above the maximum. Dividing the anchor's
    // distance of about 1e12 by the old width of 1e-300 would give 1e312, more than a double can
    // hold.
    f.tool.applyScale(f.d.group, QPointF(1e12, 0), QSizeF(2, 1e9));

    QVERIFY2(std::isfinite(widget->pos().x()) && std::isfinite(widget->pos().y()),
             qPrintable(describe(widget->pos())));
    QCOMPARE(widget->size().height(), widget->maximumHeight());
    // On the anchor's side: its x from the new width, its y from the height the widget took.
    COMPARE_POINT(widget->pos(), QPointF(-1e12 + 20, 0 - (0 - 10) / 50.0 * widget->maximumHeight()),
                  1);
    // A position that is not finite would spread into the decoration's own bounds, so these are
    // checked as well.
    const QRectF bounds = f.d.group->boundingRect();
    QVERIFY2(std::isfinite(bounds.width()) && std::isfinite(bounds.x()),
             qPrintable(describe(bounds.topLeft())));
}

void tst_SizeTool::neverResizesToZero_data()
{
    QTest::addColumn<Qt::WindowFrameSection>("section");
    QTest::addColumn<QSizeF>("stop");
    // From (10, 10), every mapping is exact: the fifth of ten steps lands on the anchor.
    QTest::newRow("side onto and past its anchor") << Qt::RightSection << QSizeF(20, 50);
    // The sizes run 80 x 40, 60 x 30, 40 x 20, 20 x 10 and would then reach zero. The last
    // positive one is kept for the rest of the drag.
    QTest::newRow("corner onto and past its anchor") << Qt::TopLeftSection << QSizeF(20, 10);
}

void tst_SizeTool::neverResizesToZero()
{
    QFETCH(Qt::WindowFrameSection, section);
    QFETCH(QSizeF, stop);

    SizeFixture f;
    SizedObject *item = sizedAt10();
    f.d.wrap({item});
    f.d.group->setViewScale(0.1);
    ScaleHandle *handle = f.handle(section);
    const QPointF start = sceneCentre(handle);
    const QPointF anchor = sceneCentre(f.handle(oppositeSection(section)));

    // The target mirrors the start through the anchor. For the right side that is from x = 110
    // over the anchor at 10 to -90, in steps of 20.
    f.d.dragHandle(handle, anchor + (anchor - start));

    COMPARE_SIZE(item->size(), stop, 1e-9);
    // Each size the item was ever given is checked, since a zero or negative one in the middle of
    // the drag would not show in the final size.
    for (const QSizeF &size : std::as_const(item->sizeCalls))
        QVERIFY2(size.width() > 0 && size.height() > 0, qPrintable(describe(size)));
    COMPARE_POINT(sceneCentre(f.handle(oppositeSection(section))), anchor, 1e-9);

    // Dragging back has to restore the original size and position exactly, which fails if the stop
    // at the anchor lost or accumulated anything.
    f.d.dragHandle(handle, start);
    COMPARE_SIZE(item->size(), QSizeF(100, 50), 1e-9);
    COMPARE_POINT(item->pos(), QPointF(10, 10), 1e-9);
}

void tst_SizeTool::hostMayDestroyTheDecorationFromTheItemsSignal()
{
    ExposedSizeTool tool{allScaleSections(), ScaleTool::IgnoreAspect};
    QGraphicsScene scene;
    // The QPointer turns null when the decoration is deleted, which lets the test observe the
    // deletion without touching a dangling pointer.
    QPointer<GroupDecoration> group = new GroupDecoration;
    scene.addItem(group);
    group->setTools({&tool});
    QPointer<SizedObject> item = sizedAt10();
    scene.addItem(item);
    group->setItems({item.data()});
    // A host that drops the selection as soon as the item reports its new size.
    connect(item.data(), &SizedObject::geometryChanged, [&group]() { delete group.data(); });

    // The connected lambda deletes the decoration, and the item with it, while applyScale() is
    // still running. After the item's signal returns, the tool may use neither of them.
    tool.applyScale(group, QPointF(10, 10), QSizeF(2, 1));
    QVERIFY(group.isNull());
    QVERIFY(item.isNull());
}

// QTEST_MAIN supplies the application object that the QWidget inside the proxy rows needs before
// it can be constructed.
QTEST_MAIN(tst_SizeTool)
#include "tst_sizetool.moc"
