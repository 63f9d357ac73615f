// SPDX-License-Identifier: MIT
#include <gvdecor/handles/AbstractHandle.h>
#include <gvdecor/handles/PointHandle.h>
#include <gvdecor/handles/RotationHandle.h>
#include <gvdecor/handles/ScaleHandle.h>

#include "RecordingPaintDevice.h"
#include "RecordingStyling.h"
#include "SceneMouse.h"
#include "TestItems.h"

#include <QGraphicsScene>
#include <QGraphicsSceneMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QSharedPointer>
#include <QSignalSpy>
#include <QStyleOptionGraphicsItem>
#include <QtTest>

namespace {

// What a subclass adds: it takes presses, so the base's shape decides where they land.
class GrabbingHandle : public AbstractHandle
{
public:
    using AbstractHandle::AbstractHandle;

    // Positions in the handle's own coordinates, in order of arrival.
    QList<QPointF> presses;

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent *event) override
    {
        // The base implementation is not called, so this class records where a press lands and
        // leaves the base's own reaction out of the test. Accepting the event keeps the handle as
        // the scene's mouse grabber.
        presses << event->pos();
        event->accept();
    }
};

// Paints the handle the way the scene does, into a recording device.
QList<DrawCall> paintHandle(AbstractHandle &handle)
{
    // The painter must be declared after the device, so that it is destroyed first.
    RecordingPaintDevice device;
    QPainter painter(&device);
    QStyleOptionGraphicsItem option;
    handle.paint(&painter, &option);
    return device.calls();
}

// A handle of size-6 styling, alone in a 200 x 200 scene at `pos`.
template<typename Handle>
Handle *addHandle(QGraphicsScene &scene, RecordingStyling &styling, const QRectF &rect,
                  const QPointF &pos)
{
    scene.setSceneRect(0, 0, 200, 200);
    // This only prepares the styling. The handle does not know it until the caller passes it to
    // setStylingObject(), which lets a test leave the handle unstyled.
    styling.handleSizeValue = 6;
    auto *handle = new Handle(rect);
    // The scene owns the handle from here on, so callers must not delete the returned pointer.
    scene.addItem(handle);
    handle->setPos(pos);
    return handle;
}

} // namespace

// Checks the handle base class in two ways: by calling paint() directly on a lone handle, and by
// placing a handle in a scene that renders it or sends it mouse events. Qt Test runs each slot
// once per row of the slot with the same name plus "_data".
class tst_AbstractHandle : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void setsUpAsAGrabbableItem_data();
    void setsUpAsAGrabbableItem();
    void reportsEveryLeftPress_data();
    void reportsEveryLeftPress();
    void everyHandleHasItsMetaObject_data();
    void everyHandleHasItsMetaObject();
    void paintsADiscCentredInItsRect_data();
    void paintsADiscCentredInItsRect();
    void paintsThroughTheScene();
    void paintsNothingWithoutStyling_data();
    void paintsNothingWithoutStyling();
    void takesPressesOverItsWholeRect_data();
    void takesPressesOverItsWholeRect();
    void usesTheNewStylingAtTheNextPaint();
    void neverOwnsItsStyling();
};

void tst_AbstractHandle::setsUpAsAGrabbableItem_data()
{
    QTest::addColumn<bool>("defaultRect");
    QTest::addColumn<QRectF>("rect");

    // The rect in this row is not passed to the constructor; it is the value the default
    // constructor must produce by itself.
    QTest::newRow("default rect") << true << QRectF(0, 0, 20, 20);
    QTest::newRow("centred on the origin") << false << QRectF(-10, -10, 20, 20);
    QTest::newRow("not square") << false << QRectF(3, 4, 30, 10);
}

void tst_AbstractHandle::setsUpAsAGrabbableItem()
{
    QFETCH(bool, defaultRect);
    QFETCH(QRectF, rect);

    PlainObject parent;
    // The handle is declared after its parent and is therefore destroyed first, which takes it off
    // the parent's child list. In the other order the parent would delete it and the scoped
    // pointer would delete it again.
    QScopedPointer<AbstractHandle> handle(defaultRect ? new AbstractHandle
                                                      : new AbstractHandle(rect, &parent));
    // Serves as the baseline for the comparisons below, so they hold whatever defaults Qt gives a
    // new item.
    const PlainObject untouched;

    QCOMPARE(handle->boundingRect(), rect);
    QCOMPARE(handle->parentItem(), defaultRect ? nullptr : &parent);
    QVERIFY(!(handle->flags() & QGraphicsItem::ItemIsSelectable));
    QVERIFY(!(handle->flags() & QGraphicsItem::ItemIsMovable));
    // Nothing else differs from a fresh item: zoom and stacking are the decoration's business.
    QCOMPARE(handle->flags(), untouched.flags());
    QVERIFY(handle->hasCursor());
    QCOMPARE(handle->cursor().shape(), Qt::OpenHandCursor);
    QCOMPARE(handle->zValue(), untouched.zValue());
    QVERIFY(handle->transform().isIdentity());
    QCOMPARE(handle->acceptedMouseButtons(), untouched.acceptedMouseButtons());
    QCOMPARE(handle->acceptHoverEvents(), untouched.acceptHoverEvents());
    QVERIFY(!handle->stylingObject());
    // The default-constructed handle has no parent, so the check on the child list does not apply
    // to it.
    if (defaultRect)
        return;
    handle.reset(); // a child may go first
    QVERIFY(parent.childItems().isEmpty());
}

