// SPDX-License-Identifier: MIT
// Where a moving frame snaps: grid lines, other items' edges and centres, the scene rectangle,
// and which items never count.
#include "SnapEngine_p.h"

#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QRegularExpression>
#include <QTest>

using gvdecor::detail::SnapEngine;

namespace {

// Builds the item with its local rectangle at the origin and puts the place in its position, so
// its scene rectangle equals `rect`. Without a pen the bounding rectangle gains no half pen width,
// and the lines sit at whole numbers. The scene owns the item after addItem, so the returned
// pointer is only borrowed.
QGraphicsRectItem *addRect(QGraphicsScene *scene, const QRectF &rect)
{
    auto *item = new QGraphicsRectItem(QRectF(QPointF(), rect.size()));
    item->setPen(Qt::NoPen);
    item->setPos(rect.topLeft());
    scene->addItem(item);
    return item;
}

// Starts from default settings, in which no target is active (nothingSnapsWithEveryTargetOff
// checks that), so other items are the only thing such an engine can snap to.
SnapSettings itemSnapping()
{
    SnapSettings settings;
    settings.setItemSnappingEnabled(true);
    return settings;
}

} // namespace

// The slots share no members: each one builds its own settings, query and, where needed, scene. A
// slot ending in `_data` supplies the rows for the slot named without that ending, so the two must
// be renamed together.
class tst_SnapEngine : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void snapsToGridFromEitherSideWithinTolerance_data();
    void snapsToGridFromEitherSideWithinTolerance();
    void snapsEdgesAndCentresToAnotherItem_data();
    void snapsEdgesAndCentresToAnotherItem();
    void excludedItemsAndTheirDescendantsAreNoTargets_data();
    void excludedItemsAndTheirDescendantsAreNoTargets();
    void itemsBeyondReachAreNoTargets();
    void snapsToTheSceneRectangle();
    void gridWinsWhenNearerThanAnItem();
    void onlyTheFeaturesAskedForSnap();
    void aCacheFindsWhatAFreshQueryFinds();
    void nothingSnapsWithEveryTargetOff();
    void refusesBadSettings();
};

// Distances are given in pixels, so one expected result holds at every zoom. Three zooms, two axes
// and five distances make 30 rows.
void tst_SnapEngine::snapsToGridFromEitherSideWithinTolerance_data()
{
    QTest::addColumn<qreal>("zoom");
    QTest::addColumn<bool>("vertical");
    // Signed distance from the grid line, in screen pixels; the tolerance is 8.
    QTest::addColumn<qreal>("pixels");
    QTest::addColumn<bool>("snaps");

    const struct
    {
        const char *name;
        qreal zoom;
    } zooms[] = {{"1/4", 0.25}, {"1", 1}, {"4", 4}};
    const struct
    {
        const char *name;
        qreal pixels;
        bool snaps;
    } distances[] = {{"below, within", -7.5, true},
                     {"below, on the tolerance", -8, true},
                     {"below, just outside", -8.5, false},
                     {"above, within", 7.5, true},
                     {"above, just outside", 8.5, false}};
    for (const auto &zoom : zooms) {
        for (bool vertical : {false, true}) {
            for (const auto &distance : distances) {
                QTest::addRow("zoom %s, %s, %s", zoom.name, vertical ? "y" : "x", distance.name)
                    << zoom.zoom << vertical << distance.pixels << distance.snaps;
            }
        }
    }
}

