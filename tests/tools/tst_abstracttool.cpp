// SPDX-License-Identifier: MIT
#include <gvdecor/decoration/GroupDecoration.h>
#include <gvdecor/handles/AbstractHandle.h>
#include <gvdecor/tools/AbstractTool.h>
#include <gvdecor/tools/PointTool.h>
#include <gvdecor/tools/RotationTool.h>
#include <gvdecor/tools/SizeTool.h>

#include "RecordingStyling.h"
#include "VirtualSlot.h"

#include <QPointer>
#include <QSharedPointer>
#include <QtTest>

#include <type_traits>

namespace {

// The smallest tool: one handle, placed at the frame's top-left corner, and a styling override
// that stores through the base as every tool must.
class CornerTool : public AbstractTool
{
public:
    using AbstractTool::AbstractTool;

    void setupGroup(GroupDecoration *group) override
    {
        // Passing the group as parent item gives it ownership of the handle. The tool keeps a
        // plain pointer, valid while the group lives.
        m_handle = new AbstractHandle(QRectF(-5, -5, 10, 10), group);
    }
    void update(const QRectF &rect) override
    {
        // Without setupGroup() there is no handle, and some tests use the tool that way.
        if (m_handle)
            m_handle->setPos(rect.topLeft());
    }
    QSet<AbstractHandle *> handles() override { return {m_handle}; }
    void setStylingObject(StylingObject *stylingObject) override
    {
        // The base stores the object for stylingObject() to return. The handle has its own setter
        // and must be told separately.
        AbstractTool::setStylingObject(stylingObject);
        if (m_handle)
            m_handle->setStylingObject(stylingObject);
        // Counts calls that reach this override, which is how a test tells virtual dispatch from a
        // direct call to the base.
        ++stylingCalls;
    }

    AbstractHandle *handle() const { return m_handle; }
    int stylingCalls = 0;

private:
    AbstractHandle *m_handle = nullptr;
};

} // namespace

// Checks what the tool base class promises, mostly through CornerTool: storing the styling object,
// dispatching to overrides, meta-objects, ownership and vtable order. Each test builds its own
// objects, so none depends on the order they run in.
class tst_AbstractTool : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void startsWithoutStyling();
    void storesAndClearsTheStylingObject();
    void readsNullOnceTheStylingObjectIsDestroyed();
    void dispatchesTheStylingSetterToTheTool();
    void everyToolHasItsMetaObject_data();
    void everyToolHasItsMetaObject();
    void isOwnedLikeAnyQObject();
    void declaresItsVirtualsInOrder();
    void leavesItsHandlesToTheDecoration();
};

void tst_AbstractTool::startsWithoutStyling()
{
    CornerTool tool;
    QVERIFY(!tool.stylingObject());
}

void tst_AbstractTool::storesAndClearsTheStylingObject()
{
    RecordingStyling first;
    RecordingStyling second;
    CornerTool tool;
    AbstractTool &base = tool;

    // The qualified name switches off virtual dispatch, so this tests the base's storing alone and
    // CornerTool's override does not run.
    base.AbstractTool::setStylingObject(&first);
    QCOMPARE(tool.stylingObject(), &first);
    base.AbstractTool::setStylingObject(&second);
    QCOMPARE(tool.stylingObject(), &second);
    base.AbstractTool::setStylingObject(nullptr);
    QVERIFY(!tool.stylingObject());
    // Storing asks the styling object nothing.
    QVERIFY(first.log.isEmpty() && second.log.isEmpty());
}

void tst_AbstractTool::readsNullOnceTheStylingObjectIsDestroyed()
{
    CornerTool tool;
    auto *styling = new RecordingStyling;
    tool.setStylingObject(styling);
    QCOMPARE(tool.stylingObject(), styling);
    // The tool gets no call about this. Its getter has to turn null by itself instead of returning
    // a dangling pointer.
    delete styling;
    QVERIFY(!tool.stylingObject());
}

void tst_AbstractTool::dispatchesTheStylingSetterToTheTool()
{
    GroupDecoration decoration;
    RecordingStyling styling;
    CornerTool tool;
    // Must come before the setter, since the override passes the styling object on only to a
    // handle that exists.
    tool.setupGroup(&decoration);
    AbstractTool *base = &tool;

    // Called through a base pointer, so the count of 1 below proves that the setter is virtual and
    // ran the override once.
    base->setStylingObject(&styling);
    QCOMPARE(tool.stylingCalls, 1);
    QCOMPARE(tool.stylingObject(), &styling);
    QCOMPARE(tool.handle()->stylingObject(), &styling);
}

