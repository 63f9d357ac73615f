// SPDX-License-Identifier: MIT
// A host slot that deletes something while a library call is still running: legal Qt, and the
// call must neither touch what died nor leave the survivors broken.
#include "FrameSections.h"
#include "GroupScene.h"
#include "RecordingStyling.h"
#include "SceneMouse.h"
#include "TestItems.h"

#include <gvdecor/decoration/GroupDecoration.h>
#include <gvdecor/handles/AbstractHandle.h>
#include <gvdecor/tools/PointTool.h>
#include <gvdecor/tools/RotationTool.h>
#include <gvdecor/tools/ScaleTool.h>

#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QGraphicsWidget>
#include <QPointer>
#include <QSignalBlocker>
#include <QTest>

#include <cmath>
#include <functional>

// Runs a host callback from its view-scale slot.
class ZoomHookObject : public SizedObject
{
    Q_OBJECT
public:
    using SizedObject::SizedObject;
    std::function<void()> onViewScale;

public Q_SLOTS:
    void setViewScale(qreal scale)
    {
        SizedObject::setViewScale(scale);
        if (onViewScale)
            onViewScale();
    }
};

// A host's tool that deletes the decoration when it is styled.
class StyleHookTool : public RotationTool
{
    Q_OBJECT
public:
    std::function<void()> onStyling;
    void setStylingObject(StylingObject *stylingObject) override
    {
        RotationTool::setStylingObject(stylingObject);
        if (onStyling)
            onStyling();
    }
};

class tst_HostDeletions : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void survivesDecorationDeletedInsideSetItems_data();
    void survivesDecorationDeletedInsideSetItems();
    void survivesItemDeletedInsideSetItems_data();
    void survivesItemDeletedInsideSetItems();
    void survivesEntryDeletedFromChildrenChanged_data();
    void survivesEntryDeletedFromChildrenChanged();
    void survivesLoneEntryDeletedWhenTheDecorationTurns_data();
    void survivesLoneEntryDeletedWhenTheDecorationTurns();
    void survivesWrappedItemDeletedDuringClear_data();
    void survivesWrappedItemDeletedDuringClear();
    void survivesDecorationDeletedByOneWrappingItsHandle_data();
    void survivesDecorationDeletedByOneWrappingItsHandle();
    void survivesDyingItemWithWidgetChild_data();
    void survivesDyingItemWithWidgetChild();
    void survivesDeletionFromViewScaleSlot_data();
    void survivesDeletionFromViewScaleSlot();
    void survivesDecorationDeletedWhileStyled();
    void survivesItemDeletedDuringFrameDrag();
    void keepsSelectedDescendantsRightDuringFrameDrag_data();
    void keepsSelectedDescendantsRightDuringFrameDrag();
};

void tst_HostDeletions::survivesDecorationDeletedInsideSetItems_data()
{
    QTest::addColumn<QString>("signal");
    // The one cycle runs once every entry is adopted: the second dies with the decoration.
    QTest::addColumn<bool>("secondAdopted");
    QTest::newRow("geometryChanged") << QStringLiteral("geometryChanged") << true;
    QTest::newRow("xChanged of the first entry") << QStringLiteral("xChanged") << false;
    QTest::newRow("parentChanged of the first entry") << QStringLiteral("parentChanged") << false;
}

void tst_HostDeletions::survivesDecorationDeletedInsideSetItems()
{
    QFETCH(QString, signal);
    QFETCH(bool, secondAdopted);
    GroupScene s(QPointF(5, 5));
    QPointer<GroupDecoration> group = s.decoration;
    SizedObject *item = s.addObject(QPointF(30, 40));
    QPointer<SizedObject> other = s.addObject(QPointF(200, 40));
    // Once: the item dies with the decoration and announces that too.
    bool killed = false;
    const auto kill = [&group, &killed]() {
        if (!killed) {
            killed = true;
            delete group.data();
        }
    };
    if (signal == QLatin1String("geometryChanged"))
        connect(group, &GroupDecoration::geometryChanged, this, kill);
    else if (signal == QLatin1String("xChanged"))
        connect(item, &QGraphicsObject::xChanged, this, kill);
    else
        connect(item, &QGraphicsObject::parentChanged, this, kill);

    group->setItems({item, other});
    QVERIFY(!group);
    // Whatever the decoration had adopted died with it; the rest is untouched.
    if (secondAdopted) {
        QVERIFY(!other);
        return;
    }
    QVERIFY(other);
    QVERIFY(!other->parentItem());
    QCOMPARE(other->pos(), QPointF(200, 40));
}