void tst_SnapEngine::snapsToGridFromEitherSideWithinTolerance()
{
    QFETCH(qreal, zoom);
    QFETCH(bool, vertical);
    QFETCH(qreal, pixels);
    QFETCH(bool, snaps);

    SnapSettings settings;
    settings.setGridEnabled(true);
    settings.setGridSpacing(QSizeF(1000, 1000));
    settings.setGridOrigin(QPointF(30, -20));
    // Scene units covered by one screen pixel. At zoom 1/4 this is 4, so the tolerance of 8 pixels
    // spans 32 units; at zoom 4 it is 0.25 and spans 2.
    const qreal units = 1 / zoom;
    // The frame's low edge lies `pixels` from the grid line at 1030 (x) or 980 (y); its other
    // lines lie far from any.
    const QPointF line(1030, 980);
    // For -7.5 pixels at zoom 1/4 the offset is -30 units: the left edge goes to 1000, and the
    // snap has to answer with +30.
    const qreal offset = pixels * units;
    // Starts 300 units from the line on both axes. On x the edges and centre are then at 1330,
    // 1530 and 1730, at least 300 from the lines at 1030 and 2030, so the axis not under test
    // cannot snap even with 32 units of tolerance.
    QRectF frame(line.x() + 300, line.y() + 300, 400, 400);
    if (vertical)
        frame.moveTop(line.y() + offset);
    else
        frame.moveLeft(line.x() + offset);

    SnapEngine::Query query;
    query.frame = frame;
    query.unitsPerPixel = units;
    // The grid comes from the settings alone, so a null scene is enough here.
    const SnapEngine::Result result = SnapEngine(settings).snap(nullptr, query);

    QCOMPARE(vertical ? result.snappedY : result.snappedX, snaps);
    QVERIFY(!(vertical ? result.snappedX : result.snappedY));
    // The result is what must be added to the frame, so its sign is opposite to the distance from
    // the line. Without a snap it has to be zero, not the rejected distance.
    const QPointF expected =
        snaps ? (vertical ? QPointF(0, -offset) : QPointF(-offset, 0)) : QPointF();
    QCOMPARE(result.offset, expected);
    // Grid lines show no guide: the host draws its grid.
    QVERIFY(result.guides.isEmpty());
}

void tst_SnapEngine::snapsEdgesAndCentresToAnotherItem_data()
{
    QTest::addColumn<qreal>("left");
    QTest::addColumn<qreal>("expectedOffset");
    QTest::addColumn<qreal>("guideX");

    // The other item spans x 300 .. 400 (centre 350); the moving frame is 60 wide, so its
    // centre lies 30 right of its left edge. Tolerance 8 at zoom 1.
    QTest::newRow("left edge to left edge") << 303.0 << -3.0 << 300.0;
    // Two pairs are within tolerance here: the left edge is 4 from the centre at 350, and the
    // right edge at 406 is 6 from 400. The nearer pair must win.
    QTest::newRow("left edge to centre") << 346.0 << 4.0 << 350.0;
    QTest::newRow("left edge to right edge") << 405.0 << -5.0 << 400.0;
    QTest::newRow("centre to left edge") << 266.0 << 4.0 << 300.0;
    QTest::newRow("centre to centre") << 322.0 << -2.0 << 350.0;
    QTest::newRow("centre to right edge") << 377.0 << -7.0 << 400.0;
    QTest::newRow("right edge to left edge") << 235.0 << 5.0 << 300.0;
    // The left edge at 341.5 is 8.5 from the centre line at 350, just outside the tolerance, so
    // only the right edge at 401.5 can snap.
    QTest::newRow("right edge to right edge") << 341.5 << -1.5 << 400.0;
}

void tst_SnapEngine::snapsEdgesAndCentresToAnotherItem()
{
    QFETCH(qreal, left);
    QFETCH(qreal, expectedOffset);
    QFETCH(qreal, guideX);

    QGraphicsScene scene(QRectF(-1000, -1000, 3000, 3000));
    addRect(&scene, QRectF(300, 0, 100, 50));
    SnapEngine::Query query;
    // On y the frame has lines at 100, 120 and 140 and the other item at 0, 25 and 50. The closest
    // pair is 50 apart, so only x may snap.
    query.frame = QRectF(left, 100, 60, 40);
    const SnapEngine::Result result = SnapEngine(itemSnapping()).snap(&scene, query);

    QVERIFY(result.snappedX);
    QVERIFY(!result.snappedY);
    QCOMPARE(result.offset, QPointF(expectedOffset, 0));
    // One guide along the shared line, spanning both: the other item's top to the frame's
    // bottom.
    QCOMPARE(result.guides.size(), 1);
    QCOMPARE(result.guides.first(), QLineF(guideX, 0, guideX, 140));
}

