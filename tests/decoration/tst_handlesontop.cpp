// SPDX-License-Identifier: MIT
// The opt-in that lifts a decoration's frame and handles above every item, and back.
#include "GroupScene.h"
#include "ScreenProbe.h"
#include "ViewFixture.h"

#include <gvdecor/decoration/GroupDecoration.h>
#include <gvdecor/handles/AbstractHandle.h>
#include <gvdecor/styling/PaletteStyling.h>
#include <gvdecor/tools/RotationTool.h>
#include <gvdecor/tools/ScaleTool.h>

#include <QGraphicsRectItem>
#include <QTest>

#include <cmath>

namespace {

QList<AbstractHandle *> handlesOf(const QList<AbstractTool *> &tools)
{
    QList<AbstractHandle *> all;
    for (AbstractTool *tool : tools) {
        const QSet<AbstractHandle *> handles = tool->handles();
        all += QList<AbstractHandle *>(handles.cbegin(), handles.cend());
    }
    return all;
}

} // namespace

class tst_HandlesOnTop : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void offByDefault();
    void liftsHandlesAndGivesThemBack_data();
    void liftsHandlesAndGivesThemBack();
};

void tst_HandlesOnTop::offByDefault()
{
    GroupScene s;
    RotationTool rotation;
    s.decoration->setTools({&rotation});
    QVERIFY(!s.decoration->areHandlesOnTop());
    for (AbstractHandle *handle : handlesOf(s.decoration->tools())) {
        QCOMPARE(handle->parentItem(), s.decoration);
        QCOMPARE(handle->zValue(), 1000.0);
    }
}

void tst_HandlesOnTop::liftsHandlesAndGivesThemBack_data()
{
    // Before or after the tools: the handles they make later are lifted too.
    QTest::addColumn<bool>("beforeTools");
    QTest::newRow("switched on before the tools") << true;
    QTest::newRow("switched on after the tools") << false;
}

void tst_HandlesOnTop::liftsHandlesAndGivesThemBack()
{
    QFETCH(bool, beforeTools);
    ViewFixture fixture;
    fixture.view.setTransform(QTransform::fromScale(2, 2));
    auto *item = fixture.scene.addRect(0, 0, 100, 60);
    // Above the decoration, where its children could never show.
    auto *cover = fixture.scene.addRect(80, 40, 100, 60);
    cover->setZValue(10);
    auto *decoration = new GroupDecoration;
    fixture.scene.addItem(decoration);
    QVERIFY(fixture.show());
    RotationTool rotation;
    ScaleTool scale({Qt::BottomRightSection}, ScaleTool::IgnoreAspect);
    PaletteStyling styling;
    if (beforeTools)
        decoration->setHandlesOnTop(true, &fixture.view);
    decoration->setTools({&rotation, &scale});
    decoration->setStylingObject(&styling);
    decoration->setItems({item});
    decoration->setViewScale(0.5);
    if (!beforeTools)
        decoration->setHandlesOnTop(true, &fixture.view);
    QVERIFY(decoration->areHandlesOnTop());

    const QList<AbstractHandle *> handles = handlesOf(decoration->tools());
    // The scale tool makes all eight and shows the one asked for.
    QCOMPARE(handles.size(), 9);
    for (AbstractHandle *handle : handles) {
        QVERIFY(handle->parentItem() != decoration);
        QVERIFY(handle->flags() & QGraphicsItem::ItemIgnoresTransformations);
        // Its handle units are pixels, as the view scale meant them for this view.
        QVERIFY(std::abs(sizeOnScreen(handle, fixture.view).width() - 20) < 0.5);
    }
    AbstractHandle *corner = nullptr;
    for (AbstractHandle *handle : handles) {
        if (handle->objectName() == QLatin1String("bottom_right_handle"))
            corner = handle;
    }
    QVERIFY(corner && corner->isVisible());
    const QPoint at = pixelOnScreen(corner, fixture.view);
    QCOMPARE(itemUnderPointer(fixture.view, at), corner);
    QCOMPARE(decoration->items(), QList<QGraphicsItem *>{item});

    decoration->setHandlesOnTop(false);
    QVERIFY(!decoration->areHandlesOnTop());
    for (AbstractHandle *handle : handles) {
        QCOMPARE(handle->parentItem(), decoration);
        QVERIFY(!(handle->flags() & QGraphicsItem::ItemIgnoresTransformations));
        QCOMPARE(handle->zValue(), 1000.0);
        QCOMPARE(handle->transform(), QTransform::fromScale(0.5, 0.5));
    }
    // Back in the decoration's place: the cover takes the press again.
    QCOMPARE(itemUnderPointer(fixture.view, at), cover);
}

QTEST_MAIN(tst_HandlesOnTop)
#include "tst_handlesontop.moc"