void tst_HostDeletions::survivesItemDeletedInsideSetItems_data()
{
    QTest::addColumn<bool>("plainVictim");
    QTest::newRow("object entry") << false;
    QTest::newRow("plain item entry") << true;
}

void tst_HostDeletions::survivesItemDeletedInsideSetItems()
{
    // The first entry's move reaches a slot that deletes a later entry.
    QFETCH(bool, plainVictim);
    GroupScene s(QPointF(5, 5));
    SizedObject *first = s.addObject(QPointF(30, 40));
    SizedObject *last = s.addObject(QPointF(300, 40));
    QGraphicsItem *victim = nullptr;
    if (plainVictim)
        victim = s.scene.addRect(QRectF(0, 0, 10, 10));
    else
        victim = s.addObject(QPointF(100, 40));
    connect(first, &QGraphicsObject::xChanged, this, [&victim]() {
        delete victim;
        victim = nullptr;
    });

    s.decoration->setItems({first, victim, last});
    QVERIFY(!victim);
    QCOMPARE(s.decoration->items(), (QList<QGraphicsItem *>{first, last}));
    QCOMPARE(last->scenePos(), QPointF(300, 40));
}

void tst_HostDeletions::survivesEntryDeletedFromChildrenChanged_data()
{
    QTest::addColumn<bool>("fromOldParent");
    QTest::addColumn<bool>("plainVictim");
    QTest::newRow("decoration, plain victim") << false << true;
    QTest::newRow("decoration, object victim") << false << false;
    QTest::newRow("old parent, plain victim") << true << true;
    QTest::newRow("old parent, object victim") << true << false;
}

void tst_HostDeletions::survivesEntryDeletedFromChildrenChanged()
{
    // Adopting even a plain item announces new children, to us and to its old parent.
    QFETCH(bool, fromOldParent);
    QFETCH(bool, plainVictim);
    GroupScene s(QPointF(5, 5));
    SizedObject *holder = s.addObject(QPointF(0, 0));
    auto *first = new QGraphicsRectItem(QRectF(0, 0, 20, 20), holder);
    first->setPos(30, 40);
    QGraphicsItem *victim = nullptr;
    if (plainVictim)
        victim = s.scene.addRect(QRectF(0, 0, 10, 10));
    else
        victim = s.addObject(QPointF(100, 40));
    // Plain too, and above the victim: no object's adoption comes between.
    QGraphicsRectItem *last = s.scene.addRect(QRectF(0, 0, 20, 20));
    last->setPos(300, 40);
    QObject *announcer = fromOldParent ? static_cast<QObject *>(holder) : s.decoration;
    connect(static_cast<QGraphicsObject *>(announcer), &QGraphicsObject::childrenChanged, this,
            [&victim]() {
                delete victim;
                victim = nullptr;
            });

    s.decoration->setItems({first, victim, last});
    QVERIFY(!victim);
    QCOMPARE(s.decoration->items(), (QList<QGraphicsItem *>{first, last}));
    QCOMPARE(first->scenePos(), QPointF(30, 40));
    QCOMPARE(last->scenePos(), QPointF(300, 40));
}

void tst_HostDeletions::survivesLoneEntryDeletedWhenTheDecorationTurns_data()
{
    QTest::addColumn<QString>("victim");
    QTest::newRow("plain item entry") << QStringLiteral("plain");
    QTest::newRow("object entry") << QStringLiteral("object");
    QTest::newRow("decoration") << QStringLiteral("decoration");
}

