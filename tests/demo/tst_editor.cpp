// SPDX-License-Identifier: MIT
// End to end through the editor's real view: the mouse and keys a user would press.
#include "EditorFixture.h"
#include "Geometry.h"

#include "CardItem.h"
#include "EditorTools.h"
#include "EditorView.h"
#include "HoverMarker.h"
#include "PolylineItem.h"
#include "SceneContent.h"
#include "StarItem.h"
#include "TargetFrameItem.h"

#include <gvdecor/decoration/GroupDecoration.h>
#include <gvdecor/handles/ScaleHandle.h>
#include <gvdecor/selection/SelectionDecorator.h>
#include <gvdecor/tools/RotationTool.h>
#include <gvdecor/tools/SizeTool.h>

#include <QAction>
#include <QDoubleSpinBox>
#include <QGraphicsEllipseItem>
#include <QGraphicsRectItem>
#include <QScrollBar>
#include <QTest>
#include <QUndoStack>
#include <QtMath>

enum class Edit {
    Rotate,
    RotateAll,
    ResizeCorner,
    ResizeCard,
    DragVertex,
    DragGroup,
    TypeAngle,
    Delete
};
Q_DECLARE_METATYPE(Edit)

namespace {

// Selected items in stacking order, as the decorator reports its own.
QList<QGraphicsItem *> sorted(QList<QGraphicsItem *> items)
{
    std::sort(items.begin(), items.end());
    return items;
}

} // namespace

class tst_Editor : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void selectsByClickCtrlClickAndRubberBand();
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
    void dragOfAnUnselectedItemIsOneUndoStep();

    void everyRedoKeyRedoes_data();
    void everyRedoKeyRedoes();
    void noKeyBelongsToTwoActions();
    void undoKeysWorkInTheAngleBox();
    void statusFollowsAGroupDrag();
    void undoingARotationRestoresTheTurnedFrame();
    void itemsMovedPastThePaperCanBeScrolledTo();
    void angleBoxIsEmptyWithoutSelection();
    void deleteKeyDeletesTheSelectionUndoably();
    void escapeDeselects();
    void selectAllSelectsEveryItem();
    void ctrlZeroResetsTheZoom();
    void arrowAndBracketKeysEditTheSelectionUndoably();
    void handlesShowWhatTheyDo();
    void noResizeTakesAnItemBelowItsMinimum();
    void everythingGoesBackAndForthThroughEditsAndDelete();

private:
    SceneContent *content() const { return m_fixture->window->content(); }
    SelectionDecorator *decorator() const { return m_fixture->window->decorator(); }
    EditorWindow *window() const { return m_fixture->window.get(); }
    ViewportDriver &mouse() const { return m_fixture->mouse; }
    QList<QGraphicsItem *> selected() const { return sorted(window()->scene()->selectedItems()); }
    double angle() const;
    void selectPair();
    void selectCard();
    void selectVertex(int index);
    void typeAngle(double degrees);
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

double tst_Editor::angle() const
{
    auto *rotation = decorator()->tool<RotationTool>();
    return rotation ? rotation->angle() : qQNaN();
}

void tst_Editor::selectPair()
{
    mouse().click(mouse().toViewport(content()->rect, QPointF(30, 30)));
    mouse().click(mouse().toViewport(content()->ellipse, QPointF(80, 50)), Qt::ControlModifier);
    const QList<QGraphicsItem *> expected = sorted({content()->rect, content()->ellipse});
    QCOMPARE(selected(), expected);
    QCOMPARE(sorted(decorator()->decoratedItems()), expected);
}

void tst_Editor::selectCard()
{
    mouse().click(mouse().toViewport(content()->card, QPointF(90, 70)));
    QCOMPARE(decorator()->decoratedItems(), QList<QGraphicsItem *>{content()->card});
}

void tst_Editor::selectVertex(int index)
{
    PolylineItem *polyline = content()->polyline;
    // Beside the vertex on the line, as a user would click it.
    mouse().click(mouse().toViewport(polyline, polyline->vertices().at(index) + QPointF(-2, 3)));
    QCOMPARE(window()->tools()->polyline(), polyline);
    QCOMPARE(window()->tools()->vertex(), index);
}

void tst_Editor::typeAngle(double degrees)
{
    QDoubleSpinBox *box = window()->angleBox();
    box->setFocus();
    box->selectAll();
    QTest::keyClicks(box, QString::number(degrees));
    QTest::keyClick(box, Qt::Key_Return);
}