void tst_AbstractHandle::reportsEveryLeftPress_data()
{
    QTest::addColumn<int>("button");
    QTest::addColumn<int>("grabs");
    // The second column is the number of signals expected from one press.
    QTest::newRow("left") << int(Qt::LeftButton) << 1;
    QTest::newRow("right") << int(Qt::RightButton) << 0;
}

void tst_AbstractHandle::reportsEveryLeftPress()
{
    QFETCH(int, button);
    QFETCH(int, grabs);
    QGraphicsScene scene;
    auto *handle = new PointHandle(QRectF(-10, -10, 20, 20));
    scene.addItem(handle);
    QSignalSpy grabbed(handle, &AbstractHandle::grabbed);
    SceneMouse mouse(&scene);
    const auto mouseButton = static_cast<Qt::MouseButton>(button);

    // A press released where it began still counts: it is the start of whatever follows.
    mouse.press(QPointF(0, 0), mouseButton);
    mouse.release(QPointF(0, 0), mouseButton);
    QCOMPARE(grabbed.count(), grabs);
    mouse.drag(QPointF(2, 2), QPointF(30, 30), 3, mouseButton);
    // The spy's count is cumulative: for the left button it goes from 1 to 2, for the right it
    // stays at 0. The drag's moves must therefore add no signals beyond the one for its press.
    QCOMPARE(grabbed.count(), 2 * grabs);
}

void tst_AbstractHandle::everyHandleHasItsMetaObject_data()
{
    // The table has to own the handles it creates. With shared pointers, fetching a row only adds
    // a reference, and the object is deleted with its last one.
    QTest::addColumn<QSharedPointer<QGraphicsObject>>("handle");
    QTest::addColumn<QByteArray>("className");
    QTest::addColumn<QByteArray>("superClassName");

    QTest::newRow("abstract") << QSharedPointer<QGraphicsObject>(new AbstractHandle)
                              << QByteArray("AbstractHandle") << QByteArray("QGraphicsObject");
    QTest::newRow("point") << QSharedPointer<QGraphicsObject>(new PointHandle)
                           << QByteArray("PointHandle") << QByteArray("AbstractHandle");
    QTest::newRow("rotation") << QSharedPointer<QGraphicsObject>(new RotationHandle)
                              << QByteArray("RotationHandle") << QByteArray("AbstractHandle");
    QTest::newRow("scale") << QSharedPointer<QGraphicsObject>(
        new ScaleHandle(Qt::TopSection, QRectF(-10, -10, 20, 20), nullptr))
                           << QByteArray("ScaleHandle") << QByteArray("AbstractHandle");
}

void tst_AbstractHandle::everyHandleHasItsMetaObject()
{
    QFETCH(QSharedPointer<QGraphicsObject>, handle);
    QFETCH(QByteArray, className);
    QFETCH(QByteArray, superClassName);

    // A subclass without Q_OBJECT would report its base's names. PointHandle, for example, would
    // give "AbstractHandle" here and "QGraphicsObject" as its superclass.
    QCOMPARE(QByteArray(handle->metaObject()->className()), className);
    QCOMPARE(QByteArray(handle->metaObject()->superClass()->className()), superClassName);
    QVERIFY(handle->inherits("AbstractHandle"));
    QVERIFY(handle->inherits(className.constData()));
    QCOMPARE(qobject_cast<AbstractHandle *>(handle.data()), handle.data());
    // A cast to a sibling class must fail, or the casts would prove nothing.
    const bool isPoint = className == "PointHandle";
    QCOMPARE(qobject_cast<PointHandle *>(handle.data()) != nullptr, isPoint);
    PlainObject plain;
    QVERIFY(!qobject_cast<AbstractHandle *>(&plain));
}

