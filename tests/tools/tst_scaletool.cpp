// SPDX-License-Identifier: MIT
#include <gvdecor/decoration/GroupDecoration.h>
#include <gvdecor/handles/ScaleHandle.h>
#include <gvdecor/tools/ScaleTool.h>
#include <gvdecor/transform/TransformHelpers.h>

#include "MoveEater.h"
#include "RecordingStyling.h"
#include "ScaleTesting.h"
#include "TestItems.h"
#include "ViewFixture.h"

#include <QGraphicsRectItem>
#include <QSignalSpy>
#include <QTest>

#include <cmath>

#include <memory>
#include <utility>

// Needed for the aspect mode column of appliesAvailableHandlesAndAspectMode_data(), since QTest
// holds column values by metatype.
Q_DECLARE_METATYPE(ScaleTool::AspectMode)

namespace {

// applyScale() is protected; this makes it reachable for the numeric cases.
class ExposedScaleTool : public ScaleTool
{
public:
    using ScaleTool::applyScale;
    using ScaleTool::ScaleTool;
};

// Where update() puts each handle for the frame (0, 0, 100, 50).
QPointF placeOn100x50(Qt::WindowFrameSection section)
{
    // Corners take the frame's corners and sides the middle of their edge, so the right handle is
    // at (100, 50 / 2). A section outside these eight gives (0, 0), the same point as the top left
    // corner.
    switch (section) {
    case Qt::TopLeftSection:
        return QPointF(0, 0);
    case Qt::TopSection:
        return QPointF(50, 0);
    case Qt::TopRightSection:
        return QPointF(100, 0);
    case Qt::RightSection:
        return QPointF(100, 25);
    case Qt::BottomRightSection:
        return QPointF(100, 50);
    case Qt::BottomSection:
        return QPointF(50, 50);
    case Qt::BottomLeftSection:
        return QPointF(0, 50);
    case Qt::LeftSection:
        return QPointF(0, 25);
    default:
        return QPointF();
    }
}

// Gives the data rows readable names. The literals have static storage, so the pointer stays valid
// for the caller.
const char *sectionName(Qt::WindowFrameSection section)
{
    switch (section) {
    case Qt::LeftSection:
        return "left";
    case Qt::TopLeftSection:
        return "top left";
    case Qt::TopSection:
        return "top";
    case Qt::TopRightSection:
        return "top right";
    case Qt::RightSection:
        return "right";
    case Qt::BottomRightSection:
        return "bottom right";
    case Qt::BottomSection:
        return "bottom";
    case Qt::BottomLeftSection:
        return "bottom left";
    default:
        return "none";
    }
}

// A rectangle (0, 0, 100, 50) at `pos`, turned by `angle` degrees about its origin. Wrapped alone,
// it turns the decoration with it and the frame is (0, 0, 100, 50) in the decoration's terms.
QGraphicsRectItem *frameItem(const QPointF &pos = QPointF(), qreal angle = 0)
{
    auto *item = new QGraphicsRectItem(QRectF(0, 0, 100, 50));
    item->setPen(Qt::NoPen); // a pen would widen the bounding rectangle
    item->setPos(pos);
    // An item turns about its own origin by default, here the rectangle's top left corner, so that
    // corner stays at pos for every angle.
    item->setRotation(angle);
    return item;
}

void addSectionRows()
{
    QTest::addColumn<Qt::WindowFrameSection>("section");
    // The sections are spelled out clockwise from the top left, so the rows come in the same order
    // on each run.
    for (Qt::WindowFrameSection section :
         {Qt::TopLeftSection, Qt::TopSection, Qt::TopRightSection, Qt::RightSection,
          Qt::BottomRightSection, Qt::BottomSection, Qt::BottomLeftSection, Qt::LeftSection})
        QTest::newRow(sectionName(section)) << section;
}

// A host's step: it leaves the decoration alone and may nudge the item instead.
class HostStepTool : public ScaleTool
{
public:
    // Only the right handle is offered, which matches the press at (100, 25) in the test that uses
    // this tool.
    HostStepTool(bool nudges)
        : ScaleTool({Qt::RightSection}, ScaleTool::IgnoreAspect)
        , m_nudges(nudges)
    {
    }

    // Counts the calls of applyScale(), so that a test can tell a step that changed nothing from a
    // step that never came.
    int steps = 0;

protected:
    // Anchor and factor are ignored, so the decoration's transform stays as it is. Moving the
    // first item is then the only trace a step can leave, and the drag has to be judged by the
    // items as well as by the decoration.
    void applyScale(GroupDecoration *group, const QPointF &, const QSizeF &) override
    {
        ++steps;
        // first() must not be called on an empty list, so a decoration without items only has its
        // step counted.
        if (m_nudges && !group->items().isEmpty())
            group->items().first()->moveBy(1, 0);
    }

private:
    bool m_nudges;
};

} // namespace

// The tests install a tool, wrap a frame of 100 by 50, drag handles and check three things: where
// the frame ends up, whether the anchor held, and how often contentEdited and geometryChanged were
// emitted. Expected frames and pointer targets are worked out before the drag, as the decoration's
// transform changes during it. Tools are declared before the scene, so they outlive the decoration
// unless a test destroys them on purpose.
class tst_ScaleTool : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void placesAndAnchorsEveryHandle_data();
    void placesAndAnchorsEveryHandle();
    void namesHandlesInCreationOrder();
    void tellsEachSectionsHandleName_data();
    void tellsEachSectionsHandleName();
    void appliesAvailableHandlesAndAspectMode_data();
    void appliesAvailableHandlesAndAspectMode();
    void emptyAvailableSetKeepsHandlesPlacedButHidden();
    void withoutDecorationOnlyStores();
    void nullStylingObjectLeavesHandlesAlone();
    void scaleStepCombinesAboutTheAnchor_data();
    void scaleStepCombinesAboutTheAnchor();
    void reportsTheOppositeHandleAsAnchor_data();
    void reportsTheOppositeHandleAsAnchor();
    void dragFollowsPointerAndHoldsAnchor_data();
    void dragFollowsPointerAndHoldsAnchor();
    void viewportDragScalesTheGroup();
    void longDragsReturnToTheStartingFrame_data();
    void longDragsReturnToTheStartingFrame();
    void neverCollapsesOrFlipsTheGroup_data();
    void neverCollapsesOrFlipsTheGroup();
    void dragOnAnEmptyDecorationChangesNothing();
    void editsOnlyWhenTheDragChangedTheGroup_data();
    void editsOnlyWhenTheDragChangedTheGroup();
    void judgesEachDragOnItsOwn();
    void flatFrameNeverRunsAway_data();
    void flatFrameNeverRunsAway();
    void refusesAStepThatBreaksTheTransform_data();
    void refusesAStepThatBreaksTheTransform();
    void survivesDestructionOfItsDecoration();
    void survivesDestructionOfAHandle();
    void handleSignalsAfterTheToolIsGoneDoNothing();
    void refusesANullDecoration();
};

void tst_ScaleTool::placesAndAnchorsEveryHandle_data()
{
    QTest::addColumn<Qt::WindowFrameSection>("section");
    QTest::addColumn<bool>("turned");
    // Both states run over the eight sections, which makes sixteen rows. The suffix keeps the row
    // names distinct.
    for (bool turned : {false, true}) {
        for (Qt::WindowFrameSection section : allScaleSections()) {
            const QByteArray name =
                QByteArray(sectionName(section)) + (turned ? ", turned 30 and zoomed" : "");
            QTest::newRow(name.constData()) << section << turned;
        }
    }
}