void tst_SnapEngine::excludedItemsAndTheirDescendantsAreNoTargets_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<bool>("snaps");

    QTest::newRow("the member itself") << "member" << false;
    QTest::newRow("a child of the member") << "child" << false;
    QTest::newRow("an item marked ignored") << "ignored" << false;
    QTest::newRow("an item of its own") << "other" << true;
}

// In each row exactly one item stands at (103, 103), and only its relation to the excluded item
// changes. The "other" row is the control: it proves that this item would be a target if nothing
// ruled it out.
void tst_SnapEngine::excludedItemsAndTheirDescendantsAreNoTargets()
{
    QFETCH(QString, target);
    QFETCH(bool, snaps);

    QGraphicsScene scene(QRectF(-1000, -1000, 3000, 3000));
    // The member stands where the frame is about to be, 3 units off: its own lines are always
    // within tolerance of the moving frame's.
    QGraphicsRectItem *member = addRect(&scene, QRectF(103, 103, 50, 50));
    QGraphicsItem *excluded = member;
    if (target == QLatin1String("child")) {
        auto *holder = addRect(&scene, QRectF(-900, -900, 10, 10));
        auto *child = new QGraphicsRectItem(QRectF(0, 0, 50, 50), holder);
        child->setPen(Qt::NoPen);
        // A child's position is in its parent's coordinates, so the scene point has to be mapped
        // first: (103, 103) becomes (1003, 1003) relative to the holder at (-900, -900).
        child->setPos(holder->mapFromScene(QPointF(103, 103)));
        // The member would otherwise remain at the same place as the child without being excluded,
        // and the frame would snap to it. Deleting a graphics item also takes it out of its scene.
        delete member;
        member = nullptr;
        excluded = holder;
    } else if (target == QLatin1String("other")) {
        excluded = addRect(&scene, QRectF(-900, -900, 10, 10));
    } else if (target == QLatin1String("ignored")) {
        excluded = addRect(&scene, QRectF(-900, -900, 10, 10));
        // The member is not in the query's exclusions in this row, so the mark alone has to keep
        // it out. It is set through a static function, apart from the settings the engine is built
        // from.
        SnapSettings::setItemIgnored(member, true);
        QVERIFY(SnapSettings::isItemIgnored(member));
    }
    SnapEngine::Query query;
    query.frame = QRectF(100, 100, 50, 50);
    query.excluded[0] = excluded;
    const SnapEngine::Result result = SnapEngine(itemSnapping()).snap(&scene, query);

    QCOMPARE(result.snappedX, snaps);
    QCOMPARE(result.snappedY, snaps);
    // The item has the frame's size and is shifted by 3, so both edges and the centre all ask for
    // the same move of 3 on each axis.
    QCOMPARE(result.offset, snaps ? QPointF(3, 3) : QPointF());
    QCOMPARE(result.guides.isEmpty(), !snaps);
}

void tst_SnapEngine::itemsBeyondReachAreNoTargets()
{
    QGraphicsScene scene(QRectF(-5000, -5000, 10000, 10000));
    // Aligned on x with the frame's left edge, but 1000 units below it.
    addRect(&scene, QRectF(103, 1200, 50, 50));
    SnapSettings settings = itemSnapping();
    SnapEngine::Query query;
    query.frame = QRectF(100, 100, 50, 50);
    settings.setReach(200);
    // The gap from the frame's bottom at 150 to the item's top at 1200 is 1050 units, well over a
    // reach of 200.
    QVERIFY(!SnapEngine(settings).snap(&scene, query).snappedX);
    // Zoomed out to a sixth, the same reach covers six times the scene units.
    query.unitsPerPixel = 6;
    // Reach is measured in pixels: 200 pixels at 6 units each make 1200 units, which covers the
    // gap of 1050.
    QVERIFY(SnapEngine(settings).snap(&scene, query).snappedX);
    query.unitsPerPixel = 1;
    settings.setReach(1100);
    const SnapEngine::Result result = SnapEngine(settings).snap(&scene, query);
    QVERIFY(result.snappedX);
    QCOMPARE(result.offset.x(), 3.0);
}