void tst_Editor::undo()
{
    m_fixture->press(Qt::Key_Z, Qt::ControlModifier);
}

void tst_Editor::redo()
{
    m_fixture->press(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
}

void tst_Editor::selectsByClickCtrlClickAndRubberBand()
{
    mouse().click(mouse().toViewport(content()->star));
    QCOMPARE(selected(), QList<QGraphicsItem *>{content()->star});
    QVERIFY(decorator()->decoration());
    QCOMPARE(content()->star->parentItem(), decorator()->decoration());

    mouse().click(mouse().toViewport(content()->card, QPointF(20, 60)), Qt::ControlModifier);
    QCOMPARE(decorator()->decoratedItems().size(), 2);
    // Ctrl-click on a selected item takes it out again.
    mouse().click(mouse().toViewport(content()->star), Qt::ControlModifier);
    QCOMPARE(selected(), QList<QGraphicsItem *>{content()->card});
    QCOMPARE(decorator()->decoratedItems(), QList<QGraphicsItem *>{content()->card});

    mouse().click(m_fixture->emptySpot());
    QVERIFY(selected().isEmpty());
    QVERIFY(!decorator()->decoration());
    for (QGraphicsItem *item : content()->items())
        QCOMPARE(item->parentItem(), nullptr);

    // A band from above the rectangle to below the star touches the two shapes and the star.
    mouse().drag(mouse().toViewport(QPointF(-370, -225)), mouse().toViewport(QPointF(20, -90)));
    const QList<QGraphicsItem *> banded =
        sorted({content()->rect, content()->ellipse, content()->star});
    QCOMPARE(selected(), banded);
    QCOMPARE(sorted(decorator()->decoration()->items()), banded);
}

void tst_Editor::marksTheItemUnderTheMouse()
{
    TargetFrameItem *frame = window()->hoverMarker()->frame();
    mouse().move(mouse().toViewport(content()->star), Qt::NoButton);
    QVERIFY(frame->isVisible());
    QCOMPARE(frame->frameRect(), content()->star->boundingRect());
    QCOMPARE(frame->sceneTransform(), content()->star->sceneTransform());
    mouse().move(m_fixture->emptySpot(), Qt::NoButton);
    QVERIFY(!frame->isVisible());
    // A selected item is not marked: a click on it would not select anything new.
    selectCard();
    mouse().move(mouse().toViewport(content()->card, QPointF(90, 70)), Qt::NoButton);
    QVERIFY(!frame->isVisible());
}

void tst_Editor::rotationSnapsToTheMagnetAtNinety()
{
    selectPair();
    QVERIFY(mouse().turnRotationHandle(88));
    QVERIFY2(qAbs(angle() - 90) < 1e-9, QByteArray::number(angle(), 'g', 17));
    QCOMPARE(window()->angleBox()->value(), 90.0);
    QVERIFY2(window()->statusText().startsWith(QStringLiteral("Angle 90.0\u00b0")),
             qPrintable(window()->statusText()));
    QCOMPARE(window()->undoStack()->count(), 1);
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
        m_fixture->clickToolButton(window()->keepAspectAction());
    QCOMPARE(window()->tools()->isKeepingAspect(), keepAspect);
    selectPair();
    const QGraphicsObject *handle = mouse().handle(QStringLiteral("bottom_right_handle"));
    QVERIFY(handle);
    const QPoint from = mouse().toViewport(handle->scenePos());
    const QPointF grip = handle->scenePos() - window()->view()->mapToScene(from);
    const QPoint to = from + delta.toPoint();
    mouse().drag(from, to);

    // Without keep-aspect the corner stays under the pointer.
    const QPointF end = window()->view()->mapToScene(to) + grip;
    if (!keepAspect)
        QVERIFY(QLineF(handle->scenePos(), end).length() < 1e-9);
    const QSizeF factors = axisScales(decorator()->decoration()->transform());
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
    QVERIFY(decorator()->tool<SizeTool>());

    const QGraphicsObject *handle = mouse().handle(QStringLiteral("bottom_right_handle"));
    QVERIFY(handle);
    const QPoint from = mouse().toViewport(handle->scenePos());
    mouse().drag(from, from + QPoint(50, 30));

    // At zoom 1 the corner follows the pointer, so the card grows by the pointer's travel.
    QCOMPARE(card->size(), size + QSizeF(50, 30));
    QCOMPARE(card->transform(), transform);
    QVERIFY(decorator()->decoration()->transform().isIdentity());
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
    EditorView *view = window()->view();
    view->setZoom(zoom);
    view->centerOn(content()->polyline);
    const QPolygonF before = content()->polyline->vertices();
    selectVertex(3);
    QVERIFY(window()->tools()->vertexFrame()->isVisible());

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
    QCOMPARE(window()->undoStack()->count(), 1);
}

void tst_Editor::wheelZoomKeepsHandlesTheirScreenSize()
{
    selectCard();
    EditorView *view = window()->view();
    const QPoint at = mouse().toViewport(content()->card, QPointF(90, 70));
    QWheelEvent wheel(at, view->viewport()->mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(view->viewport(), &wheel);
    m_fixture->settle();
    QCOMPARE(view->zoom(), 1.25);
    QCOMPARE(decorator()->decoration()->viewScale(), 1 / 1.25);

    const QGraphicsObject *handle = mouse().handle(QStringLiteral("top_left_handle"));
    QVERIFY(handle);
    const QRectF onScreen =
        handle->deviceTransform(view->viewportTransform()).mapRect(handle->boundingRect());
    QVERIFY2(qAbs(onScreen.width() - 20) < 1e-9, QByteArray::number(onScreen.width()));

    m_fixture->press(Qt::Key_Minus, Qt::ControlModifier);
    m_fixture->settle();
    QCOMPARE(view->zoom(), 1.0);
    QCOMPARE(decorator()->decoration()->viewScale(), 1.0);
}

void tst_Editor::toolbarShapesHandlesAndFrame()
{
    selectPair();
    QVERIFY(mouse().handle(QStringLiteral("top_handle")));
    m_fixture->clickToolButton(window()->cornersOnlyAction());
    QVERIFY(!mouse().handle(QStringLiteral("top_handle")));
    QVERIFY(mouse().handle(QStringLiteral("top_left_handle")));
    m_fixture->clickToolButton(window()->cornersOnlyAction());
    QVERIFY(mouse().handle(QStringLiteral("top_handle")));

    QVERIFY(decorator()->decoration()->isBoundsVisible());
    m_fixture->clickToolButton(window()->frameAction());
    QVERIFY(!decorator()->decoration()->isBoundsVisible());
    // A new selection keeps the settings.
    mouse().click(m_fixture->emptySpot());
    selectCard();
    QVERIFY(!decorator()->decoration()->isBoundsVisible());
}

void tst_Editor::perform(Edit edit)
{
    switch (edit) {
    case Edit::Rotate:
        selectPair();
        QVERIFY(mouse().turnRotationHandle(88));
        break;
    case Edit::RotateAll:
        m_fixture->press(QKeySequence(QKeySequence::SelectAll));
        QVERIFY(mouse().turnRotationHandle(40));
        break;
    case Edit::ResizeCorner:
        m_fixture->clickToolButton(window()->keepAspectAction());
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
    case Edit::TypeAngle:
        selectPair();
        typeAngle(30);
        QVERIFY(qAbs(angle() - 30) < 1e-9);
        break;
    case Edit::Delete:
        selectPair();
        m_fixture->press(Qt::Key_Delete);
        QCOMPARE(content()->rect->scene(), nullptr);
        break;
    }
}

void tst_Editor::undoRestoresTheSceneExactly_data()
{
    QTest::addColumn<Edit>("edit");
    QTest::newRow("rotate to a magnet") << Edit::Rotate;
    QTest::newRow("rotate everything") << Edit::RotateAll;
    QTest::newRow("resize from a corner") << Edit::ResizeCorner;
    QTest::newRow("resize the card") << Edit::ResizeCard;
    QTest::newRow("drag a vertex") << Edit::DragVertex;
    QTest::newRow("drag the group") << Edit::DragGroup;
    QTest::newRow("type an angle") << Edit::TypeAngle;
    QTest::newRow("delete") << Edit::Delete;
}

void tst_Editor::undoRestoresTheSceneExactly()
{
    QFETCH(Edit, edit);
    const QVector<ItemState> before = m_fixture->sceneState();
    perform(edit);
    if (QTest::currentTestFailed())
        return;
    const QList<QGraphicsItem *> edited = edit == Edit::Delete
        ? sorted({content()->rect, content()->ellipse})
        : sorted(decorator()->decoratedItems());
    const QVector<ItemState> after = m_fixture->sceneState();
    QCOMPARE(window()->undoStack()->count(), 1);

    undo();
    QCOMPARE(selected(), edited);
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
    compareStates(m_fixture->sceneState(), after);
    if (edit != Edit::Delete)
        QCOMPARE(selected(), edited);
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
    QCOMPARE(window()->undoStack()->count(), 2);

    undo();
    const QList<QGraphicsItem *> pair = sorted({content()->rect, content()->ellipse});
    QCOMPARE(selected(), pair);
    QCOMPARE(content()->card->parentItem(), nullptr);
    compareStates(m_fixture->sceneState(), turned);
    if (QTest::currentTestFailed())
        return;
    undo();
    QCOMPARE(selected(), pair);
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
    QVERIFY(fuzzyEqual(content()->rect->sceneTransform(), rect));
    QVERIFY(fuzzyEqual(content()->ellipse->sceneTransform(), ellipse));
}

void tst_Editor::dragOfAnUnselectedItemIsOneUndoStep()
{
    const QVector<ItemState> before = m_fixture->sceneState();
    const QPoint from = mouse().toViewport(content()->star);
    mouse().drag(from, from + QPoint(60, 40));
    QCOMPARE(decorator()->decoratedItems(), QList<QGraphicsItem *>{content()->star});
    const QPointF moved = content()->star->scenePos() - before.at(2).pos;
    QVERIFY2(QLineF(moved, QPointF(60, 40)).length() < 1e-9, "the star did not follow the pointer");
    const QVector<ItemState> after = m_fixture->sceneState();
    QCOMPARE(window()->undoStack()->count(), 1);

    undo();
    compareStates(m_fixture->sceneState(), before);
    if (QTest::currentTestFailed())
        return;
    redo();
    compareStates(m_fixture->sceneState(), after);
}

void tst_Editor::everyRedoKeyRedoes_data()
{
    QTest::addColumn<QKeySequence>("key");
    QTest::newRow("Ctrl+Shift+Z") << QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z);
    QTest::newRow("Ctrl+Y") << QKeySequence(Qt::CTRL | Qt::Key_Y);
    for (const QKeySequence &key : QKeySequence::keyBindings(QKeySequence::Redo)) {
        const QByteArray name = "platform " + key.toString().toLatin1();
        QTest::newRow(name.constData()) << key;
    }
}

void tst_Editor::everyRedoKeyRedoes()
{
    QFETCH(QKeySequence, key);
    perform(Edit::DragGroup);
    const QVector<ItemState> after = m_fixture->sceneState();
    undo();
    QCOMPARE(window()->undoStack()->index(), 0);
    m_fixture->press(key);
    QCOMPARE(window()->undoStack()->index(), 1);
    compareStates(m_fixture->sceneState(), after);
}

void tst_Editor::noKeyBelongsToTwoActions()
{
    // A key that two shortcuts share is ambiguous to Qt, which then fires neither.
    QHash<QKeySequence, QString> owners;
    for (const QAction *action : window()->findChildren<QAction *>()) {
        for (const QKeySequence &key : action->shortcuts()) {
            const QString owner = action->text() + QLatin1Char('/') + action->objectName();
            QVERIFY2(!owners.contains(key),
                     qPrintable(key.toString() + QStringLiteral(" is bound to ") + owners.value(key)
                                + QStringLiteral(" and to ") + owner));
            owners.insert(key, owner);
        }
    }
    QVERIFY(owners.contains(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)));
}