void tst_ScaleTool::placesAndAnchorsEveryHandle()
{
    QFETCH(Qt::WindowFrameSection, section);
    QFETCH(bool, turned);

    ScaleTool tool(allScaleSections(), ScaleTool::IgnoreAspect);
    DecoratedScene d;
    d.group->setTools({&tool});
    // A turned, zoomed decoration gives the handles a transform of their own, through which the
    // anchors have to be mapped.
    if (turned) {
        d.group->setPos(25, -15);
        d.wrap({frameItem(QPointF(25, -15), 30)});
        d.group->setViewScale(0.5);
    } else {
        d.wrap({frameItem()});
    }
    // The frame is the same in the decoration's own terms whether turned or not, which is why
    // placeOn100x50() serves both kinds of row.
    QVERIFY(nearPolygon(QPolygonF(d.group->itemsRect()), QPolygonF(QRectF(0, 0, 100, 50)), 1e-9));

    ScaleHandle *handle = scaleHandle(&tool, section);
    QVERIFY(handle);
    COMPARE_POINT(handle->pos(), placeOn100x50(section), 1e-9);
    const QPointF anchor = placeOn100x50(oppositeSection(section));
    // The handle keeps its anchor as its transform origin, in its own coordinates. Mapped to the
    // parent it must be the place of the opposite handle: (0, 25) for the right handle at (100,
    // 25).
    COMPARE_POINT(handle->mapToParent(handle->transformOriginPoint()), anchor, 1e-9);
    COMPARE_POINT(scaleHandle(&tool, oppositeSection(section))->pos(), anchor, 1e-9);
    QVERIFY(handle->isVisible());
    // As a child of the decoration the handle has its pos() in the decoration's terms, which the
    // comparisons above rely on.
    QCOMPARE(handle->parentItem(), d.group);
}

void tst_ScaleTool::tellsEachSectionsHandleName_data()
{
    QTest::addColumn<Qt::WindowFrameSection>("section");
    QTest::addColumn<QString>("name");
    // QTest stores a streamed string literal as a QString, so the plain literals fit the column.
    QTest::newRow("left") << Qt::LeftSection << "left_handle";
    QTest::newRow("top left") << Qt::TopLeftSection << "top_left_handle";
    QTest::newRow("top") << Qt::TopSection << "top_handle";
    QTest::newRow("top right") << Qt::TopRightSection << "top_right_handle";
    QTest::newRow("right") << Qt::RightSection << "right_handle";
    QTest::newRow("bottom right") << Qt::BottomRightSection << "bottom_right_handle";
    QTest::newRow("bottom") << Qt::BottomSection << "bottom_handle";
    QTest::newRow("bottom left") << Qt::BottomLeftSection << "bottom_left_handle";
    // This section and the title bar area are valid enum values that stand for no handle, so the
    // lookup must cope with them.
    QTest::newRow("no section") << Qt::NoSection << "";
    QTest::newRow("title bar") << Qt::TitleBarArea << "";
}

void tst_ScaleTool::tellsEachSectionsHandleName()
{
    // The name is checked twice: as the static function gives it, and on the handle that the tool
    // really made.
    QFETCH(Qt::WindowFrameSection, section);
    QFETCH(QString, name);
    QCOMPARE(ScaleTool::handleObjectName(section), name);

    ScaleTool tool(allScaleSections(), ScaleTool::IgnoreAspect);
    DecoratedScene d;
    // Nothing is wrapped here: installing the tool is enough to create the handles.
    d.group->setTools({&tool});
    ScaleHandle *handle = scaleHandle(&tool, section);
    // Where the section has no handle the lookup gives null, and a null QString is compared
    // instead of reading through the pointer.
    QCOMPARE(handle ? handle->objectName() : QString(), name);
}

void tst_ScaleTool::namesHandlesInCreationOrder()
{
    const QMap<Qt::WindowFrameSection, QString> names = {
        {Qt::LeftSection, QStringLiteral("left_handle")},
        {Qt::TopLeftSection, QStringLiteral("top_left_handle")},
        {Qt::TopSection, QStringLiteral("top_handle")},
        {Qt::TopRightSection, QStringLiteral("top_right_handle")},
        {Qt::RightSection, QStringLiteral("right_handle")},
        {Qt::BottomRightSection, QStringLiteral("bottom_right_handle")},
        {Qt::BottomSection, QStringLiteral("bottom_handle")},
        {Qt::BottomLeftSection, QStringLiteral("bottom_left_handle")},
    };
    // The exported map must hold exactly these eight pairs; a further entry would fail the
    // comparison too.
    QCOMPARE(handleObjectNames, names);

    ScaleTool tool(allScaleSections(), ScaleTool::IgnoreAspect);
    DecoratedScene d;
    d.group->setTools({&tool});
    d.wrap({frameItem()});

    // Handles of equal z-value stack in the order they were made: the later ones on top.
    QList<Qt::WindowFrameSection> order;
    // Gathers the handles found among the decoration's children, to be compared with the set that
    // the tool reports.
    QSet<AbstractHandle *> children;
    const QList<QGraphicsItem *> childItems = d.group->childItems();
    for (QGraphicsItem *child : childItems) {
        // toGraphicsObject() gives null for a plain item and qobject_cast passes null on, so
        // children that are not handles are skipped.
        auto *handle = qobject_cast<ScaleHandle *>(child->toGraphicsObject());
        if (!handle)
            continue;
        QCOMPARE(handle->objectName(), names.value(handle->section()));
        order.append(handle->section());
        children.insert(handle);
    }
    // Corners come first and sides last, so where handles overlap on a small frame a side handle
    // lies above a corner handle. Creating them in another order would change which one takes the
    // press.
    const QList<Qt::WindowFrameSection> expected = {
        Qt::TopLeftSection, Qt::TopRightSection, Qt::BottomLeftSection, Qt::BottomRightSection,
        Qt::TopSection,     Qt::BottomSection,   Qt::LeftSection,       Qt::RightSection};
    QCOMPARE(order, expected);
    QCOMPARE(tool.handles(), children);
    // The handles are children of the decoration but must not count as wrapped items.
    QCOMPARE(d.group->items().size(), 1);
}

void tst_ScaleTool::appliesAvailableHandlesAndAspectMode_data()
{
    QTest::addColumn<QSet<Qt::WindowFrameSection>>("sections");
    QTest::addColumn<ScaleTool::AspectMode>("mode");
    // Chooses the path under test: settings given to the constructor, or setters called when the
    // handles already exist.
    QTest::addColumn<bool>("afterInstall");

    const QSet<Qt::WindowFrameSection> corners = {Qt::TopLeftSection, Qt::TopRightSection,
                                                  Qt::BottomLeftSection, Qt::BottomRightSection};
    const QSet<Qt::WindowFrameSection> sides = {Qt::LeftSection, Qt::TopSection, Qt::RightSection,
                                                Qt::BottomSection};
    QTest::newRow("corners, keep aspect, from the constructor")
        << corners << ScaleTool::KeepAspect << false;
    QTest::newRow("corners, keep aspect, after installing")
        << corners << ScaleTool::KeepAspect << true;
    QTest::newRow("sides, ignore aspect, from the constructor")
        << sides << ScaleTool::IgnoreAspect << false;
    QTest::newRow("sides, ignore aspect, after installing")
        << sides << ScaleTool::IgnoreAspect << true;
    // The stored set must come back with the extra section in it, while among the real handles
    // only the left one shows.
    QTest::newRow("a section that names no handle is stored")
        << QSet<Qt::WindowFrameSection>{Qt::NoSection, Qt::LeftSection} << ScaleTool::KeepAspect
        << true;
}