void tst_AbstractTool::everyToolHasItsMetaObject_data()
{
    // A column's type must be copyable and a QObject is not, so rows hold shared pointers. The
    // tool is deleted with the last copy.
    QTest::addColumn<QSharedPointer<AbstractTool>>("tool");
    QTest::addColumn<QByteArray>("className");
    QTest::addColumn<QByteArray>("superClassName");

    const QSet<Qt::WindowFrameSection> sections = {Qt::TopSection};
    // A host's tool without Q_OBJECT answers with the nearest library class.
    QTest::newRow("host subclass") << QSharedPointer<AbstractTool>(new CornerTool)
                                   << QByteArray("AbstractTool") << QByteArray("QObject");
    QTest::newRow("point") << QSharedPointer<AbstractTool>(
        new PointTool(nullptr, QRectF(0, 0, 10, 10), QPointF()))
                           << QByteArray("PointTool") << QByteArray("AbstractTool");
    QTest::newRow("rotation") << QSharedPointer<AbstractTool>(new RotationTool)
                              << QByteArray("RotationTool") << QByteArray("AbstractTool");
    QTest::newRow("scale") << QSharedPointer<AbstractTool>(
        new ScaleTool(sections, ScaleTool::IgnoreAspect))
                           << QByteArray("ScaleTool") << QByteArray("AbstractTool");
    QTest::newRow("size") << QSharedPointer<AbstractTool>(
        new SizeTool(sections, ScaleTool::KeepAspect))
                          << QByteArray("SizeTool") << QByteArray("ScaleTool");
}

void tst_AbstractTool::everyToolHasItsMetaObject()
{
    QFETCH(QSharedPointer<AbstractTool>, tool);
    QFETCH(QByteArray, className);
    QFETCH(QByteArray, superClassName);

    QCOMPARE(QByteArray(tool->metaObject()->className()), className);
    QCOMPARE(QByteArray(tool->metaObject()->superClass()->className()), superClassName);
    QVERIFY(tool->inherits("AbstractTool"));
    // Starting from a plain QObject pointer makes the casts below depend on the run-time
    // meta-object, not on the static type.
    QObject *object = tool.data();
    QCOMPARE(qobject_cast<AbstractTool *>(object), tool.data());
    // SizeTool derives from ScaleTool, so the "size" row must pass both casts, while the "scale"
    // row must fail the one to SizeTool.
    const bool isScale = className == "ScaleTool" || className == "SizeTool";
    QCOMPARE(qobject_cast<ScaleTool *>(object) != nullptr, isScale);
    QCOMPARE(qobject_cast<SizeTool *>(object) != nullptr, className == "SizeTool");
    QCOMPARE(qobject_cast<RotationTool *>(object) != nullptr, className == "RotationTool");
    QObject other;
    // The counter-check: an unrelated QObject must not pass as a tool.
    QVERIFY(!qobject_cast<AbstractTool *>(&other));
}

void tst_AbstractTool::isOwnedLikeAnyQObject()
{
    QObject owner;
    // A QPointer turns null when its object is destroyed, which is how the test sees the deletion.
    QPointer<AbstractTool> tool = new CornerTool(&owner);
    QCOMPARE(tool->parent(), &owner);
    qDeleteAll(owner.children());
    QVERIFY(tool.isNull());
    // Checked while compiling, so a break here stops the build instead of failing a test run.
    static_assert(std::is_abstract<AbstractTool>::value, "tools implement it");
    static_assert(!std::is_copy_constructible<AbstractTool>::value, "a QObject");
}

void tst_AbstractTool::declaresItsVirtualsInOrder()
{
    // Comes before any slot is read, because the numbers mean nothing where member pointers are
    // encoded differently.
    if (!virtualSlotsKnown())
        QSKIP("vtable layout is only read on the Itanium ABI");

    // Slots are counted from the end of QObject's own virtuals, so the test does not hard-code how
    // many there are. If first were 12, the four virtuals would have to sit in 12, 13, 14 and 15.
    // Inserting or reordering one shifts the slots and breaks already compiled subclasses.
    const std::ptrdiff_t first = firstSlotAfterQObject();
    QCOMPARE(virtualSlot(&AbstractTool::setupGroup), first);
    QCOMPARE(virtualSlot(&AbstractTool::update), first + 1);
    QCOMPARE(virtualSlot(&AbstractTool::handles), first + 2);
    QCOMPARE(virtualSlot(&AbstractTool::setStylingObject), first + 3);
    // The getter is not virtual, so it has no slot and yields -1.
    QCOMPARE(virtualSlot(&AbstractTool::stylingObject), std::ptrdiff_t(-1));
}

void tst_AbstractTool::leavesItsHandlesToTheDecoration()
{
    // Declared outside both scopes so it can be read after each ends. The tool goes first and the
    // handle must survive that; the decoration goes second and must take the handle with it.
    QPointer<AbstractHandle> handle;
    {
        GroupDecoration decoration;
        {
            CornerTool tool;
            tool.setupGroup(&decoration);
            handle = tool.handle();
            QCOMPARE(handle->parentItem(), &decoration);
        }
        QVERIFY2(!handle.isNull(), "the tool deleted a handle the decoration owns");
        QCOMPARE(handle->parentItem(), &decoration);
    }
    QVERIFY(handle.isNull());
}

// The test class is declared in a .cpp file, so its generated meta-object code has to be included
// after it, or linking fails.
QTEST_MAIN(tst_AbstractTool)
#include "tst_abstracttool.moc"