void tst_HostDeletions::survivesLoneEntryDeletedWhenTheDecorationTurns()
{
    // A lone entry turns the decoration to its rotation before it is adopted, and the turn
    // moves the decoration in the scene: a slot on that may delete the entry or the decoration.
    QFETCH(QString, victim);
    GroupScene s(QPointF(5, 5));
    QPointer<GroupDecoration> group = s.decoration;
    QGraphicsItem *entry = nullptr;
    if (victim == QLatin1String("plain"))
        entry = s.scene.addRect(QRectF(0, 0, 20, 20));
    else
        entry = s.addObject(QPointF(0, 0));
    entry->setPos(30, 40);
    entry->setRotation(30);
    QGraphicsRectItem *bystander = s.scene.addRect(QRectF(0, 0, 10, 10));
    bool turned = false;
    connect(group, &GroupDecoration::sceneGeometryChanged, this, [&]() {
        if (turned || group->transform().isIdentity())
            return;
        turned = true;
        if (victim == QLatin1String("decoration")) {
            delete group.data();
            return;
        }
        delete entry;
        entry = nullptr;
    });

    group->setItems({entry});
    QVERIFY(turned);
    QVERIFY(!bystander->parentItem());
    if (victim == QLatin1String("decoration")) {
        QVERIFY(!group);
        QVERIFY(!entry->parentItem());
        QCOMPARE(entry->pos(), QPointF(30, 40));
        return;
    }
    QVERIFY(!entry);
    QVERIFY(group->items().isEmpty());
}

void tst_HostDeletions::survivesWrappedItemDeletedDuringClear_data()
{
    QTest::addColumn<bool>("victimIsLater");
    QTest::newRow("an item still to release") << true;
    QTest::newRow("an item already released") << false;
}

void tst_HostDeletions::survivesWrappedItemDeletedDuringClear()
{
    QFETCH(bool, victimIsLater);
    GroupScene s;
    QList<SizedObject *> items;
    for (int i = 0; i < 4; ++i)
        items << s.addObject(QPointF(60 * i, 10));
    s.decoration->setItems(QList<QGraphicsItem *>(items.begin(), items.end()));
    QList<QPointer<SizedObject>> guards;
    for (SizedObject *item : std::as_const(items))
        guards << item;
    SizedObject *trigger = items.at(1);
    QPointer<SizedObject> victim = items.at(victimIsLater ? 2 : 0);
    bool once = false;
    connect(trigger, &QGraphicsObject::parentChanged, this, [&victim, &once]() {
        if (once)
            return;
        once = true;
        delete victim.data();
    });

    s.decoration->clear();
    QVERIFY(!victim);
    QVERIFY(s.decoration->items().isEmpty());
    QCOMPARE(guards.count(nullptr), 1);
    for (int i = 0; i < guards.size(); ++i) {
        if (!guards.at(i))
            continue;
        QVERIFY(!guards.at(i)->parentItem());
        QCOMPARE(guards.at(i)->scenePos(), QPointF(60 * i, 10));
    }
}

void tst_HostDeletions::survivesDecorationDeletedByOneWrappingItsHandle_data()
{
    QTest::addColumn<QString>("handleName");
    QTest::newRow("rotation handle") << QStringLiteral("rotation_handle");
    QTest::newRow("scale handle") << QStringLiteral("bottom_right_handle");
    QTest::newRow("point handle") << QStringLiteral("point_handle");
}