void tst_ScaleTool::appliesAvailableHandlesAndAspectMode()
{
    QFETCH(QSet<Qt::WindowFrameSection>, sections);
    QFETCH(ScaleTool::AspectMode, mode);
    QFETCH(bool, afterInstall);

    // Installed with the opposite settings when the setters are to change existing handles.
    const ScaleTool::AspectMode other =
        mode == ScaleTool::KeepAspect ? ScaleTool::IgnoreAspect : ScaleTool::KeepAspect;
    // The tool starts with the complement of the wanted set and the other mode. For the corners
    // row that is the four sides and IgnoreAspect, so each handle has to change its visibility and
    // its mode when the setters run.
    ScaleTool tool(afterInstall ? allScaleSections() - sections : sections,
                   afterInstall ? other : mode);
    DecoratedScene d;
    d.group->setTools({&tool});
    d.wrap({frameItem()});
    if (afterInstall) {
        tool.setAvailableHandles(sections);
        tool.setAspectMode(mode);
    }

    QCOMPARE(tool.availableHandles(), sections);
    QCOMPARE(tool.aspectMode(), mode);
    // All eight handles exist whatever the set says; availability only decides which of them are
    // visible.
    QCOMPARE(tool.handles().size(), 8);
    for (Qt::WindowFrameSection section : allScaleSections()) {
        ScaleHandle *handle = scaleHandle(&tool, section);
        QVERIFY(handle);
        QCOMPARE(handle->isVisible(), sections.contains(section));
        // Hidden handles get the mode too, so one that is shown later already scales in the right
        // way.
        QCOMPARE(handle->isKeepingAspect(), mode == ScaleTool::KeepAspect);
    }
}

void tst_ScaleTool::emptyAvailableSetKeepsHandlesPlacedButHidden()
{
    ScaleTool tool({}, ScaleTool::IgnoreAspect);
    DecoratedScene d;
    d.group->setTools({&tool});
    d.wrap({frameItem()});

    // An empty set hides the handles but does not remove them. They are still placed and anchored
    // by the update cycle, so they are in position when they become available.
    QCOMPARE(tool.handles().size(), 8);
    for (Qt::WindowFrameSection section : allScaleSections()) {
        ScaleHandle *handle = scaleHandle(&tool, section);
        QVERIFY(handle);
        QVERIFY(!handle->isVisible());
        COMPARE_POINT(handle->pos(), placeOn100x50(section), 1e-12);
        COMPARE_POINT(handle->mapToParent(handle->transformOriginPoint()),
                      placeOn100x50(oppositeSection(section)), 1e-12);
    }
    // A hidden handle takes no press: the decoration under it is dragged instead.
    QSignalSpy edited(d.group, &GroupDecoration::contentEdited);
    // The press is one unit inside the corner, where the bottom right handle would lie if it were
    // shown. The pointer travels (20, 10), and the decoration's position takes up exactly that.
    d.mouse.drag(QPointF(99, 49), QPointF(119, 59));
    QCOMPARE(d.group->pos(), QPointF(20, 10));
    QCOMPARE(d.group->transform(), QTransform());
    // Moving the decoration is an edit as well, so the signal comes once here although nothing was
    // scaled.
    QCOMPARE(edited.count(), 1);
}

void tst_ScaleTool::withoutDecorationOnlyStores()
{
    // The tool is never installed in this test. Handles are made on installation, so the setters
    // and update() have none to work on and only the stored values may change.
    ScaleTool tool({Qt::TopSection}, ScaleTool::KeepAspect);
    QCOMPARE(tool.availableHandles(), QSet<Qt::WindowFrameSection>{Qt::TopSection});
    QCOMPARE(tool.aspectMode(), ScaleTool::KeepAspect);
    QVERIFY(tool.handles().isEmpty());
    tool.setAvailableHandles({Qt::LeftSection});
    tool.setAspectMode(ScaleTool::IgnoreAspect);
    tool.update(QRectF(0, 0, 100, 50));
    RecordingStyling styling;
    tool.setStylingObject(&styling);
    // The styling object is kept even with no handle to pass it to.
    QCOMPARE(tool.stylingObject(), &styling);
    QCOMPARE(tool.availableHandles(), QSet<Qt::WindowFrameSection>{Qt::LeftSection});
    QCOMPARE(tool.aspectMode(), ScaleTool::IgnoreAspect);
    QVERIFY(tool.handles().isEmpty());
}

void tst_ScaleTool::nullStylingObjectLeavesHandlesAlone()
{
    ScaleTool tool(allScaleSections(), ScaleTool::IgnoreAspect);
    RecordingStyling styling;
    DecoratedScene d;
    d.group->setTools({&tool});
    d.wrap({frameItem()});
    // The same pointers are compared after both changes of the styling object, so the test also
    // covers that the handles are not replaced.
    const QSet<AbstractHandle *> handles = tool.handles();
    for (AbstractHandle *handle : handles)
        QCOMPARE(handle->stylingObject(), nullptr);

    d.group->setStylingObject(&styling);
    QCOMPARE(tool.stylingObject(), &styling);
    for (AbstractHandle *handle : handles)
        QCOMPARE(handle->stylingObject(), &styling);

    // Null is stored by the tool but not handed on: the handles keep the styling object they had
    // before.
    d.group->setStylingObject(nullptr);
    QCOMPARE(tool.stylingObject(), nullptr);
    for (AbstractHandle *handle : handles)
        QCOMPARE(handle->stylingObject(), &styling);
}

void tst_ScaleTool::scaleStepCombinesAboutTheAnchor_data()
{
    QTest::addColumn<QPointF>("anchor");
    QTest::addColumn<QSizeF>("factor");
    // The width doubles and the height halves about (100, 50), so the top left corner goes from
    // (0, 0) to (100 - 200, 50 - 25) = (-100, 25).
    QTest::newRow("about the bottom right corner") << QPointF(100, 50) << QSizeF(2, 0.5);
    QTest::newRow("about the left side") << QPointF(0, 25) << QSizeF(1.25, 1);
    // The anchor need not be the place of a handle, nor lie on the frame at all.
    QTest::newRow("about a point off the frame") << QPointF(-30, 80) << QSizeF(0.75, 3);
    QTest::newRow("one and one changes nothing") << QPointF(100, 50) << QSizeF(1, 1);
}

