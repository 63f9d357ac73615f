// SPDX-License-Identifier: MIT
// End to end through the editor's real view: the mouse and keys a user would press.
#include "EditorFixture.h"

#include "CardItem.h"
#include "EditorView.h"
#include "PolylineItem.h"
#include "SceneContent.h"
#include "SelectionController.h"
#include "StarItem.h"
#include "TargetFrameItem.h"

#include <gvdecor/decoration/GroupDecoration.h>
#include <gvdecor/tools/RotationTool.h>
#include <gvdecor/tools/SizeTool.h>

#include <QDoubleSpinBox>
#include <QGraphicsEllipseItem>
#include <QGraphicsRectItem>
#include <QTest>
#include <QUndoStack>
#include <QtMath>

enum class Edit { Rotate, ResizeCorner, ResizeCard, DragVertex, DragGroup, TypeAngle };
Q_DECLARE_METATYPE(Edit)

namespace {

QSizeF scaleFactors(const QTransform &t)
{
    return QSizeF(qSqrt(t.m11() * t.m11() + t.m12() * t.m12()),
                  qSqrt(t.m21() * t.m21() + t.m22() * t.m22()));
}

} // namespace

class tst_Editor : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void selectsByClickShiftClickAndRubberBand();
    void marksTheItemUnderTheMouse();
    void rotationSnapsToTheMagnetAtNinety();
    void cornerResize_data();
    void cornerResize();
    void cardResizesThroughItsSizeSlot();
    void pointHandleDragsTheNearestVertex_data();
    void pointHandleDragsTheNearestVertex();
    void wheelZoomKeepsHandlesTheirScreenSize();
    void toolbarShapesHandlesAndFrame();
    void undoRestoresTheSceneExactly_data();
    void undoRestoresTheSceneExactly();
    void undoWalksBackThroughEditsAndSelections();
    void releaseGivesItemsBackWhereTheyShow();

private:
    SceneContent *content() const { return m_fixture->window->content(); }
    SelectionController *controller() const { return m_fixture->window->controller(); }
    ViewportDriver &mouse() const { return m_fixture->mouse; }
    void selectPair();
    void selectCard();
    void selectVertex(int index);
    void perform(Edit edit);
    void undo();
    void redo();

    std::unique_ptr<EditorFixture> m_fixture;
};

void tst_Editor::init()
{
    m_fixture.reset(new EditorFixture);
    QVERIFY(m_fixture->show());
}

void tst_Editor::cleanup()
{
    m_fixture.reset();
}

void tst_Editor::selectPair()
{
    mouse().click(mouse().toViewport(content()->rect, QPointF(30, 30)));
    mouse().click(mouse().toViewport(content()->ellipse, QPointF(80, 50)), Qt::ShiftModifier);
    const QList<QGraphicsItem *> expected = {content()->rect, content()->ellipse};
    QCOMPARE(controller()->selection().items, expected);
}

void tst_Editor::selectCard()
{
    mouse().click(mouse().toViewport(content()->card, QPointF(90, 70)));
    QCOMPARE(controller()->selection().items, QList<QGraphicsItem *>{content()->card});
}

void tst_Editor::selectVertex(int index)
{
    PolylineItem *polyline = content()->polyline;
    // Beside the vertex on the line, as a user would click it.
    mouse().click(mouse().toViewport(polyline, polyline->vertices().at(index) + QPointF(-2, 3)));
    QCOMPARE(controller()->selection().polyline, polyline);
    QCOMPARE(controller()->selection().vertex, index);
}

void tst_Editor::undo()
{
    QTest::keyClick(m_fixture->window.get(), Qt::Key_Z, Qt::ControlModifier);
}