void tst_SnapEngine::snapsToTheSceneRectangle()
{
    QGraphicsScene scene(QRectF(0, 0, 800, 600));
    SnapSettings settings;
    settings.setSceneRectSnappingEnabled(true);
    SnapEngine::Query query;
    // Right edge 6 left of the scene's, centre 3 above the scene's centre line.
    query.frame = QRectF(694, 277, 100, 40);
    // The right edge at 794 is 6 from 800 and the vertical centre at 297 is 3 from 300. Each axis
    // snaps by a different feature, and each guide runs the full length of the scene rectangle.
    const SnapEngine::Result result = SnapEngine(settings).snap(&scene, query);
    QVERIFY(result.snappedX);
    QVERIFY(result.snappedY);
    QCOMPARE(result.offset, QPointF(6, 3));
    QCOMPARE(result.guides.size(), 2);
    QVERIFY(result.guides.contains(QLineF(800, 0, 800, 600)));
    QVERIFY(result.guides.contains(QLineF(0, 300, 800, 300)));
}

void tst_SnapEngine::gridWinsWhenNearerThanAnItem()
{
    QGraphicsScene scene(QRectF(-1000, -1000, 3000, 3000));
    addRect(&scene, QRectF(106, 250, 40, 40));
    SnapSettings settings = itemSnapping();
    settings.setGridEnabled(true);
    settings.setGridSpacing(QSizeF(100, 1000));
    SnapEngine::Query query;
    // Only the left edge may count. The frame's centre starts at 107, just 1 from the item's left
    // edge at 106, and would beat the grid line that is 2 away.
    query.xFeatures = SnapEngine::Low;
    query.yFeatures = 0;
    query.frame = QRectF(102, 300, 10, 10);
    SnapEngine::Result result = SnapEngine(settings).snap(&scene, query);
    // The left edge at 102 is 2 from the grid line at 100 and 4 from the item at 106. Once moved
    // to 105 it is 5 from the grid and 1 from the item, so the winner changes.
    QCOMPARE(result.offset, QPointF(-2, 0));
    QVERIFY(result.guides.isEmpty());
    // Nearer the item, the item wins and shows its guide.
    query.frame.moveLeft(105);
    result = SnapEngine(settings).snap(&scene, query);
    QCOMPARE(result.offset, QPointF(1, 0));
    QCOMPARE(result.guides.size(), 1);
}

void tst_SnapEngine::onlyTheFeaturesAskedForSnap()
{
    QGraphicsScene scene(QRectF(-1000, -1000, 3000, 3000));
    addRect(&scene, QRectF(300, 0, 100, 50));
    SnapEngine::Query query;
    // The right edge is 2 from the item's left edge, as for a drag of the right handle.
    query.frame = QRectF(200, 100, 98, 40);
    query.xFeatures = SnapEngine::Low;
    // The left edge at 200 is 100 from the item. The right edge at 298 is within tolerance, but it
    // was not asked for and must not cause a snap.
    QVERIFY(!SnapEngine(itemSnapping()).snap(&scene, query).snappedX);
    query.xFeatures = SnapEngine::High;
    const SnapEngine::Result result = SnapEngine(itemSnapping()).snap(&scene, query);
    QVERIFY(result.snappedX);
    QCOMPARE(result.offset.x(), 2.0);
}