void tst_ScaleTool::scaleStepCombinesAboutTheAnchor()
{
    QFETCH(QPointF, anchor);
    QFETCH(QSizeF, factor);

    ExposedScaleTool tool(allScaleSections(), ScaleTool::IgnoreAspect);
    DecoratedScene d;
    d.group->setTools({&tool});
    d.wrap({frameItem(QPointF(40, 10), 30)});
    // The starting state is taken before the step, because applyScale() changes the transform that
    // the expectations are built from.
    const QTransform before = d.group->transform();
    const QRectF frame = d.group->itemsRect();
    const QPointF anchorInScene = d.group->mapToScene(anchor);
    const QPolygonF expectedFrame = scaledFrame(d.group->sceneTransform(), frame, anchor, factor);
    QSignalSpy geometry(d.group, &GroupDecoration::geometryChanged);

    tool.applyScale(d.group, anchor, factor);

    // Chained QTransform calls act on a point in reverse order: it is moved by minus the anchor,
    // scaled, then moved back. The anchor itself goes to zero and returns unchanged.
    const QTransform step = QTransform::fromTranslate(anchor.x(), anchor.y())
                                .scale(factor.width(), factor.height())
                                .translate(-anchor.x(), -anchor.y());
    // With Qt's product the left operand acts first, so the scaling happens along the decoration's
    // own axes and the turn comes after it. The other order would shear the turned frame.
    const QTransform expected = step * before;
    const QTransform actual = d.group->transform();
    // Three points that are not on one line fix an affine transform; the fourth checks it at the
    // far corner, where an error in the scale shows most.
    for (const QPointF &p : {QPointF(0, 0), QPointF(1, 0), QPointF(0, 1), QPointF(100, 50)})
        COMPARE_POINT(actual.map(p), expected.map(p), 1e-9);
    // One step gives one signal, also in the row whose factors are one and one.
    QCOMPARE(geometry.count(), 1);
    COMPARE_POINT(d.group->mapToScene(anchor), anchorInScene, 1e-9);
    QVERIFY(nearPolygon(d.sceneFrame(), expectedFrame, 1e-9));
    // The wrapped item scales with the decoration; the frame in its own terms stays.
    QVERIFY(nearPolygon(QPolygonF(d.group->itemsRect()), QPolygonF(frame), 1e-9));
    // The update cycle re-placed the handles on the scaled frame.
    ScaleHandle *corner = scaleHandle(&tool, Qt::BottomRightSection);
    // Point 2 of a polygon made from a rectangle is its bottom right corner, the place of this
    // handle.
    COMPARE_POINT(sceneCentre(corner), expectedFrame.at(2), 1e-9);
}

void tst_ScaleTool::reportsTheOppositeHandleAsAnchor_data()
{
    addSectionRows();
}

void tst_ScaleTool::reportsTheOppositeHandleAsAnchor()
{
    QFETCH(Qt::WindowFrameSection, section);
    ScaleTool tool(allScaleSections(), ScaleTool::IgnoreAspect);
    DecoratedScene d;
    d.group->setTools({&tool});
    d.wrap({frameItem(QPointF(40, 10), 30)});
    ScaleHandle *handle = scaleHandle(&tool, section);
    // The anchor is read from the opposite handle before the drag, in the decoration's terms.
    const QPointF opposite = scaleHandle(&tool, oppositeSection(section))->pos();
    QSignalSpy changed(handle, &ScaleHandle::scaleChanged);

    // Outwards, away from the anchor, by a tenth of the frame.
    const QPointF outwards = handle->pos() + (handle->pos() - opposite) * 0.1;
    d.dragHandle(handle, d.group->mapToScene(outwards), 4);

    // The drag is made in four moves and each of them is reported once.
    QCOMPARE(changed.count(), 4);
    for (const QList<QVariant> &emission : std::as_const(changed)) {
        // The anchor stays the same in all emissions although the group grows: the growth goes
        // into the decoration's transform, and the frame in its own terms does not change.
        COMPARE_POINT(emission.at(0).toPointF(), opposite, 1e-9);
        // Guards against a handle that reports its own place instead of the opposite one.
        QVERIFY(!nearPoint(emission.at(0).toPointF(), handle->pos(), 1));
    }
}

void tst_ScaleTool::dragFollowsPointerAndHoldsAnchor_data()
{
    QTest::addColumn<Qt::WindowFrameSection>("section");
    QTest::addColumn<bool>("keepAspect");
    QTest::addColumn<QPointF>("offset"); // of the pointer, in the decoration's terms at the start
    QTest::addColumn<QSizeF>("factor");

    // The pointer's offset is divided by the frame's extent: 1 + 40 / 100 = 1.4 and 1 + 10 / 50 =
    // 1.2.
    QTest::newRow("bottom right corner")
        << Qt::BottomRightSection << false << QPointF(40, 10) << QSizeF(1.4, 1.2);
    QTest::newRow("top left corner")
        << Qt::TopLeftSection << false << QPointF(-20, -25) << QSizeF(1.2, 1.5);
    // Here the top edge moves down by 10, so the height shrinks to 40 of 50 and the factor is 0.8,
    // although the offset on y is positive.
    QTest::newRow("corner pulled inwards")
        << Qt::TopRightSection << false << QPointF(-50, 10) << QSizeF(0.5, 0.8);
    // A side handle moves one axis only, so the 30 on y must have no effect.
    QTest::newRow("right side") << Qt::RightSection << false << QPointF(40, 30) << QSizeF(1.4, 1);
    QTest::newRow("top side") << Qt::TopSection << false << QPointF(15, -25) << QSizeF(1, 1.5);
    // The pointer is projected on the line from the anchor through the grabbed spot.
    QTest::newRow("keep aspect corner")
        << Qt::BottomRightSection << true << QPointF(40, 10) << QSizeF(1.36, 1.36);
    // From the left side's centre to the right handle the line is horizontal, so only the 140
    // along x counts and gives 1.4 for both axes.
    QTest::newRow("keep aspect side")
        << Qt::RightSection << true << QPointF(40, 30) << QSizeF(1.4, 1.4);
    // The bottom edge goes up by 10 of 50, so both axes shrink to 0.8; the 20 on x is across the
    // line and drops out.
    QTest::newRow("keep aspect bottom side")
        << Qt::BottomSection << true << QPointF(-20, -10) << QSizeF(0.8, 0.8);
}

void tst_ScaleTool::dragFollowsPointerAndHoldsAnchor()
{
    QFETCH(Qt::WindowFrameSection, section);
    QFETCH(bool, keepAspect);
    QFETCH(QPointF, offset);
    QFETCH(QSizeF, factor);

    ScaleTool tool(allScaleSections(),
                   keepAspect ? ScaleTool::KeepAspect : ScaleTool::IgnoreAspect);
    DecoratedScene d;
    d.group->setTools({&tool});
    d.wrap({frameItem(QPointF(30, 40), 30)});
    const qreal viewScale = 0.5;
    d.group->setViewScale(viewScale);
    // A precondition: wrapping one turned item turned the decoration with it, so the factors below
    // are measured along turned axes.
    QCOMPARE(Tessel::ExtractRotation(d.group->transform()), 30.0);

    ScaleHandle *handle = scaleHandle(&tool, section);
    ScaleHandle *anchorHandle = scaleHandle(&tool, oppositeSection(section));
    const QPointF anchorBefore = sceneCentre(anchorHandle);
    // Has to be computed before the drag, since it starts from the transform of that moment.
    const QPolygonF expectedFrame =
        scaledFrame(d.group->sceneTransform(), d.group->itemsRect(), anchorHandle->pos(), factor);
    // The offset is in the decoration's terms, which the drag itself stretches, so the target is
    // fixed as a scene point first.
    const QPointF pointer = d.group->mapToScene(handle->pos() + offset);
    QSignalSpy edited(d.group, &GroupDecoration::contentEdited);

    d.dragHandle(handle, pointer);

    COMPARE_POINT(sceneCentre(anchorHandle), anchorBefore, 1e-9);
    QVERIFY(nearPolygon(d.sceneFrame(), expectedFrame, 1e-9));
    // Wrapping left the decoration unscaled, so the scales after the drag are the factors
    // themselves.
    COMPARE_SIZE(axisScales(d.group->transform()), factor, 1e-12);
    // With the aspect kept the pointer may lie off the line that the handle travels on, so the
    // handle need not end up under it.
    if (!keepAspect) {
        // The grabbed centre is under the pointer along the axes the handle moves.
        const QPointF miss = d.group->mapFromScene(pointer) - handle->pos();
        // Top and bottom handles leave the width alone, so a miss on x is expected for them and
        // goes unchecked.
        if (section != Qt::TopSection && section != Qt::BottomSection)
            QVERIFY2(std::abs(miss.x()) < 1e-9, qPrintable(describe(miss)));
        if (section != Qt::LeftSection && section != Qt::RightSection)
            QVERIFY2(std::abs(miss.y()) < 1e-9, qPrintable(describe(miss)));
    }
    // Handles keep their size on screen and turn with the group, unsheared.
    const QSet<AbstractHandle *> handles = tool.handles();
    for (AbstractHandle *h : handles) {
        const QTransform t = h->sceneTransform();
        // The group's stretch must not reach the handles: after a scale of 1.4 by 1.2 they still
        // measure 0.5 on both axes.
        COMPARE_SIZE(axisScales(t), QSizeF(viewScale, viewScale), 1e-12);
        // The dot product of the two transformed axes is zero just when they are still at a right
        // angle.
        QVERIFY(std::abs(t.m11() * t.m21() + t.m12() * t.m22()) < 1e-12);
        QVERIFY(std::abs(Tessel::ExtractRotation(t) - 30.0) < 1e-9);
    }
    // The whole drag counts as one edit, however many moves it was made of.
    QCOMPARE(edited.count(), 1);
}