void tst_HostDeletions::survivesDecorationDeletedByOneWrappingItsHandle()
{
    // B wraps a handle of A and the host deletes A when B changes: A's update cycle, which
    // moved the handle, must stop there.
    QFETCH(QString, handleName);
    GroupScene s;
    QPointer<GroupDecoration> a = s.decoration;
    auto *b = new GroupDecoration;
    s.scene.addItem(b);
    SizedObject *item = s.addObject(QPointF(10, 10));
    RotationTool rotation;
    ScaleTool scale(allScaleSections(), ScaleTool::IgnoreAspect);
    PointTool point(item, QRectF(0, 0, 100, 50), QPointF(5, 5));
    a->setTools({&rotation, &scale, &point});
    a->setItems({item});
    QGraphicsItem *handle = handleNamed(a, handleName);
    QVERIFY(handle);
    b->setItems({handle});
    connect(b, &GroupDecoration::geometryChanged, this, [&a]() { delete a.data(); });

    // Moved quietly, then placed by the cycle: Qt's setters go on with an item after its own
    // signals, so deleting it from there is beyond any library.
    {
        const QSignalBlocker quiet(item);
        item->setPos(50, 60);
    }
    a->updateDecoration();
    QVERIFY(!a);
    // The handle lives on in B, and the tools are inert.
    QCOMPARE(b->items(), QList<QGraphicsItem *>{handle});
    QVERIFY(isFinite(b->boundingRect()));
    QCOMPARE(rotation.angle(), 0.0);
    rotation.setAngle(30);
    scale.setAspectMode(ScaleTool::KeepAspect);
}

void tst_HostDeletions::survivesDyingItemWithWidgetChild_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("refusedChild");
    QTest::newRow("disabled, deleted") << QStringLiteral("disable") << false;
    QTest::newRow("hidden, deleted") << QStringLiteral("hide") << false;
    QTest::newRow("disabled, deleteLater") << QStringLiteral("later") << false;
    QTest::newRow("disabled, deleted, child refused") << QStringLiteral("disable") << true;
}

void tst_HostDeletions::survivesDyingItemWithWidgetChild()
{
    // The widget child, still connected to the decoration, detaches itself in its destructor
    // and announces its enabled or visible state again: the dying item must not be measured.
    QFETCH(QString, how);
    QFETCH(bool, refusedChild);
    GroupScene s;
    RotationTool rotation;
    s.decoration->setTools({&rotation});
    auto *item = new SizedObject(QSizeF(80, 40));
    item->setPos(20, 20);
    s.scene.addItem(item);
    auto *child = new QGraphicsWidget;
    child->resize(10, 10);
    s.scene.addItem(child);
    SizedObject *other = s.addObject(QPointF(200, 20));
    QPointer<SizedObject> guard = item;
    if (refusedChild) {
        // Listed, refused for its zero scale, connected all the same.
        child->setParentItem(item);
        child->setScale(0);
        QTest::ignoreMessage(QtWarningMsg,
                             "QGraphicsItemGroup::addToGroup: could not find a valid "
                             "transformation from item to group coordinates");
        s.decoration->setItems({item, child, other});
    } else {
        // Wrapped, then moved into a sibling by the host.
        s.decoration->setItems({item, child, other});
        child->setParentItem(item);
    }

    if (how == QLatin1String("hide"))
        item->hide();
    else
        item->setEnabled(false);
    if (how == QLatin1String("later")) {
        item->deleteLater();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    } else {
        delete item;
    }
    QVERIFY(!guard);
    QCOMPARE(s.decoration->items(), QList<QGraphicsItem *>{other});
    s.decoration->updateDecoration();
    QVERIFY(fuzzyEqual(s.decoration->itemsRect(), QRectF(200, 20, 100, 50)));
}

void tst_HostDeletions::survivesDeletionFromViewScaleSlot_data()
{
    QTest::addColumn<bool>("deleteDecoration");
    QTest::newRow("decoration") << true;
    QTest::newRow("the next wrapped item") << false;
}