void tst_Editor::undoKeysWorkInTheAngleBox()
{
    selectPair();
    typeAngle(30);
    QCOMPARE(QApplication::focusWidget(), window()->angleBox());
    QCOMPARE(window()->undoStack()->index(), 1);
    undo();
    QCOMPARE(window()->undoStack()->index(), 0);
    QVERIFY(qAbs(angle()) < 1e-9);
    redo();
    QCOMPARE(window()->undoStack()->index(), 1);
    QVERIFY(qAbs(angle() - 30) < 1e-9);
    QCOMPARE(window()->angleBox()->value(), 30.0);
}

void tst_Editor::statusFollowsAGroupDrag()
{
    selectPair();
    GroupDecoration *decoration = decorator()->decoration();
    const QPoint from = mouse().toViewport(content()->rect, QPointF(30, 30));
    mouse().drag(from, from + QPoint(40, 25));
    const QPointF centre = decoration->mapToScene(decoration->itemsRect().center());
    const QString expected =
        QStringLiteral("Centre (%1, %2)").arg(centre.x(), 0, 'f', 1).arg(centre.y(), 0, 'f', 1);
    QVERIFY2(window()->statusText().contains(expected),
             qPrintable(window()->statusText() + QStringLiteral(" lacks ") + expected));
}

