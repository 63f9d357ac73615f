// SPDX-License-Identifier: MIT
#include <gvdecor/styling/PaletteStyling.h>
#include <gvdecor/styling/StylingObject.h>

#include "VirtualSlot.h"

#include <QPointer>
#include <QSharedPointer>
#include <QtTest>

#include <type_traits>

namespace {

// A host's styling, written as a host would: no Q_OBJECT of its own either.
class HostStyling : public StylingObject
{
public:
    using StylingObject::StylingObject;

    // The colour tells which `alternate` arrived and the pattern tells whether the role was
    // HandleRole, so the answer shows that both arguments got through.
    QBrush brush(int role, bool alternate) override
    {
        return QBrush(alternate ? Qt::yellow : Qt::blue,
                      role == HandleRole ? Qt::SolidPattern : Qt::Dense4Pattern);
    }
    QPen pen(int role, bool alternate) override
    {
        // The width carries both arguments: FrameOverRole is 3, so its pen is 3 wide, or 13 with
        // `alternate`.
        return QPen(Qt::black, role + (alternate ? 10 : 0));
    }
    int handleSize() override { return 12; }
    int crossSize() override { return 7; }
    // The role doubles as the grey level and so must stay within 0 to 255 to give a valid colour.
    // Role 40 gives (40, 40, 40).
    QColor color(int role, bool) override { return QColor(role, role, role); }
};

} // namespace

// HostStyling stands in for a host's subclass here. The tests use it to check the interface from
// outside: virtual dispatch, the meta-object, ownership, the order of the virtual functions and
// the numbers of the roles.
class tst_StylingObject : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void hostSubclassAnswersThroughTheBase();
    void castsAndNamesItsClass_data();
    void castsAndNamesItsClass();
    void isOwnedLikeAnyQObject();
    void declaresFivePureVirtualsInOrder();
    void namesTheRolesTheLibraryAsks();
};

void tst_StylingObject::hostSubclassAnswersThroughTheBase()
{
    HostStyling host;
    StylingObject *styling = &host;

    QCOMPARE(styling->brush(StylingObject::HandleRole, false), QBrush(Qt::blue));
    QCOMPARE(styling->brush(StylingObject::HandleRole, true), QBrush(Qt::yellow));
    QCOMPARE(styling->pen(StylingObject::FrameOverRole, false).widthF(), 3.0);
    QCOMPARE(styling->pen(StylingObject::FrameOverRole, true).widthF(), 13.0);
    QCOMPARE(styling->handleSize(), 12);
    QCOMPARE(styling->crossSize(), 7);
    QCOMPARE(styling->color(40, false), QColor(40, 40, 40));
}

void tst_StylingObject::castsAndNamesItsClass_data()
{
    // The shared pointers own the stylings, so no test function has to delete them.
    QTest::addColumn<QSharedPointer<StylingObject>>("styling");
    QTest::addColumn<QByteArray>("className");
    QTest::addColumn<bool>("isPalette");

    // A host's styling without Q_OBJECT answers with the nearest library class.
    QTest::newRow("host subclass")
        << QSharedPointer<StylingObject>(new HostStyling) << QByteArray("StylingObject") << false;
    QTest::newRow("palette") << QSharedPointer<StylingObject>(new PaletteStyling)
                             << QByteArray("PaletteStyling") << true;
}

void tst_StylingObject::castsAndNamesItsClass()
{
    QFETCH(QSharedPointer<StylingObject>, styling);
    QFETCH(QByteArray, className);
    QFETCH(bool, isPalette);

    QObject *object = styling.data();
    // metaObject() is virtual, and only Q_OBJECT overrides it. HostStyling therefore inherits the
    // answer "StylingObject", whereas PaletteStyling names itself.
    QCOMPARE(QByteArray(object->metaObject()->className()), className);
    QVERIFY(object->inherits("StylingObject"));
    QCOMPARE(qobject_cast<StylingObject *>(object), styling.data());
    QCOMPARE(qobject_cast<PaletteStyling *>(object) != nullptr, isPalette);
    QCOMPARE(StylingObject::staticMetaObject.superClass(), &QObject::staticMetaObject);
    QObject other;
    // The counterpart to the casts above: an object that is not a styling must give null.
    QVERIFY(!qobject_cast<StylingObject *>(&other));
}

void tst_StylingObject::isOwnedLikeAnyQObject()
{
    QObject owner;
    auto *styling = new HostStyling(&owner);
    QCOMPARE(styling->parent(), &owner);
    // QPointer turns null when its object is destroyed, which makes the deletion visible without
    // touching freed memory.
    QPointer<StylingObject> guard(styling);
    delete styling; // through the base: the destructor is virtual
    QVERIFY(guard.isNull());
    // A deleted child takes itself off its parent's list, so the owner will not delete it a second
    // time.
    QVERIFY(owner.children().isEmpty());

    guard = new HostStyling(&owner);
    QVERIFY(!guard.isNull());
    qDeleteAll(owner.children());
    QVERIFY(guard.isNull());

    static_assert(std::has_virtual_destructor<StylingObject>::value, "deleted through the base");
    static_assert(!std::is_copy_constructible<StylingObject>::value, "a QObject");
}

void tst_StylingObject::declaresFivePureVirtualsInOrder()
{
    // Checked at compile time and ahead of the skip, so it holds on platforms whose vtables are
    // not read as well.
    static_assert(std::is_abstract<StylingObject>::value, "the host implements it");
    if (!virtualSlotsKnown())
        QSKIP("vtable layout is only read on the Itanium ABI");

    // The slots are compared relative to the first one after QObject's own, so the number of
    // virtual functions in QObject does not matter.
    const std::ptrdiff_t first = firstSlotAfterQObject();
    // A compiled host calls these functions by their place in the vtable. Reordering them, or
    // inserting one in between, would make an already built host or library call the wrong
    // function.
    QCOMPARE(virtualSlot(&StylingObject::brush), first);
    QCOMPARE(virtualSlot(&StylingObject::pen), first + 1);
    QCOMPARE(virtualSlot(&StylingObject::handleSize), first + 2);
    QCOMPARE(virtualSlot(&StylingObject::crossSize), first + 3);
    QCOMPARE(virtualSlot(&StylingObject::color), first + 4);
    // The host's overrides take the same slots.
    QCOMPARE(virtualSlot(&HostStyling::color), first + 4);
}

void tst_StylingObject::namesTheRolesTheLibraryAsks()
{
    // Roles travel as plain int, so a host may compare or store the numbers. They are not
    // consecutive (3 is followed by 7, then 9), and renumbering one would change what existing
    // hosts answer.
    QCOMPARE(int(StylingObject::HandleRole), 0);
    QCOMPARE(int(StylingObject::RotationStemRole), 1);
    QCOMPARE(int(StylingObject::FrameUnderRole), 2);
    QCOMPARE(int(StylingObject::FrameOverRole), 3);
    QCOMPARE(int(StylingObject::TargetFrameRole), 7);
    QCOMPARE(int(StylingObject::CrossUnderRole), 9);
    QCOMPARE(int(StylingObject::CrossOverRole), 10);
}

QTEST_MAIN(tst_StylingObject)
#include "tst_stylingobject.moc"