void tst_AbstractHandle::paintsADiscCentredInItsRect_data()
{
    QTest::addColumn<QRectF>("rect");
    QTest::addColumn<int>("handleSize");
    QTest::addColumn<QRectF>("disc");

    // The disc's corner is the rect's centre minus half the size: the centre (15, 5) less 3 each
    // way gives (12, 2).
    QTest::newRow("30x10, size 6") << QRectF(0, 0, 30, 10) << 6 << QRectF(12, 2, 6, 6);
    QTest::newRow("30x10 elsewhere, size 6")
        << QRectF(-15, 40, 30, 10) << 6 << QRectF(-3, 42, 6, 6);
    QTest::newRow("size equals the side: fills it")
        << QRectF(-10, -10, 20, 20) << 20 << QRectF(-10, -10, 20, 20);
    // The disc is not clamped to the rect: around the centre (0, 0), a size of 30 reaches from -15
    // to 15.
    QTest::newRow("size larger: centred, past the rect")
        << QRectF(-10, -10, 20, 20) << 30 << QRectF(-15, -15, 30, 30);
    QTest::newRow("size 0: a point at the centre")
        << QRectF(0, 0, 20, 20) << 0 << QRectF(10, 10, 0, 0);
}

void tst_AbstractHandle::paintsADiscCentredInItsRect()
{
    QFETCH(QRectF, rect);
    QFETCH(int, handleSize);
    QFETCH(QRectF, disc);

    RecordingStyling styling;
    styling.handleSizeValue = handleSize;
    styling.brushes[StylingObject::HandleRole] = QBrush(Qt::magenta);
    styling.pens[StylingObject::HandleRole] = QPen(Qt::darkGreen, 2);
    AbstractHandle handle(rect);
    handle.setStylingObject(&styling);

    const QList<DrawCall> calls = paintHandle(handle);
    // The whole log is compared, so one paint must ask for size, brush and pen once each, in this
    // order.
    QCOMPARE(styling.log, (QStringList{"handleSize", "brush(0,false)", "pen(0,false)"}));
    QCOMPARE(calls.size(), 1);
    QCOMPARE(calls.at(0).kind, DrawCall::Ellipse);
    QCOMPARE(calls.at(0).rect, disc);
    QCOMPARE(calls.at(0).brush, QBrush(Qt::magenta));
    QCOMPARE(calls.at(0).pen, QPen(Qt::darkGreen, 2));
    // The bounding rect stays as constructed even in the row where the disc is larger than it.
    QCOMPARE(handle.boundingRect(), rect);
}

void tst_AbstractHandle::paintsThroughTheScene()
{
    QGraphicsScene scene;
    RecordingStyling styling;
    auto *handle =
        addHandle<AbstractHandle>(scene, styling, QRectF(-15, -5, 30, 10), QPointF(100, 50));
    // Doubling the scale shows that the disc follows the item's transform: size 6 must come out as
    // 12 in the scene.
    handle->setTransform(QTransform::fromScale(2, 2));
    handle->setStylingObject(&styling);

    RecordingPaintDevice device;
    QPainter painter(&device);
    // Source and target rects are equal, so rendering adds no scaling of its own to the recorded
    // transforms.
    scene.render(&painter, QRectF(0, 0, 200, 200), QRectF(0, 0, 200, 200));
    painter.end();

    QList<DrawCall> ellipses;
    for (const DrawCall &call : device.calls()) {
        // Rendering a scene may record calls other than the handle's, so only ellipses are
        // counted.
        if (call.kind == DrawCall::Ellipse)
            ellipses << call;
    }
    QCOMPARE(ellipses.size(), 1);
    // The recorded rect is in the handle's coordinates. The call's transform then maps its centre
    // (0, 0) to the handle's position (100, 50).
    QCOMPARE(ellipses.at(0).rect, QRectF(-3, -3, 6, 6));
    QCOMPARE(ellipses.at(0).transform.map(ellipses.at(0).rect.center()), QPointF(100, 50));
    QCOMPARE(ellipses.at(0).transform.mapRect(ellipses.at(0).rect).size(), QSizeF(12, 12));
}

void tst_AbstractHandle::paintsNothingWithoutStyling_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("never set") << QStringLiteral("never");
    QTest::newRow("set to null") << QStringLiteral("null");
    QTest::newRow("destroyed by the host") << QStringLiteral("destroyed");
}