void tst_Editor::undoingARotationRestoresTheTurnedFrame()
{
    selectPair();
    typeAngle(30);
    typeAngle(60);
    QVERIFY(qAbs(angle() - 60) < 1e-9);
    const QList<QGraphicsItem *> pair = sorted({content()->rect, content()->ellipse});

    undo();
    QCOMPARE(selected(), pair);
    QVERIFY2(qAbs(angle() - 30) < 1e-9, QByteArray::number(angle(), 'g', 17));
    QCOMPARE(window()->angleBox()->value(), 30.0);
    QVERIFY2(window()->statusText().startsWith(QStringLiteral("Angle 30.0\u00b0")),
             qPrintable(window()->statusText()));
    // The frame is turned with the items, so it is as large as the untouched pair's.
    const QRectF frame = decorator()->decoration()->itemsRect();
    undo();
    QVERIFY(qAbs(angle()) < 1e-9);
    QVERIFY(qAbs(decorator()->decoration()->itemsRect().width() - frame.width()) < 1e-9);
}

void tst_Editor::itemsMovedPastThePaperCanBeScrolledTo()
{
    EditorView *view = window()->view();
    m_fixture->press(Qt::Key_Minus, Qt::ControlModifier);
    m_fixture->press(Qt::Key_Minus, Qt::ControlModifier);
    QCOMPARE(view->zoom(), 0.64);
    view->centerOn(0, 0);
    selectCard();
    const QPoint from = mouse().toViewport(content()->card, QPointF(90, 70));
    mouse().drag(from, from + QPoint(460, 0));
    const QRectF card = content()->card->sceneBoundingRect();
    QVERIFY2(card.right() > view->paper().right() + 100, QByteArray::number(card.right()));
    QVERIFY(window()->scene()->sceneRect().contains(card));

    m_fixture->press(Qt::Key_0, Qt::ControlModifier);
    view->horizontalScrollBar()->setValue(view->horizontalScrollBar()->maximum());
    const QRectF shown = view->mapToScene(view->viewport()->rect()).boundingRect();
    QVERIFY2(shown.contains(card), "the far side of the scene does not reach the card");

    undo();
    QCOMPARE(window()->scene()->sceneRect(), view->paper());
}