void tst_Editor::redo()
{
    QTest::keyClick(m_fixture->window.get(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
}

void tst_Editor::selectsByClickShiftClickAndRubberBand()
{
    mouse().click(mouse().toViewport(content()->star));
    QCOMPARE(controller()->selection().items, QList<QGraphicsItem *>{content()->star});
    QVERIFY(controller()->decoration());
    QCOMPARE(content()->star->parentItem(), controller()->decoration());

    mouse().click(mouse().toViewport(content()->card, QPointF(20, 60)), Qt::ShiftModifier);
    QCOMPARE(controller()->selection().items.size(), 2);
    // Shift-click on a selected item takes it out again.
    mouse().click(mouse().toViewport(content()->star), Qt::ShiftModifier);
    QCOMPARE(controller()->selection().items, QList<QGraphicsItem *>{content()->card});

    mouse().click(m_fixture->emptySpot());
    QVERIFY(controller()->selection().isEmpty());
    QVERIFY(!controller()->decoration());
    for (QGraphicsItem *item : content()->items())
        QCOMPARE(item->parentItem(), nullptr);

    // A band from above the rectangle to below the star touches the two shapes and the star.
    mouse().drag(mouse().toViewport(QPointF(-370, -225)), mouse().toViewport(QPointF(20, -90)));
    const QList<QGraphicsItem *> banded = {content()->rect, content()->ellipse, content()->star};
    QCOMPARE(controller()->selection().items, banded);
    QCOMPARE(controller()->decoration()->items().size(), 3);
}

void tst_Editor::marksTheItemUnderTheMouse()
{
    TargetFrameItem *frame = controller()->hoverFrame();
    mouse().move(mouse().toViewport(content()->star), Qt::NoButton);
    QVERIFY(frame->isVisible());
    QCOMPARE(frame->frameRect(), content()->star->boundingRect());
    QCOMPARE(frame->sceneTransform(), content()->star->sceneTransform());
    mouse().move(m_fixture->emptySpot(), Qt::NoButton);
    QVERIFY(!frame->isVisible());
}

void tst_Editor::rotationSnapsToTheMagnetAtNinety()
{
    selectPair();
    QVERIFY(mouse().turnRotationHandle(88));
    QVERIFY2(qAbs(controller()->rotationTool()->angle() - 90) < 1e-9,
             QByteArray::number(controller()->rotationTool()->angle(), 'g', 17));
    QCOMPARE(m_fixture->window->angleBox()->value(), 90.0);
    QVERIFY2(m_fixture->window->statusText().startsWith(QStringLiteral("Angle 90.0\u00b0")),
             qPrintable(m_fixture->window->statusText()));
    QCOMPARE(m_fixture->window->undoStack()->count(), 1);
}

void tst_Editor::cornerResize_data()
{
    QTest::addColumn<bool>("keepAspect");
    QTest::addColumn<QPointF>("delta");
    QTest::newRow("keep aspect") << true << QPointF(60, 10);
    QTest::newRow("free") << false << QPointF(60, 10);
}

void tst_Editor::cornerResize()
{
    QFETCH(bool, keepAspect);
    QFETCH(QPointF, delta);
    if (keepAspect)
        m_fixture->clickToolButton(m_fixture->window->keepAspectAction());
    QCOMPARE(controller()->isKeepingAspect(), keepAspect);
    selectPair();
    const QGraphicsObject *handle = mouse().handle(QStringLiteral("bottom_right_handle"));
    QVERIFY(handle);
    const QPoint from = mouse().toViewport(handle->scenePos());
    const QPointF grip = handle->scenePos() - m_fixture->window->view()->mapToScene(from);
    const QPoint to = from + delta.toPoint();
    mouse().drag(from, to);

    // Without keep-aspect the corner stays under the pointer.
    const QPointF end = m_fixture->window->view()->mapToScene(to) + grip;
    if (!keepAspect)
        QVERIFY(QLineF(handle->scenePos(), end).length() < 1e-9);
    const QSizeF factors = scaleFactors(controller()->decoration()->transform());
    QVERIFY2(factors.width() > 1.1, QByteArray::number(factors.width()));
    if (keepAspect)
        QVERIFY(qAbs(factors.width() - factors.height()) < 1e-9);
    else
        QVERIFY(factors.width() - factors.height() > 0.1);
}

void tst_Editor::cardResizesThroughItsSizeSlot()
{
    CardItem *card = content()->card;
    const QSizeF size = card->size();
    const QTransform transform = card->transform();
    const QPointF topLeft = card->mapToScene(QPointF(0, 0));
    selectCard();
    QVERIFY(dynamic_cast<SizeTool *>(controller()->scaleTool()));

    const QGraphicsObject *handle = mouse().handle(QStringLiteral("bottom_right_handle"));
    QVERIFY(handle);
    const QPoint from = mouse().toViewport(handle->scenePos());
    mouse().drag(from, from + QPoint(50, 30));

    // At zoom 1 the corner follows the pointer, so the card grows by the pointer's travel.
    QCOMPARE(card->size(), size + QSizeF(50, 30));
    QCOMPARE(card->transform(), transform);
    QVERIFY(controller()->decoration()->transform().isIdentity());
    QVERIFY(QLineF(card->mapToScene(QPointF(0, 0)), topLeft).length() < 1e-9);
}

void tst_Editor::pointHandleDragsTheNearestVertex_data()
{
    QTest::addColumn<qreal>("zoom");
    QTest::newRow("zoom 1") << 1.0;
    QTest::newRow("zoom 2") << 2.0;
}

void tst_Editor::pointHandleDragsTheNearestVertex()
{
    QFETCH(qreal, zoom);
    EditorView *view = m_fixture->window->view();
    view->setZoom(zoom);
    view->centerOn(content()->polyline);
    const QPolygonF before = content()->polyline->vertices();
    selectVertex(3);

    const QGraphicsObject *handle = mouse().handle(QStringLiteral("point_handle"));
    QVERIFY(handle);
    QVERIFY(QLineF(handle->scenePos(), content()->polyline->mapToScene(before.at(3))).length()
            < 1e-9);
    const QPoint from = mouse().toViewport(handle->scenePos());
    mouse().drag(from, from + QPoint(-30, 40));

    QPolygonF expected = before;
    expected[3] += QPointF(-30, 40) / zoom;
    const QPolygonF after = content()->polyline->vertices();
    for (int i = 0; i < before.size(); ++i)
        QVERIFY2(QLineF(after.at(i), expected.at(i)).length() < 1e-9, QByteArray::number(i));
    QCOMPARE(m_fixture->window->undoStack()->count(), 1);
}

void tst_Editor::wheelZoomKeepsHandlesTheirScreenSize()
{
    selectCard();
    EditorView *view = m_fixture->window->view();
    const QPoint at = mouse().toViewport(content()->card, QPointF(90, 70));
    QWheelEvent wheel(at, view->viewport()->mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(view->viewport(), &wheel);
    QCOMPARE(view->zoom(), 1.25);
    QCOMPARE(controller()->decoration()->viewScale(), 1 / 1.25);

    const QGraphicsObject *handle = mouse().handle(QStringLiteral("top_left_handle"));
    QVERIFY(handle);
    const QRectF onScreen =
        handle->deviceTransform(view->viewportTransform()).mapRect(handle->boundingRect());
    QVERIFY2(qAbs(onScreen.width() - 20) < 1e-9, QByteArray::number(onScreen.width()));

    QTest::keyClick(m_fixture->window.get(), Qt::Key_Minus, Qt::ControlModifier);
    QCOMPARE(view->zoom(), 1.0);
    QCOMPARE(controller()->decoration()->viewScale(), 1.0);
}

void tst_Editor::toolbarShapesHandlesAndFrame()
{
    selectPair();
    QVERIFY(mouse().handle(QStringLiteral("top_handle")));
    m_fixture->clickToolButton(m_fixture->window->cornersOnlyAction());
    QVERIFY(!mouse().handle(QStringLiteral("top_handle")));
    QVERIFY(mouse().handle(QStringLiteral("top_left_handle")));
    m_fixture->clickToolButton(m_fixture->window->cornersOnlyAction());
    QVERIFY(mouse().handle(QStringLiteral("top_handle")));

    QVERIFY(controller()->decoration()->isBoundsVisible());
    m_fixture->clickToolButton(m_fixture->window->frameAction());
    QVERIFY(!controller()->decoration()->isBoundsVisible());
    // A new selection keeps the settings.
    selectCard();
    QVERIFY(!controller()->decoration()->isBoundsVisible());
}

void tst_Editor::perform(Edit edit)
{
    switch (edit) {
    case Edit::Rotate:
        selectPair();
        QVERIFY(mouse().turnRotationHandle(88));
        break;
    case Edit::ResizeCorner:
        m_fixture->clickToolButton(m_fixture->window->keepAspectAction());
        selectPair();
        QVERIFY(mouse().dragHandle(QStringLiteral("bottom_right_handle"), QPointF(40, 30)));
        break;
    case Edit::ResizeCard:
        selectCard();
        QVERIFY(mouse().dragHandle(QStringLiteral("bottom_right_handle"), QPointF(50, 30)));
        break;
    case Edit::DragVertex:
        selectVertex(1);
        QVERIFY(mouse().dragHandle(QStringLiteral("point_handle"), QPointF(25, -15)));
        break;
    case Edit::DragGroup: {
        selectPair();
        const QPoint from = mouse().toViewport(content()->rect, QPointF(30, 30));
        mouse().drag(from, from + QPoint(40, 25));
        break;
    }
    case Edit::TypeAngle: {
        selectPair();
        QDoubleSpinBox *box = m_fixture->window->angleBox();
        box->setFocus();
        box->selectAll();
        QTest::keyClicks(box, QStringLiteral("30"));
        QTest::keyClick(box, Qt::Key_Return);
        QVERIFY(qAbs(controller()->rotationTool()->angle() - 30) < 1e-9);
        break;
    }
    }
}

void tst_Editor::undoRestoresTheSceneExactly_data()
{
    QTest::addColumn<Edit>("edit");
    QTest::newRow("rotate to a magnet") << Edit::Rotate;
    QTest::newRow("resize from a corner") << Edit::ResizeCorner;
    QTest::newRow("resize the card") << Edit::ResizeCard;
    QTest::newRow("drag a vertex") << Edit::DragVertex;
    QTest::newRow("drag the group") << Edit::DragGroup;
    QTest::newRow("type an angle") << Edit::TypeAngle;
}

void tst_Editor::undoRestoresTheSceneExactly()
{
    QFETCH(Edit, edit);
    const QVector<ItemState> before = m_fixture->sceneState();
    perform(edit);
    if (QTest::currentTestFailed())
        return;
    const QList<QGraphicsItem *> selected = controller()->selection().items;
    const QVector<ItemState> after = m_fixture->sceneState();
    QCOMPARE(m_fixture->window->undoStack()->count(), 1);

    undo();
    QCOMPARE(controller()->selection().items, selected);
    compareStates(m_fixture->sceneState(), before);
    if (QTest::currentTestFailed())
        return;
    mouse().click(m_fixture->emptySpot());
    for (QGraphicsItem *item : content()->items())
        QCOMPARE(item->parentItem(), nullptr);
    compareStates(m_fixture->sceneState(), before);
    if (QTest::currentTestFailed())
        return;

    redo();
    QCOMPARE(controller()->selection().items, selected);
    compareStates(m_fixture->sceneState(), after);
}

void tst_Editor::undoWalksBackThroughEditsAndSelections()
{
    const QVector<ItemState> start = m_fixture->sceneState();
    selectPair();
    QVERIFY(mouse().turnRotationHandle(88));
    const QVector<ItemState> turned = m_fixture->sceneState();
    QVERIFY(mouse().dragHandle(QStringLiteral("bottom_right_handle"), QPointF(30, 20)));
    // Another selection in between: undo must take the card back and select the pair again.
    mouse().click(m_fixture->emptySpot());
    selectCard();
    QCOMPARE(m_fixture->window->undoStack()->count(), 2);

    undo();
    const QList<QGraphicsItem *> pair = {content()->rect, content()->ellipse};
    QCOMPARE(controller()->selection().items, pair);
    QCOMPARE(content()->card->parentItem(), nullptr);
    compareStates(m_fixture->sceneState(), turned);
    if (QTest::currentTestFailed())
        return;
    undo();
    QCOMPARE(controller()->selection().items, pair);
    compareStates(m_fixture->sceneState(), start);
}

void tst_Editor::releaseGivesItemsBackWhereTheyShow()
{
    selectPair();
    QVERIFY(mouse().turnRotationHandle(88));
    QVERIFY(mouse().dragHandle(QStringLiteral("bottom_right_handle"), QPointF(-20, 30)));
    const QTransform rect = content()->rect->sceneTransform();
    const QTransform ellipse = content()->ellipse->sceneTransform();
    QVERIFY(!rect.isIdentity());

    mouse().click(m_fixture->emptySpot());
    QCOMPARE(content()->rect->parentItem(), nullptr);
    QCOMPARE(content()->ellipse->parentItem(), nullptr);
    QVERIFY(sameTransform(content()->rect->sceneTransform(), rect));
    QVERIFY(sameTransform(content()->ellipse->sceneTransform(), ellipse));
}

QTEST_MAIN(tst_Editor)
#include "tst_editor.moc"