// Runs the drag through a shown view and its viewport coordinates, where the other tests send
// positions in the scene. Positions are whole pixels here, so the results are compared with wider
// tolerances.
void tst_ScaleTool::viewportDragScalesTheGroup()
{
    ScaleTool tool(allScaleSections(), ScaleTool::IgnoreAspect);
    ViewFixture v;
    auto *group = new GroupDecoration;
    v.scene.addItem(group);
    group->setTools({&tool});
    QGraphicsRectItem *item = frameItem(QPointF(-60, -40), 30);
    v.scene.addItem(item);
    group->setItems({item});
    // The view has to be up before positions are mapped, as the viewport coordinates below depend
    // on it.
    QVERIFY(v.show());

    ScaleHandle *handle = scaleHandle(&tool, Qt::BottomRightSection);
    ScaleHandle *anchorHandle = scaleHandle(&tool, Qt::TopLeftSection);
    const QPointF anchorBefore = sceneCentre(anchorHandle);
    QSignalSpy edited(group, &GroupDecoration::contentEdited);
    QSignalSpy changed(handle, &ScaleHandle::scaleChanged);
    const QPoint from = v.toViewport(handle);
    const QPoint to = from + QPoint(40, 30);
    // The expected factors, measured along the turned frame's axes.
    const QPointF travel =
        group->mapFromScene(v.view.mapToScene(to)) - group->mapFromScene(v.view.mapToScene(from));
    // The factors come from the pointer's travel and not from the handle's centre, because the
    // press on a whole pixel may miss the centre slightly.
    const QSizeF factor(1 + travel.x() / 100, 1 + travel.y() / 50);
    // Back to back, without the event loop in between, as a busy view may deliver them.
    v.drag(from, to);

    QVERIFY(changed.count() > 0);
    QCOMPARE(edited.count(), 1);
    // After the release no item may still hold the mouse; otherwise the second drag would go to
    // the wrong one.
    QCOMPARE(v.scene.mouseGrabberItem(), nullptr);
    COMPARE_POINT(sceneCentre(anchorHandle), anchorBefore, 1e-9);
    // The press lands on a whole pixel, within half a pixel of the centre on each axis.
    COMPARE_POINT(sceneCentre(handle), v.view.mapToScene(to), 1.0);
    // An error of one unit on the side that is 50 long makes 0.02 in the factor, so the tolerance
    // allows for whole pixels.
    COMPARE_SIZE(axisScales(group->transform()), factor, 0.02);
    QCOMPARE(handle->cursor().shape(), Qt::OpenHandCursor);

    // A second drag at once, grabbing the handle where the first one left it, takes it back.
    v.drag(v.toViewport(handle), from);
    // The count goes on from the first drag: each of the two is an edit of its own, even though
    // the second restores the frame.
    QCOMPARE(edited.count(), 2);
    COMPARE_POINT(sceneCentre(anchorHandle), anchorBefore, 1e-9);
    COMPARE_POINT(sceneCentre(handle), v.view.mapToScene(from), 1.0);
    // The handle is back at the pixel it started from, so both factors return to one within the
    // rounding to pixels.
    COMPARE_SIZE(axisScales(group->transform()), QSizeF(1, 1), 0.02);
}

void tst_ScaleTool::longDragsReturnToTheStartingFrame_data()
{
    QTest::addColumn<Qt::WindowFrameSection>("section");
    QTest::addColumn<bool>("keepAspect");
    QTest::addColumn<QPointF>("offset"); // in the decoration's terms at the start

    // The drags go far enough to matter: this one ends at factors 2.6 and 2.4, the inward corner
    // at 0.55 and 0.4.
    QTest::newRow("corner") << Qt::BottomRightSection << false << QPointF(160, 70);
    QTest::newRow("corner inwards") << Qt::TopLeftSection << false << QPointF(45, 30);
    QTest::newRow("side") << Qt::LeftSection << false << QPointF(-230, 90);
    QTest::newRow("keep aspect corner") << Qt::BottomLeftSection << true << QPointF(-120, 200);
}

void tst_ScaleTool::longDragsReturnToTheStartingFrame()
{
    QFETCH(Qt::WindowFrameSection, section);
    QFETCH(bool, keepAspect);
    QFETCH(QPointF, offset);

    ScaleTool tool(allScaleSections(),
                   keepAspect ? ScaleTool::KeepAspect : ScaleTool::IgnoreAspect);
    DecoratedScene d;
    d.group->setTools({&tool});
    d.wrap({frameItem(QPointF(30, 40), 30)});
    ScaleHandle *handle = scaleHandle(&tool, section);
    const QPolygonF startFrame = d.sceneFrame();
    const QPointF start = sceneCentre(handle);
    const QPointF target = d.group->mapToScene(handle->pos() + offset);
    const qreal diagonal = std::hypot(100.0, 50.0);

    // Rounding errors of single steps would add up over 4000 moves, so a scheme that loses a
    // little at each of them fails the comparison with the starting frame.
    const int moves = 2000;
    QSignalSpy changed(handle, &ScaleHandle::scaleChanged);
    d.mouse.press(start);
    // Each position is computed afresh from i and not by adding up increments, so the pointer's
    // own path brings in no drift.
    for (int i = 1; i <= moves; ++i)
        d.mouse.move(start + (target - start) * (qreal(i) / moves));
    const QPolygonF farFrame = d.sceneFrame();
    // Starts at moves - 1 because the pointer is already at the far end, and runs to 0, which is
    // exactly the press point.
    for (int i = moves - 1; i >= 0; --i)
        d.mouse.move(start + (target - start) * (qreal(i) / moves));
    d.mouse.release(start);

    // Each move out and back must be reported, 4000 in all; dropped moves would make the check on
    // drift weaker than it looks.
    QCOMPARE(changed.count(), 2 * moves);
    // Makes sure that the group really changed on the way, as a drag without effect would pass the
    // comparison below.
    QVERIFY(!nearPolygon(farFrame, startFrame, 10));
    QVERIFY2(nearPolygon(d.sceneFrame(), startFrame, 1e-9 * diagonal),
             qPrintable(describe(d.sceneFrame().at(2)) + QStringLiteral(" vs ")
                        + describe(startFrame.at(2))));
    COMPARE_SIZE(axisScales(d.group->transform()), QSizeF(1, 1), 1e-9);
}