void tst_Editor::angleBoxIsEmptyWithoutSelection()
{
    QDoubleSpinBox *box = window()->angleBox();
    QVERIFY(!box->isEnabled());
    QVERIFY(box->cleanText().isEmpty());
    selectPair();
    typeAngle(30);
    QCOMPARE(box->cleanText(), QStringLiteral("30.0"));
    mouse().click(m_fixture->emptySpot());
    QVERIFY(!box->isEnabled());
    QVERIFY2(box->cleanText().isEmpty(), qPrintable(box->cleanText()));
    selectCard();
    QVERIFY(box->isEnabled());
    QCOMPARE(box->cleanText(), QStringLiteral("0.0"));
}

void tst_Editor::deleteKeyDeletesTheSelectionUndoably()
{
    selectPair();
    // Turned and moved first, so that the pair is deleted from inside a moved, turned
    // decoration.
    typeAngle(30);
    // A real click on the canvas takes the focus from the angle box; the driver's do not.
    window()->view()->setFocus();
    const QPoint from = mouse().toViewport(content()->rect, QPointF(30, 30));
    mouse().drag(from, from + QPoint(30, 20));
    const QVector<ItemState> before = m_fixture->sceneState();
    m_fixture->press(Qt::Key_Delete);
    QCOMPARE(content()->rect->scene(), nullptr);
    QCOMPARE(content()->ellipse->scene(), nullptr);
    QVERIFY(!decorator()->decoration());
    QVERIFY(selected().isEmpty());

    undo();
    QCOMPARE(content()->rect->scene(), window()->scene());
    QCOMPARE(selected(), sorted({content()->rect, content()->ellipse}));
    compareStates(m_fixture->sceneState(), before);
}

void tst_Editor::escapeDeselects()
{
    selectPair();
    m_fixture->press(Qt::Key_Escape);
    QVERIFY(selected().isEmpty());
    QVERIFY(!decorator()->decoration());
    QCOMPARE(content()->rect->parentItem(), nullptr);
}

void tst_Editor::selectAllSelectsEveryItem()
{
    m_fixture->press(QKeySequence(QKeySequence::SelectAll));
    QCOMPARE(selected(), sorted(content()->items()));
    QCOMPARE(sorted(decorator()->decoratedItems()), sorted(content()->items()));
}