void tst_HostDeletions::survivesDeletionFromViewScaleSlot()
{
    QFETCH(bool, deleteDecoration);
    GroupScene s;
    QPointer<GroupDecoration> group = s.decoration;
    auto *first = new ZoomHookObject;
    s.scene.addItem(first);
    QPointer<SizedObject> second = s.addObject(QPointF(150, 0));
    // Stacked above, so that it is called after the hook.
    second->setZValue(1);
    group->setItems({first, second});
    QCOMPARE(group->items(), (QList<QGraphicsItem *>{first, second}));
    first->onViewScale = [&]() {
        if (deleteDecoration)
            delete group.data();
        else
            delete second.data();
    };

    s.decoration->setViewScale(2);
    if (deleteDecoration) {
        QVERIFY(!group);
    } else {
        QVERIFY(!second);
        QCOMPARE(group->viewScale(), 2.0);
        QCOMPARE(group->items(), QList<QGraphicsItem *>{first});
    }
}

void tst_HostDeletions::survivesDecorationDeletedWhileStyled()
{
    GroupScene s;
    QPointer<GroupDecoration> group = s.decoration;
    StyleHookTool first;
    RotationTool second;
    group->setTools({&first, &second});
    first.onStyling = [&group]() {
        delete group.data();
    };
    RecordingStyling styling;
    group->setStylingObject(&styling);
    QVERIFY(!group);
    QVERIFY(!second.stylingObject());
}

void tst_HostDeletions::survivesItemDeletedDuringFrameDrag()
{
    // The frame's move reaches a slot while the wrapped items' movable flags are still off.
    // (Deleting the dragged decoration itself from its own move is beyond any item: Qt's move
    // goes on with it.)
    GroupScene s;
    QPointer<GroupDecoration> group = s.decoration;
    QPointer<SizedObject> movable = s.addObject(QPointF(10, 10));
    movable->setFlag(QGraphicsItem::ItemIsMovable, true);
    SizedObject *fixed = s.addObject(QPointF(200, 10));
    group->setItems({movable, fixed});
    connect(group, &QGraphicsObject::xChanged, this, [&movable]() { delete movable.data(); });

    SceneMouse mouse(&s.scene);
    mouse.drag(QPointF(250, 30), QPointF(280, 50), 3);
    QVERIFY(!movable);
    QCOMPARE(fixed->scenePos(), QPointF(230, 30));
    QVERIFY(!(fixed->flags() & QGraphicsItem::ItemIsMovable));
}

void tst_HostDeletions::keepsSelectedDescendantsRightDuringFrameDrag_data()
{
    QTest::addColumn<bool>("deleteDescendant");
    QTest::newRow("the selected descendant dies") << true;
    QTest::newRow("another wrapped item dies") << false;
}

void tst_HostDeletions::keepsSelectedDescendantsRightDuringFrameDrag()
{
    // A selected movable child of a wrapped item loses its flag for each move; a slot reached
    // by the move deletes either it or another wrapped item.
    QFETCH(bool, deleteDescendant);
    GroupScene s;
    QPointer<GroupDecoration> group = s.decoration;
    SizedObject *holder = s.addObject(QPointF(10, 10));
    QPointer<SizedObject> other = s.addObject(QPointF(400, 10));
    QPointer<SizedObject> descendant = new SizedObject(QSizeF(20, 20));
    descendant->setParentItem(holder);
    descendant->setFlags(QGraphicsItem::ItemIsMovable | QGraphicsItem::ItemIsSelectable);
    descendant->setSelected(true);
    group->setItems({holder, other});
    bool done = false;
    connect(group, &QGraphicsObject::xChanged, this, [&]() {
        if (done)
            return;
        done = true;
        delete (deleteDescendant ? descendant.data() : other.data());
    });

    SceneMouse mouse(&s.scene);
    mouse.drag(QPointF(50, 30), QPointF(80, 50), 3);
    QVERIFY(group);
    if (deleteDescendant) {
        QVERIFY(!descendant);
        return;
    }
    QVERIFY(descendant);
    QVERIFY(descendant->flags() & QGraphicsItem::ItemIsMovable);
}

QTEST_MAIN(tst_HostDeletions)
#include "tst_hostdeletions.moc"