void tst_AbstractHandle::paintsNothingWithoutStyling()
{
    QFETCH(QString, how);

    AbstractHandle handle(QRectF(-10, -10, 20, 20));
    if (how != QLatin1String("never")) {
        auto *styling = new RecordingStyling;
        handle.setStylingObject(styling);
        // Shows that the styling was really stored; otherwise the null check below would pass
        // without proving anything.
        QCOMPARE(handle.stylingObject(), styling);
        if (how == QLatin1String("null"))
            handle.setStylingObject(nullptr);
        // Runs for both remaining rows. In "null" the handle has already let go of the object,
        // while in "destroyed" it still refers to it and must notice the deletion by itself.
        delete styling;
    }
    QVERIFY(!handle.stylingObject());
    QVERIFY(paintHandle(handle).isEmpty());
    QCOMPARE(handle.boundingRect(), QRectF(-10, -10, 20, 20));
}

void tst_AbstractHandle::takesPressesOverItsWholeRect_data()
{
    QTest::addColumn<bool>("styled");
    QTest::addColumn<QPointF>("scenePos");
    QTest::addColumn<bool>("hits");

    // The handle's rect (-10, -10, 20, 20) at (100, 100); its disc of size 6 covers far less.
    for (const bool styled : {true, false}) {
        const char *s = styled ? "styled" : "no styling";
        // The disc reaches only 3 units from the centre. (91, 91) is (-9, -9) in the handle and
        // (109.5, 109.5) is (9.5, 9.5), both off the disc but inside the rect, while (111, 100)
        // lies 1 unit beyond the right edge.
        QTest::addRow("%s, centre", s) << styled << QPointF(100, 100) << true;
        QTest::addRow("%s, top-left corner, off the disc", s) << styled << QPointF(91, 91) << true;
        QTest::addRow("%s, bottom-right corner, off the disc", s)
            << styled << QPointF(109.5, 109.5) << true;
        QTest::addRow("%s, just outside", s) << styled << QPointF(111, 100) << false;
    }
}

void tst_AbstractHandle::takesPressesOverItsWholeRect()
{
    QFETCH(bool, styled);
    QFETCH(QPointF, scenePos);
    QFETCH(bool, hits);

    QGraphicsScene scene;
    RecordingStyling styling;
    auto *handle =
        addHandle<GrabbingHandle>(scene, styling, QRectF(-10, -10, 20, 20), QPointF(100, 100));
    // Without this call the handle paints nothing, yet the same points must still hit it.
    if (styled)
        handle->setStylingObject(&styling);

    SceneMouse mouse(&scene);
    QCOMPARE(mouse.press(scenePos), hits);
    QCOMPARE(handle->presses.size(), hits ? 1 : 0);
    QCOMPARE(scene.mouseGrabberItem(), hits ? handle : nullptr);
    // The handle is only moved, not scaled or rotated, so subtracting its position gives local
    // coordinates: (91, 91) becomes (-9, -9).
    if (hits)
        QCOMPARE(handle->presses.first(), scenePos - QPointF(100, 100));
    mouse.release(scenePos);
}

void tst_AbstractHandle::usesTheNewStylingAtTheNextPaint()
{
    RecordingStyling first;
    RecordingStyling second;
    second.handleSizeValue = 4;
    AbstractHandle handle(QRectF(0, 0, 20, 20));

    handle.setStylingObject(&first);
    // The first styling keeps its default size of 10, so the disc starts at 10 - 5 = 5 on both
    // axes.
    QCOMPARE(paintHandle(handle).first().rect, QRectF(5, 5, 10, 10));
    handle.setStylingObject(&second);
    QCOMPARE(handle.stylingObject(), &second);
    // Storing it asks nothing of either styling object.
    QCOMPARE(second.log, QStringList());
    // Taken after the switch and before the next paint, so any later growth would mean that the
    // paint still asked the old styling.
    const int firstQueries = first.log.size();

    QCOMPARE(paintHandle(handle).first().rect, QRectF(8, 8, 4, 4));
    QCOMPARE(first.log.size(), firstQueries);
    // The three entries are the size, brush and pen queries of a single paint.
    QCOMPARE(second.log.size(), 3);
}

void tst_AbstractHandle::neverOwnsItsStyling()
{
    RecordingStyling styling;
    {
        // Leaving this block destroys the parent, which deletes the handle while the styling
        // outlives both.
        PlainObject parent;
        auto *handle = new AbstractHandle(QRectF(), &parent);
        handle->setStylingObject(&styling);
    }
    // A null parent shows that setStylingObject() did not adopt the object through Qt's
    // parent-child ownership either.
    QVERIFY(styling.parent() == nullptr);
    QCOMPARE(styling.handleSize(), 10); // still alive and usable after the handle died
}

QTEST_MAIN(tst_AbstractHandle)
#include "tst_abstracthandle.moc"