void tst_ScaleTool::neverCollapsesOrFlipsTheGroup_data()
{
    QTest::addColumn<Qt::WindowFrameSection>("section");
    QTest::addColumn<bool>("keepAspect");
    QTest::addColumn<QPointF>("pos");
    QTest::addColumn<qreal>("angle");
    QTest::addColumn<int>("steps"); // of the drag to the handle's mirror image across its anchor
    QTest::addColumn<QSizeF>("stop"); // factor of the last move that kept the group upright

    // Upright at the origin, every mapping is exact: the fifth of ten steps lands on the anchor.
    const QPointF origin;
    // The pointer goes to the mirror image, so after i of ten moves the factor is 1 - 2i / 10: 0.2
    // at the fourth, 0 at the fifth and negative from the sixth on. The last one that may be
    // applied is 0.2.
    QTest::newRow("corner onto and past its anchor")
        << Qt::BottomRightSection << false << origin << 0.0 << 10 << QSizeF(0.2, 0.2);
    // Only x belongs to the right handle, so the height keeps its factor of one.
    QTest::newRow("side onto and past its anchor")
        << Qt::RightSection << false << origin << 0.0 << 10 << QSizeF(0.2, 1);
    QTest::newRow("keep aspect corner onto and past its anchor")
        << Qt::BottomRightSection << true << origin << 0.0 << 10 << QSizeF(0.2, 0.2);
    QTest::newRow("keep aspect side onto and past its anchor")
        << Qt::BottomSection << true << origin << 0.0 << 10 << QSizeF(0.2, 0.2);
    // Turned and moved, the pointer reaches the anchor only up to rounding: a tiny positive
    // factor there must not pass.
    const QPointF off(37.3, 11.9);
    QTest::newRow("turned corner onto its anchor up to rounding")
        << Qt::TopLeftSection << false << off << 8.0 << 10 << QSizeF(0.2, 0.2);
    QTest::newRow("turned side onto its anchor up to rounding")
        << Qt::TopSection << false << off << 22.0 << 10 << QSizeF(1, 0.2);
    QTest::newRow("turned keep aspect corner onto its anchor up to rounding")
        << Qt::BottomLeftSection << true << off << 15.0 << 10 << QSizeF(0.2, 0.2);
    // Seven moves step over the anchor without touching it: 1 - 6 / 7 = 1 / 7 at the third, then
    // -1 / 7 at the fourth.
    QTest::newRow("turned corner past its anchor")
        << Qt::BottomLeftSection << false << origin << 30.0 << 7 << QSizeF(1.0 / 7, 1.0 / 7);
}

void tst_ScaleTool::neverCollapsesOrFlipsTheGroup()
{
    QFETCH(Qt::WindowFrameSection, section);
    QFETCH(bool, keepAspect);
    QFETCH(QPointF, pos);
    QFETCH(qreal, angle);
    QFETCH(int, steps);
    QFETCH(QSizeF, stop);

    ScaleTool tool(allScaleSections(),
                   keepAspect ? ScaleTool::KeepAspect : ScaleTool::IgnoreAspect);
    DecoratedScene d;
    d.group->setTools({&tool});
    d.wrap({frameItem(pos, angle)});
    // Small handles, so that on the shrunk frame the press still finds the dragged one on top.
    d.group->setViewScale(0.1);
    ScaleHandle *handle = scaleHandle(&tool, section);
    ScaleHandle *anchorHandle = scaleHandle(&tool, oppositeSection(section));
    const QPointF start = sceneCentre(handle);
    const QPointF anchor = sceneCentre(anchorHandle);
    const QPolygonF startFrame = d.sceneFrame();
    // Computed from the starting transform with the last allowed factor; later moves must leave
    // the frame exactly there.
    const QPolygonF stopFrame =
        scaledFrame(d.group->sceneTransform(), d.group->itemsRect(), anchorHandle->pos(), stop);
    const qreal determinant = d.group->transform().determinant();

    // The target lies as far beyond the anchor as the handle started in front of it, which is a
    // factor of -1 at the end.
    d.dragHandle(handle, anchor + (anchor - start), steps);

    const QTransform t = d.group->transform();
    for (qreal m : {t.m11(), t.m12(), t.m21(), t.m22(), t.dx(), t.dy()})
        QVERIFY(std::isfinite(m));
    // Rules out a collapse and a flip of one axis. When both axes flip the determinant stays
    // positive, as in -0.2 * -0.2 = 0.04, so that case is caught by the comparison with stopFrame
    // below.
    QVERIFY(t.determinant() > 0);
    QVERIFY(determinant > 0);
    QVERIFY(nearPolygon(d.sceneFrame(), stopFrame, 1e-9));
    COMPARE_POINT(sceneCentre(anchorHandle), anchor, 1e-9);

    // The group is small but whole: a drag back restores it.
    d.dragHandle(handle, start, steps);
    // Shows that the refused moves left nothing behind and that the small group can still be
    // grabbed and scaled up again.
    QVERIFY(nearPolygon(d.sceneFrame(), startFrame, 1e-9 * std::hypot(100.0, 50.0)));
    COMPARE_SIZE(axisScales(d.group->transform()), QSizeF(1, 1), 1e-9);
}

void tst_ScaleTool::dragOnAnEmptyDecorationChangesNothing()
{
    ScaleTool tool(allScaleSections(), ScaleTool::IgnoreAspect);
    DecoratedScene d;
    d.group->setTools({&tool});
    // The spies start after the tool is installed, so signals from the setup are not counted.
    QSignalSpy edited(d.group, &GroupDecoration::contentEdited);
    QSignalSpy geometry(d.group, &GroupDecoration::geometryChanged);

    // Every handle sits on its anchor: there is no extent to scale.
    d.mouse.drag(QPointF(0, 0), QPointF(30, 20));
    // The mouse must be free after the release, even though the drag had nothing to scale.
    QVERIFY(d.scene.mouseGrabberItem() == nullptr);
    QCOMPARE(d.group->transform(), QTransform());
    // With an extent of zero there is no factor to form from the pointer's travel, so no step may
    // reach the decoration: neither the transform nor the signals show one.
    QCOMPARE(geometry.count(), 0);
    QCOMPARE(edited.count(), 0);
    for (AbstractHandle *handle : tool.handles())
        QCOMPARE(handle->pos(), QPointF(0, 0));
}