void tst_Editor::ctrlZeroResetsTheZoom()
{
    selectCard();
    m_fixture->press(Qt::Key_Plus, Qt::ControlModifier);
    m_fixture->settle();
    QCOMPARE(window()->view()->zoom(), 1.25);
    QCOMPARE(decorator()->decoration()->viewScale(), 1 / 1.25);
    m_fixture->press(Qt::Key_0, Qt::ControlModifier);
    m_fixture->settle();
    QCOMPARE(window()->view()->zoom(), 1.0);
    QCOMPARE(decorator()->decoration()->viewScale(), 1.0);
}

void tst_Editor::arrowAndBracketKeysEditTheSelectionUndoably()
{
    const QVector<ItemState> before = m_fixture->sceneState();
    selectPair();
    GroupDecoration *decoration = decorator()->decoration();
    QVERIFY(decoration->hasFocus());
    const QPointF pos = decoration->pos();
    m_fixture->press(Qt::Key_Right);
    m_fixture->press(Qt::Key_Down, Qt::ShiftModifier);
    QCOMPARE(decoration->pos(), pos + QPointF(1, 10));
    m_fixture->press(Qt::Key_BracketRight);
    QVERIFY2(qAbs(angle() - 15) < 1e-9, QByteArray::number(angle(), 'g', 17));
    QCOMPARE(window()->undoStack()->count(), 3);
    undo();
    undo();
    undo();
    compareStates(m_fixture->sceneState(), before);
}

void tst_Editor::handlesShowWhatTheyDo()
{
    selectPair();
    GroupDecoration *decoration = decorator()->decoration();
    QCOMPARE(decoration->cursor().shape(), Qt::SizeAllCursor);
    const auto cursorOf = [this](Qt::WindowFrameSection section) {
        for (AbstractHandle *handle : decorator()->tool<ScaleTool>()->handles()) {
            auto *scale = qobject_cast<ScaleHandle *>(handle);
            if (scale && scale->section() == section)
                return scale->cursor().shape();
        }
        return Qt::BlankCursor;
    };
    QCOMPARE(cursorOf(Qt::BottomRightSection), Qt::SizeFDiagCursor);
    QCOMPARE(cursorOf(Qt::TopSection), Qt::SizeVerCursor);
    QVERIFY(mouse().turnRotationHandle(88));
    QCOMPARE(cursorOf(Qt::BottomRightSection), Qt::SizeBDiagCursor);
    QCOMPARE(cursorOf(Qt::TopSection), Qt::SizeHorCursor);
}

void tst_Editor::noResizeTakesAnItemBelowItsMinimum()
{
    selectCard();
    CardItem *card = content()->card;
    const QPointF corner = card->mapToScene(card->boundingRect().bottomRight());
    const QPointF topLeft = card->mapToScene(card->boundingRect().topLeft());
    mouse().drag(mouse().toViewport(corner), mouse().toViewport(topLeft + QPointF(2, 2)));
    QVERIFY2(
        qAbs(card->size().width() - 12) < 1e-6 && qAbs(card->size().height() - 12) < 1e-6,
        qPrintable(QStringLiteral("%1 x %2").arg(card->size().width()).arg(card->size().height())));
}

void tst_Editor::everythingGoesBackAndForthThroughEditsAndDelete()
{
    // Every kind of item under one decoration: turned, resized, deleted, and walked back and
    // forth through the stack.
    const QVector<ItemState> start = m_fixture->sceneState();
    m_fixture->press(QKeySequence(QKeySequence::SelectAll));
    QVERIFY(mouse().turnRotationHandle(40));
    QVERIFY(mouse().dragHandle(QStringLiteral("bottom_right_handle"), QPointF(30, 20)));
    const QVector<ItemState> edited = m_fixture->sceneState();
    m_fixture->press(Qt::Key_Delete);
    for (QGraphicsItem *item : content()->items())
        QCOMPARE(item->scene(), nullptr);
    undo();
    compareStates(m_fixture->sceneState(), edited);
    QCOMPARE(selected().size(), 7);
    undo();
    undo();
    compareStates(m_fixture->sceneState(), start);
    redo();
    redo();
    redo();
    for (QGraphicsItem *item : content()->items())
        QCOMPARE(item->scene(), nullptr);
    undo();
    compareStates(m_fixture->sceneState(), edited);
    m_fixture->press(Qt::Key_Escape);
    compareStates(m_fixture->sceneState(), edited);
}

QTEST_MAIN(tst_Editor)
#include "tst_editor.moc"