void tst_SnapEngine::aCacheFindsWhatAFreshQueryFinds()
{
    QGraphicsScene scene(QRectF(-5000, -5000, 10000, 10000));
    // Items on a pitch of 37 with sides of 23: lines of every kind near and far.
    for (int row = 0; row < 40; ++row) {
        for (int column = 0; column < 40; ++column)
            addRect(&scene, QRectF(column * 37 - 700, row * 37 - 700, 23, 23));
    }
    QGraphicsItem *member = addRect(&scene, QRectF(-2000, -2000, 50, 30));
    // The cache belongs to the caller and lives through the whole drag. Scene, settings and
    // exclusions stay the same meanwhile; only the frame moves.
    SnapEngine::Cache cache;
    const SnapEngine engine(itemSnapping());
    SnapEngine::Query query;
    query.excluded[0] = member;
    int snapped = 0;
    // A long drag across the items, far beyond the area the cache first read.
    for (int step = 0; step < 400; ++step) {
        query.frame = QRectF(-800 + step * 3.7, -760 + step * 2.9, 50, 30);
        const SnapEngine::Result cached = engine.snap(&scene, query, &cache);
        const SnapEngine::Result fresh = engine.snap(&scene, query);
        QCOMPARE(cached.offset, fresh.offset);
        QCOMPARE(cached.snappedX, fresh.snappedX);
        QCOMPARE(cached.snappedY, fresh.snappedY);
        // List equality covers order as well, so the cache has to yield the same guides in the
        // same sequence.
        QVERIFY2(cached.guides == fresh.guides,
                 qPrintable(QStringLiteral("step %1: %2 guides cached, %3 fresh")
                                .arg(step)
                                .arg(cached.guides.size())
                                .arg(fresh.guides.size())));
        snapped += cached.snappedX + cached.snappedY;
    }
    // Guards against 400 comparisons of empty results. Item lines lie at 0, 11.5 and 23 in each
    // pitch of 37, so over the items no point is more than 7 from a line and snaps are frequent.
    QVERIFY(snapped > 100);
}

void tst_SnapEngine::nothingSnapsWithEveryTargetOff()
{
    QGraphicsScene scene(QRectF(0, 0, 800, 600));
    // One unit from the frame on both axes, so it would be a target if item snapping were on.
    addRect(&scene, QRectF(101, 101, 50, 50));
    SnapEngine::Query query;
    query.frame = QRectF(100, 100, 50, 50);
    const SnapEngine::Result result = SnapEngine(SnapSettings()).snap(&scene, query);
    QVERIFY(!result.snappedX);
    QVERIFY(!result.snappedY);
    QCOMPARE(result.offset, QPointF());
    QVERIFY(!SnapSettings().isActive());
}

// Each setter must warn and keep the old value. QTest needs the expected message announced before
// the call that logs it, and fails the test if it never arrives.
void tst_SnapEngine::refusesBadSettings()
{
    SnapSettings settings;
    QTest::ignoreMessage(
        QtWarningMsg,
        QRegularExpression(QStringLiteral("^SnapSettings::setGridSpacing: ignoring 0 x 5")));
    settings.setGridSpacing(QSizeF(0, 5));
    QTest::ignoreMessage(
        QtWarningMsg, QRegularExpression(QStringLiteral("^SnapSettings::setGridOrigin: ignoring")));
    settings.setGridOrigin(QPointF(qQNaN(), 0));
    QTest::ignoreMessage(
        QtWarningMsg,
        QRegularExpression(QStringLiteral("^SnapSettings::setTolerance: ignoring -1")));
    settings.setTolerance(-1);
    QTest::ignoreMessage(
        QtWarningMsg, QRegularExpression(QStringLiteral("^SnapSettings::setReach: ignoring inf")));
    settings.setReach(qInf());
    // A refused value must leave no trace, not even its good half: the height 5 of the refused
    // spacing may not be stored either.
    QCOMPARE(settings, SnapSettings());
}

QTEST_MAIN(tst_SnapEngine)
#include "tst_snapengine.moc"