void tst_ScaleTool::editsOnlyWhenTheDragChangedTheGroup_data()
{
    // The name picks the tool in the test: "scale" is the real one, "idle" and "nudge" are the
    // host's tool without and with moving the item.
    QTest::addColumn<QString>("tool");
    QTest::addColumn<QList<QPointF>>("moves");
    QTest::addColumn<bool>("eatMoves");
    QTest::addColumn<int>("edits");

    // The right handle starts at (100, 25); the anchor is the left one at (0, 25).
    const QList<QPointF> wider = {QPointF(120, 25), QPointF(150, 25)};
    // Two moves that both change the frame still make a single edit at the release.
    QTest::newRow("drag") << QStringLiteral("scale") << wider << false << 1;
    QTest::newRow("moves taken by the host") << QStringLiteral("scale") << wider << true << 0;
    // The pointer ends 50 beyond the anchor, which would be a factor of -0.5, so the only move is
    // refused and nothing was edited.
    QTest::newRow("every move dropped, past the anchor")
        << QStringLiteral("scale") << QList<QPointF>({QPointF(-50, 25)}) << false << 0;
    // The group did change on the way but is back at its start when the button goes up, so the
    // comparison of start and end finds no edit.
    QTest::newRow("out and back to the press point, released elsewhere")
        << QStringLiteral("scale") << QList<QPointF>({QPointF(150, 25), QPointF(100, 25)}) << false
        << 0;
    QTest::newRow("host step that changes nothing")
        << QStringLiteral("idle") << wider << false << 0;
    // The decoration itself does not change here, so the edit can only be noticed from the wrapped
    // item's new place.
    QTest::newRow("host step that moves the item")
        << QStringLiteral("nudge") << wider << false << 1;
}

void tst_ScaleTool::editsOnlyWhenTheDragChangedTheGroup()
{
    QFETCH(QString, tool);
    QFETCH(QList<QPointF>, moves);
    QFETCH(bool, eatMoves);
    QFETCH(int, edits);

    // Both tools are made, but only the one named by the row is installed. Each offers just the
    // right handle.
    ScaleTool scale({Qt::RightSection}, ScaleTool::IgnoreAspect);
    HostStepTool host(tool == QLatin1String("nudge"));
    DecoratedScene d;
    d.group->setTools({tool == QLatin1String("scale") ? static_cast<ScaleTool *>(&scale) : &host});
    d.wrap({frameItem()});
    QSignalSpy edited(d.group, &GroupDecoration::contentEdited);
    // Made only for the row that eats the moves. It is declared after the scene, so it is
    // destroyed before the scene it was given.
    std::unique_ptr<MoveEater> eater(eatMoves ? new MoveEater(&d.scene) : nullptr);

    const QPointF press(100, 25);
    d.mouse.press(press);
    for (const QPointF &to : moves)
        d.mouse.move(to);
    // Released away from the press point, so the handle reports a finished drag each time.
    d.mouse.release(press + QPointF(0, 7));
    QCOMPARE(edited.count(), edits);
    // Proves that the host's step ran for every move, so a count of zero edits comes from the step
    // and not from a drag that missed the handle.
    if (tool != QLatin1String("scale"))
        QCOMPARE(host.steps, moves.size());
}

// Two drags in a row, neither of which may report an edit. The first changes the frame without
// announcing it, and the second must not be blamed for that change.
void tst_ScaleTool::judgesEachDragOnItsOwn()
{
    ScaleTool tool({Qt::RightSection}, ScaleTool::IgnoreAspect);
    DecoratedScene d;
    d.group->setTools({&tool});
    d.wrap({frameItem()});
    QSignalSpy edited(d.group, &GroupDecoration::contentEdited);

    // Released where it was pressed, a drag reports no end of its own.
    d.mouse.press(QPointF(100, 25));
    d.mouse.move(QPointF(150, 25));
    d.mouse.release(QPointF(100, 25));
    QCOMPARE(edited.count(), 0);
    // The frame is 150 wide although no edit was reported, so the next press has to be at the
    // handle's new place (150, 25).
    COMPARE_POINT(d.group->mapToScene(d.group->itemsRect().topRight()), QPointF(150, 0), 1e-9);

    // Along the handle's free axis: a step that changes nothing.
    d.mouse.press(QPointF(150, 25));
    d.mouse.move(QPointF(150, 40));
    d.mouse.release(QPointF(150, 40));
    // Compared with the state before the first drag the group is wider. Only a comparison that
    // starts afresh at each press gives zero here.
    QCOMPARE(edited.count(), 0);
}

void tst_ScaleTool::flatFrameNeverRunsAway_data()
{
    QTest::addColumn<Qt::WindowFrameSection>("section");
    QTest::addColumn<bool>("keepAspect");
    QTest::addColumn<QPointF>("travel");
    // Each of the four directions runs with and without keeping the aspect, which makes eight
    // rows.
    for (bool keep : {false, true}) {
        const char *mode = keep ? ", keep aspect" : "";
        QTest::newRow(QByteArray("top, across the line").append(mode).constData())
            << Qt::TopSection << keep << QPointF(0, -20);
        QTest::newRow(QByteArray("bottom, across the line").append(mode).constData())
            << Qt::BottomSection << keep << QPointF(0, 20);
        QTest::newRow(QByteArray("right, along the line").append(mode).constData())
            << Qt::RightSection << keep << QPointF(20, 0);
        QTest::newRow(QByteArray("bottom right, diagonally").append(mode).constData())
            << Qt::BottomRightSection << keep << QPointF(20, 20);
    }
}

void tst_ScaleTool::flatFrameNeverRunsAway()
{
    QFETCH(Qt::WindowFrameSection, section);
    QFETCH(bool, keepAspect);
    QFETCH(QPointF, travel);
    ScaleTool tool(allScaleSections(),
                   keepAspect ? ScaleTool::KeepAspect : ScaleTool::IgnoreAspect);
    DecoratedScene d;
    d.group->setTools({&tool});
    // A horizontal line: the frame has no height, so a grab offset is all a press has on y.
    auto *line = new SizedObject(QSizeF(100, 0));
    d.wrap({line});
    // The length is taken before the drag, as the base for the largest growth allowed below.
    const QRectF lineScene = line->sceneBoundingRect();

    // On a flat frame opposite handles coincide: show only the one under test.
    tool.setAvailableHandles({section});
    ScaleHandle *handle = scaleHandle(&tool, section);
    // The offset puts the pointer 4 away from the line. Dividing by that as if it were the frame's
    // extent would give (4 + 20) / 4 = 6 for the first move, and repeated over twelve moves the
    // factor would run into billions.
    const QPointF grab = sceneCentre(handle) + QPointF(3, 4);
    d.mouse.press(grab);
    // Without this check the rows that expect no change would also pass if the press had missed
    // the handle.
    QCOMPARE(d.scene.mouseGrabberItem(), handle);
    for (int i = 1; i <= 12; ++i)
        d.mouse.move(grab + travel * i);
    d.mouse.release(grab + travel * 12);

    const QTransform t = d.group->transform();
    for (qreal entry : {t.m11(), t.m12(), t.m21(), t.m22(), t.m31(), t.m32()})
        QVERIFY2(qIsFinite(entry), "the decoration's transform stays finite");
    // These handles only move y, where the frame has no extent, so the transform must still be the
    // identity. That holds with the aspect kept as well.
    if (section == Qt::TopSection || section == Qt::BottomSection) {
        QCOMPARE(t, QTransform());
    } else {
        // The line's length follows the pointer; its height stays nothing.
        const qreal grown = (lineScene.width() + travel.x() * 12) / lineScene.width();
        QVERIFY2(t.m11() > 1 && t.m11() <= grown * (1 + 1e-9),
                 qPrintable(QString::number(t.m11())));
        // With the aspect kept both axes take the same factor, although the line has no height on
        // which it could show. Otherwise y stays at exactly one.
        if (keepAspect)
            QCOMPARE(t.m22(), t.m11());
        else
            QCOMPARE(t.m22(), 1.0);
    }

    // Once released, the line carries what the decoration did to it in its own transform, and this
    // must be finite too.
    d.group->clear();
    const QTransform released = line->sceneTransform();
    for (qreal entry : {released.m11(), released.m22(), released.m31(), released.m32()})
        QVERIFY(qIsFinite(entry));
}

void tst_ScaleTool::refusesAStepThatBreaksTheTransform_data()
{
    QTest::addColumn<QSizeF>("factor");
    // Zero on one axis makes the transform singular: it could not be inverted, so no later drag
    // could undo it.
    QTest::newRow("zero") << QSizeF(0, 1);
    QTest::newRow("infinite") << QSizeF(qInf(), 1);
    QTest::newRow("NaN") << QSizeF(1, qQNaN());
}

void tst_ScaleTool::refusesAStepThatBreaksTheTransform()
{
    QFETCH(QSizeF, factor);
    ExposedScaleTool tool(allScaleSections(), ScaleTool::IgnoreAspect);
    DecoratedScene d;
    d.group->setTools({&tool});
    d.wrap({frameItem()});
    // Starts from a turned decoration, so that a reset to the identity would be noticed and not
    // pass as unchanged.
    d.group->setTransform(QTransform().rotate(30));
    const QTransform before = d.group->transform();
    // Created after setTransform(), so only signals from the refused step would be counted.
    QSignalSpy geometry(d.group, &GroupDecoration::geometryChanged);

    // Has to come before the call. QTest also fails the test if the announced message does not
    // appear, so the warning is part of what is checked, word for word.
    QTest::ignoreMessage(QtWarningMsg,
                         "ScaleTool::applyScale: ignoring a step that would leave the decoration "
                         "with a singular or non-finite transform");
    tool.applyScale(d.group, QPointF(10, 10), factor);
    // The step is refused as a whole: the valid factor of the other axis is not applied either,
    // and no signal is emitted.
    QCOMPARE(d.group->transform(), before);
    QCOMPARE(geometry.count(), 0);
}

void tst_ScaleTool::survivesDestructionOfItsDecoration()
{
    ScaleTool tool(allScaleSections(), ScaleTool::IgnoreAspect);
    RecordingStyling styling;
    {
        DecoratedScene d;
        d.group->setTools({&tool});
        d.wrap({frameItem()});
        d.group->setStylingObject(&styling);
        // A deleted QGraphicsItem leaves its scene and takes its child items with it, so the
        // handles go here and the scene does not delete them again. The tool must drop its
        // pointers to them at this point.
        delete d.group;
        QVERIFY(tool.handles().isEmpty());
    }
    // From here on the tool is back to storing values only. A handle pointer left in it would be
    // used by one of these calls after the handle's deletion.
    tool.setAvailableHandles({Qt::LeftSection});
    tool.setAspectMode(ScaleTool::KeepAspect);
    tool.update(QRectF(0, 0, 100, 50));
    tool.setStylingObject(&styling);
    tool.setStylingObject(nullptr);
    QVERIFY(tool.handles().isEmpty());
    QCOMPARE(tool.availableHandles(), QSet<Qt::WindowFrameSection>{Qt::LeftSection});
    QCOMPARE(tool.aspectMode(), ScaleTool::KeepAspect);
}

void tst_ScaleTool::survivesDestructionOfAHandle()
{
    ScaleTool tool(allScaleSections(), ScaleTool::IgnoreAspect);
    RecordingStyling styling;
    DecoratedScene d;
    d.group->setTools({&tool});
    d.wrap({frameItem()});
    // Only this handle goes; the decoration and the tool stay in use, so the tool has to forget
    // the one pointer and keep the other seven.
    delete scaleHandle(&tool, Qt::RightSection);

    QCOMPARE(tool.handles().size(), 7);
    QVERIFY(!scaleHandle(&tool, Qt::RightSection));
    // Names the missing section on purpose: the setters and the update below go over the handles
    // and must pass over the gap.
    tool.setAvailableHandles({Qt::LeftSection, Qt::RightSection});
    tool.setAspectMode(ScaleTool::KeepAspect);
    d.group->setStylingObject(&styling);
    d.group->updateDecoration();
    QCOMPARE(d.group->items().size(), 1);

    // The others still work.
    ScaleHandle *corner = scaleHandle(&tool, Qt::BottomRightSection);
    // The corner is hidden because the set just given has only left and right in it. This shows
    // that the setters went on to the remaining handles.
    QVERIFY(!corner->isVisible());
    QCOMPARE(corner->isKeepingAspect(), true);
    QCOMPARE(corner->stylingObject(), &styling);
    // The corner has to be visible again before the drag, as a hidden handle takes no press.
    tool.setAvailableHandles(allScaleSections());
    d.dragHandle(corner, QPointF(150, 75));
    // The target (150, 75) lies on the line through the corner, so keeping the aspect gives
    // exactly 1.5 on both axes.
    QVERIFY(nearPolygon(d.sceneFrame(), QPolygonF(QRectF(0, 0, 150, 75)), 1e-9));
}

void tst_ScaleTool::handleSignalsAfterTheToolIsGoneDoNothing()
{
    // Held by a pointer so that the test can destroy the tool while the decoration lives, the
    // reverse of the order in the other tests.
    auto tool = std::make_unique<ScaleTool>(allScaleSections(), ScaleTool::IgnoreAspect);
    DecoratedScene d;
    d.group->setTools({tool.get()});
    d.wrap({frameItem()});
    // Looked up while the tool is still there. The handle belongs to the decoration as its child
    // item, so it stays valid after the reset.
    ScaleHandle *corner = scaleHandle(tool.get(), Qt::BottomRightSection);
    tool.reset();

    QSignalSpy edited(d.group, &GroupDecoration::contentEdited);
    QSignalSpy geometry(d.group, &GroupDecoration::geometryChanged);
    QSignalSpy changed(corner, &ScaleHandle::scaleChanged);
    d.dragHandle(corner, QPointF(150, 75));

    // The handle still reacts to the mouse and reports its moves, so the unchanged transform below
    // means that nobody acts on them any more.
    QVERIFY(changed.count() > 0);
    QCOMPARE(d.group->transform(), QTransform());
    QCOMPARE(geometry.count(), 0);
    QCOMPARE(edited.count(), 0);
    // The decoration runs on without the tool.
    RecordingStyling styling;
    d.group->setStylingObject(&styling);
    // The decoration passed the styling object to its handles by way of the tool, so without the
    // tool this handle gets none.
    QCOMPARE(corner->stylingObject(), nullptr);
    d.group->updateDecoration();
    // The single signal comes from the explicit update; neither the drag nor the new styling
    // object added one.
    QCOMPARE(geometry.count(), 1);
}

void tst_ScaleTool::refusesANullDecoration()
{
    ScaleTool tool(allScaleSections(), ScaleTool::KeepAspect);
    // Announced before the call, and the test fails if the warning does not come.
    QTest::ignoreMessage(QtWarningMsg, "ScaleTool::setupGroup: no decoration to install on");
    tool.setupGroup(nullptr);
    QVERIFY(tool.handles().isEmpty());
    // After the refusal the tool must behave like one that was never installed: update() finds
    // nothing to place, and the setter still stores its value.
    tool.update(QRectF(0, 0, 100, 50));
    tool.setAvailableHandles({Qt::TopSection});
    QCOMPARE(tool.availableHandles(), QSet<Qt::WindowFrameSection>{Qt::TopSection});
}

// The Q_OBJECT class is defined in this source file, so its moc output has to be included below,
// after the class.
QTEST_MAIN(tst_ScaleTool)
#include "tst_scaletool.moc"
