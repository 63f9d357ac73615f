// SPDX-License-Identifier: MIT
// End to end through the editor's real view: the mouse and keys a user would press.
#include "EditorFixture.h"
#include "Geometry.h"

#include "CardItem.h"
#include "EditableTextItem.h"
#include "EditorStyling.h"
#include "EditorTools.h"
#include "EditorView.h"
#include "HoverMarker.h"
#include "PolylineItem.h"
#include "SceneContent.h"
#include "StarItem.h"
#include "TargetFrameItem.h"
#include "ZoomBox.h"

#include <gvdecor/decoration/GroupDecoration.h>
#include <gvdecor/handles/ScaleHandle.h>
#include <gvdecor/selection/SelectionDecorator.h>
#include <gvdecor/tools/RotationTool.h>
#include <gvdecor/tools/SizeTool.h>
#include <gvdecor/transform/SnapSettings.h>

#include <QAction>
#include <QClipboard>
#include <QDoubleSpinBox>
#include <QGraphicsEllipseItem>
#include <QGraphicsPixmapItem>
#include <QGraphicsRectItem>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QUndoStack>
#include <QtMath>

#include <cmath>
#include <memory>
#include <typeinfo>

// The edits that perform() can carry out. Each leaves one step on the undo stack, which
// undoRestoresTheSceneExactly() checks.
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
// Lets the enum travel through addColumn() and QFETCH. The macro has to stand outside any
// namespace.
Q_DECLARE_METATYPE(Edit)

namespace {

// Selected items in stacking order, as the decorator reports its own.
QList<QGraphicsItem *> sorted(QList<QGraphicsItem *> items)
{
    // The order is by pointer value. It means nothing in itself, but two lists with the same items
    // come out equal, so both sides of a comparison have to be sorted.
    std::sort(items.begin(), items.end());
    return items;
}

} // namespace

// Each test runs on a fresh window from init(). Input goes through the mouse driver and through
// press(), which sends keys to the widget with focus; results are read from the scene, the
// decorator and the undo stack. While an item is selected it is a child of the decoration, so the
// tests compare scene positions or ItemState, which hold for wrapped and released items alike.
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
    void undoKeysWorkInTheZoomBox();
    void pageKeysStepTheAngleBox();
    void dragsSnapToThePaperDots();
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

    void wheelScrolls_data();
    void wheelScrolls();
    void ctrlWheelZoomsAboutThePointerWithoutDrift();
    void zoomStepsReachTheRoundLevels();
    void zoomBoxTakesATypedPercentage();
    void fitShowsTheWholeDrawing();
    void middleDragPans();
    void viewStaysPutWhenTheSceneGrowsOnARelease();
    void textEditsOnDoubleClickAsOneUndoStep();
    void escapeEndsTextEditingAndKeepsTheSelection();
    void deleteIsDisabledWithoutSelection();
    void copyAndPasteAtThePointer();
    void pasteInPlaceMovesOffTheOriginal();
    void cutAndPasteInPlaceRestoresTheItem();
    void duplicateLeavesTheClipboardAlone();
    void everyKindOfItemSurvivesTheClipboard();
    void restackingKeys_data();
    void restackingKeys();
    void contextMenuSelectsTheItemAndOffersEveryCommand();
    void contextMenuPastesWhereItOpened();
    void insertToolbarAddsShapesUndoably();
    void insertedTextIsTypedOver();
    void statusShowsNoNegativeZero();
    void cornersOnlyWithoutFrameDropsTheStem();

private:
    // These shortcuts reach through the fixture, so they may be called only between init() and
    // cleanup().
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
    // The one new item of the document since `before`, or null.
    QGraphicsItem *newItem(const QList<QGraphicsItem *> &before) const;
    QList<QGraphicsItem *> documentItems() const { return window()->controller()->documentItems(); }
    // Picks the named entry of the next context menu as a user would, from a timer while the
    // menu runs; the entries it showed go into `shown`.
    void pickFromNextMenu(const QString &objectName, QStringList *shown = nullptr);

    std::unique_ptr<EditorFixture> m_fixture;
};

void tst_Editor::init()
{
    m_fixture.reset(new EditorFixture);
    // When this check fails, Qt Test does not run the test function, so no test works on a window
    // that is not active.
    QVERIFY(m_fixture->show());
}

void tst_Editor::cleanup()
{
    // Destroys the window before the next init(). There, the new fixture is built before reset()
    // drops the old one, so two windows would otherwise exist for a moment.
    m_fixture.reset();
}

// Without a decoration or rotation tool the result is NaN. A check such as qAbs(angle() - 30) <
// 1e-9 is then false, so the test fails instead of reading a null pointer.
double tst_Editor::angle() const
{
    auto *rotation = decorator()->tool<RotationTool>();
    return rotation ? rotation->angle() : qQNaN();
}

// The plain click replaces the selection and the Ctrl-click adds to it. A failed check leaves this
// helper alone, and the calling test runs on.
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
    // The selection becomes decorated within the click itself, so no event loop has to run in
    // between.
    QCOMPARE(decorator()->decoratedItems(), QList<QGraphicsItem *>{content()->card});
}

// Needs the vertex inside the viewport; at a higher zoom the caller has to centre the view on the
// polyline first. The click is off the vertex by (-2, 3), so the tools must pick the nearest
// vertex themselves.
void tst_Editor::selectVertex(int index)
{
    PolylineItem *polyline = content()->polyline;
    // Beside the vertex on the line, as a user would click it.
    mouse().click(mouse().toViewport(polyline, polyline->vertices().at(index) + QPointF(-2, 3)));
    QCOMPARE(window()->tools()->polyline(), polyline);
    QCOMPARE(window()->tools()->vertex(), index);
}

// Types an absolute angle, not a turn: 30 and then 60 ends at 60. The focus stays in the box
// afterwards, so keys meant for the canvas need view()->setFocus() first.
void tst_Editor::typeAngle(double degrees)
{
    QDoubleSpinBox *box = window()->angleBox();
    box->setFocus();
    // The typed digits must replace the old value, not join it.
    box->selectAll();
    QTest::keyClicks(box, QString::number(degrees));
    QTest::keyClick(box, Qt::Key_Return);
}

// Uses the shortcut and not the stack's own undo(), so each call also proves that the key gets
// through from the widget that has focus.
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
    // Selecting an item moves it under the decoration; its parent tells whether it is wrapped.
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
    // Deselecting removes the decoration and hands every item back to the top level of the scene.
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
    // A move without a button is plain hovering.
    mouse().move(mouse().toViewport(content()->star), Qt::NoButton);
    QVERIFY(frame->isVisible());
    // The marker takes over both the rectangle and the scene transform, so it lies on the item
    // even when the item is turned or scaled.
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
    // 88 degrees is two short of the magnet, which must pull the turn to exactly 90. The check is
    // to 1e-9, so coming close is not enough.
    QVERIFY(mouse().turnRotationHandle(88));
    QVERIFY2(qAbs(angle() - 90) < 1e-9, QByteArray::number(angle(), 'g', 17));
    QCOMPARE(window()->angleBox()->value(), 90.0);
    QVERIFY2(window()->statusText().startsWith(QStringLiteral("Angle 90.0\u00b0")),
             qPrintable(window()->statusText()));
    // All the mouse moves of one drag make a single undo step, and the clicks that selected the
    // pair make none.
    QCOMPARE(window()->undoStack()->count(), 1);
}

void tst_Editor::cornerResize_data()
{
    QTest::addColumn<bool>("keepAspect");
    QTest::addColumn<QPointF>("delta");
    // The travel is uneven on purpose: 60 across and 10 down give different factors when free, and
    // equal ones only when the aspect is kept.
    QTest::newRow("keep aspect") << true << QPointF(60, 10);
    QTest::newRow("free") << false << QPointF(60, 10);
}

void tst_Editor::cornerResize()
{
    QFETCH(bool, keepAspect);
    QFETCH(QPointF, delta);
    // The button toggles, so it is clicked in one case only. The check after it also shows that
    // keep-aspect starts switched off.
    if (keepAspect)
        m_fixture->clickToolButton(window()->keepAspectAction());
    QCOMPARE(window()->tools()->isKeepingAspect(), keepAspect);
    selectPair();
    const QGraphicsObject *handle = mouse().handle(QStringLiteral("bottom_right_handle"));
    QVERIFY(handle);
    const QPoint from = mouse().toViewport(handle->scenePos());
    // The press lands on a whole pixel, while the handle may stand between pixels. This remainder
    // is carried along in the drag and is added again to the expected end point.
    const QPointF grip = handle->scenePos() - window()->view()->mapToScene(from);
    const QPoint to = from + delta.toPoint();
    mouse().drag(from, to);

    // Without keep-aspect the corner stays under the pointer.
    const QPointF end = window()->view()->mapToScene(to) + grip;
    if (!keepAspect)
        QVERIFY(QLineF(handle->scenePos(), end).length() < 1e-9);
    // The scaling is in the transform of the decoration, not in the items, for as long as they
    // stay selected.
    const QSizeF factors = axisScales(decorator()->decoration()->transform());
    QVERIFY2(factors.width() > 1.1, QByteArray::number(factors.width()));
    // With the aspect kept, the two factors agree to rounding. Otherwise the width has to outgrow
    // the height clearly, since the pointer went much further across than down.
    if (keepAspect)
        QVERIFY(qAbs(factors.width() - factors.height()) < 1e-9);
    else
        QVERIFY(factors.width() - factors.height() > 0.1);
}

void tst_Editor::cardResizesThroughItsSizeSlot()
{
    // The exact travel of the pointer, not the paper's dots.
    decorator()->setSnapSettings(SnapSettings());
    // Size, transform and top left corner are noted first. The drag may change the size alone, and
    // the other two show that it did nothing else.
    CardItem *card = content()->card;
    const QSizeF size = card->size();
    const QTransform transform = card->transform();
    const QPointF topLeft = card->mapToScene(QPointF(0, 0));
    selectCard();
    // A card alone is resized by its size and not by scaling, so the decorator must have given it
    // this tool.
    QVERIFY(decorator()->tool<SizeTool>());

    const QGraphicsObject *handle = mouse().handle(QStringLiteral("bottom_right_handle"));
    QVERIFY(handle);
    const QPoint from = mouse().toViewport(handle->scenePos());
    mouse().drag(from, from + QPoint(50, 30));

    // At zoom 1 the corner follows the pointer, so the card grows by the pointer's travel.
    QCOMPARE(card->size(), size + QSizeF(50, 30));
    // A scaling would show up here or in the decoration's transform below. Both must be as before.
    QCOMPARE(card->transform(), transform);
    QVERIFY(decorator()->decoration()->transform().isIdentity());
    // The corner opposite the dragged one is the fixed point of the resize.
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
    // At zoom 2 the vertex could lie outside the viewport, where the driver could not click it.
    view->centerOn(content()->polyline);
    const QPolygonF before = content()->polyline->vertices();
    selectVertex(3);
    QVERIFY(window()->tools()->vertexFrame()->isVisible());

    const QGraphicsObject *handle = mouse().handle(QStringLiteral("point_handle"));
    QVERIFY(handle);
    // The handle stands on the vertex itself, not where the click beside it went.
    QVERIFY(QLineF(handle->scenePos(), content()->polyline->mapToScene(before.at(3))).length()
            < 1e-9);
    const QPoint from = mouse().toViewport(handle->scenePos());
    mouse().drag(from, from + QPoint(-30, 40));

    QPolygonF expected = before;
    // The pointer travels in pixels and the vertices are in item units: at zoom 2 the travel (-30,
    // 40) becomes (-15, 20).
    expected[3] += QPointF(-30, 40) / zoom;
    const QPolygonF after = content()->polyline->vertices();
    // Compares every vertex, so a drag that also moves a neighbour fails too.
    for (int i = 0; i < before.size(); ++i)
        QVERIFY2(QLineF(after.at(i), expected.at(i)).length() < 1e-9, QByteArray::number(i));
    QCOMPARE(window()->undoStack()->count(), 1);
}

void tst_Editor::wheelZoomKeepsHandlesTheirScreenSize()
{
    selectCard();
    EditorView *view = window()->view();
    const QPoint at = mouse().toViewport(content()->card, QPointF(90, 70));
    // A delta of 120 is one notch of the wheel, which takes the zoom from 1 to the next level,
    // 1.5.
    mouse().wheel(at, 120, Qt::ControlModifier);
    // The decorator learns of the new zoom when the view paints; without this the view scale below
    // would still be the old one.
    m_fixture->settle();
    QCOMPARE(view->zoom(), 1.5);
    QCOMPARE(decorator()->decoration()->viewScale(), 1 / 1.5);

    const QGraphicsObject *handle = mouse().handle(QStringLiteral("top_left_handle"));
    QVERIFY(handle);
    // The bounding rectangle as it appears in viewport pixels. It must stay 20 wide at any zoom:
    // at 1.5 the handle itself is drawn at 1 / 1.5 of its size.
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
    // Leaves the handles on the corners and takes away those on the sides. A second click on the
    // same button brings them back.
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
    // This selection gets a new decoration, since the click on the empty spot removed the old one.
    // The frame must stay hidden there too.
    selectCard();
    QVERIFY(!decorator()->decoration()->isBoundsVisible());
}

// Makes the selection and then one edit, on the untouched sample scene. The checks inside return
// from this function alone, so a caller has to ask QTest::currentTestFailed() before it relies on
// the result.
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
        // A tool setting and not an edit: it adds nothing to the undo stack, whose count the
        // callers expect to be 1.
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
        // A drag that starts on the body of a selected item moves the whole group.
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
        // A deleted item leaves the scene but is not destroyed, so its pointer can still be asked
        // and undo can bring it back.
        QCOMPARE(content()->rect->scene(), nullptr);
        break;
    }
}

void tst_Editor::undoRestoresTheSceneExactly_data()
{
    // One row for each value of Edit, so that a new kind of edit needs a row here as well as a
    // case in perform().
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

// Compares the scene three times: after the undo with the items still wrapped, again after they
// are released, and after the redo. Releasing recomputes the positions of the items, so the first
// comparison does not cover the second.
void tst_Editor::undoRestoresTheSceneExactly()
{
    QFETCH(Edit, edit);
    const QVector<ItemState> before = m_fixture->sceneState();
    perform(edit);
    // perform() cannot stop this test by itself when one of its checks fails.
    if (QTest::currentTestFailed())
        return;
    // After a deletion nothing is decorated any more, so the items are named here by hand.
    const QList<QGraphicsItem *> edited = edit == Edit::Delete
        ? sorted({content()->rect, content()->ellipse})
        : sorted(decorator()->decoratedItems());
    const QVector<ItemState> after = m_fixture->sceneState();
    QCOMPARE(window()->undoStack()->count(), 1);

    undo();
    // Undo selects the items that the edit touched, whatever was selected before the key.
    QCOMPARE(selected(), edited);
    compareStates(m_fixture->sceneState(), before);
    if (QTest::currentTestFailed())
        return;
    // Ends the selection, so that the next comparison reads each item at the top level of the
    // scene, as a user would find it after clicking away.
    mouse().click(m_fixture->emptySpot());
    for (QGraphicsItem *item : content()->items())
        QCOMPARE(item->parentItem(), nullptr);
    compareStates(m_fixture->sceneState(), before);
    if (QTest::currentTestFailed())
        return;

    // Nothing is selected at this point. The redo has to find its items, and their selection, on
    // its own.
    redo();
    compareStates(m_fixture->sceneState(), after);
    // After a repeated deletion there is nothing left to select.
    if (edit != Edit::Delete)
        QCOMPARE(selected(), edited);
}

void tst_Editor::undoWalksBackThroughEditsAndSelections()
{
    const QVector<ItemState> start = m_fixture->sceneState();
    selectPair();
    QVERIFY(mouse().turnRotationHandle(88));
    // The state between the two edits, which the first undo below must reach again.
    const QVector<ItemState> turned = m_fixture->sceneState();
    QVERIFY(mouse().dragHandle(QStringLiteral("bottom_right_handle"), QPointF(30, 20)));
    // Another selection in between: undo must take the card back and select the pair again.
    mouse().click(m_fixture->emptySpot());
    selectCard();
    // Two edits, two steps. The three changes of selection since the start are not on the stack.
    QCOMPARE(window()->undoStack()->count(), 2);

    // The stack still describes edits of the pair while the card is wrapped. The undo has to
    // release the card first and then wrap the pair again.
    undo();
    const QList<QGraphicsItem *> pair = sorted({content()->rect, content()->ellipse});
    QCOMPARE(selected(), pair);
    // The card is back at the top level and no longer under a decoration.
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
    // What the user sees, noted while the items are still wrapped: their own transform combined
    // with that of the turned and scaled decoration.
    const QTransform rect = content()->rect->sceneTransform();
    const QTransform ellipse = content()->ellipse->sceneTransform();
    // Makes sure that the edits above had an effect, as the comparison below would prove little
    // otherwise.
    QVERIFY(!rect.isIdentity());

    mouse().click(m_fixture->emptySpot());
    QCOMPARE(content()->rect->parentItem(), nullptr);
    QCOMPARE(content()->ellipse->parentItem(), nullptr);
    // On release the decoration's transform is worked into the item's own, so the two agree up to
    // rounding and not bit for bit.
    QVERIFY(fuzzyEqual(content()->rect->sceneTransform(), rect));
    QVERIFY(fuzzyEqual(content()->ellipse->sceneTransform(), ellipse));
}

void tst_Editor::dragOfAnUnselectedItemIsOneUndoStep()
{
    const QVector<ItemState> before = m_fixture->sceneState();
    const QPoint from = mouse().toViewport(content()->star);
    // The press selects the star and the same gesture then drags it; no separate click comes
    // first.
    mouse().drag(from, from + QPoint(60, 40));
    QCOMPARE(decorator()->decoratedItems(), QList<QGraphicsItem *>{content()->star});
    // Index 2 is the star's place in content()->items(). A new order of the sample items has to be
    // followed here.
    const QPointF moved = content()->star->scenePos() - before.at(2).pos;
    QVERIFY2(QLineF(moved, QPointF(60, 40)).length() < 1e-9, "the star did not follow the pointer");
    const QVector<ItemState> after = m_fixture->sceneState();
    // The selection made by the press must not add a step of its own.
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
    // What the platform itself binds to Redo comes in as further rows. Some of these may repeat
    // the two fixed ones, which does no harm.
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
    // The step stays on the stack after an undo, so the index and not the count tells whether it
    // is applied.
    QCOMPARE(window()->undoStack()->index(), 0);
    m_fixture->press(key);
    QCOMPARE(window()->undoStack()->index(), 1);
    compareStates(m_fixture->sceneState(), after);
}

void tst_Editor::noKeyBelongsToTwoActions()
{
    // A key that two shortcuts share is ambiguous to Qt, which then fires neither.
    QHash<QKeySequence, QString> owners;
    // Searches all descendants, so actions of toolbars and other children of the window are
    // compared as well as its direct ones.
    for (const QAction *action : window()->findChildren<QAction *>()) {
        for (const QKeySequence &key : action->shortcuts()) {
            const QString owner = action->text() + QLatin1Char('/') + action->objectName();
            QVERIFY2(!owners.contains(key),
                     qPrintable(key.toString() + QStringLiteral(" is bound to ") + owners.value(key)
                                + QStringLiteral(" and to ") + owner));
            // Reached only for a key without an owner yet, so the message above can name the first
            // action that took it.
            owners.insert(key, owner);
        }
    }
    // A key known to be bound. If the search had found no actions at all, the loop would have
    // passed without checking anything.
    QVERIFY(owners.contains(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)));
}

void tst_Editor::undoKeysWorkInTheAngleBox()
{
    selectPair();
    typeAngle(30);
    // Return leaves the focus in the box. The undo below is therefore pressed in a text field,
    // which has an undo of its own for typed text, and must still reach the window's stack.
    QCOMPARE(QApplication::focusWidget(), window()->angleBox());
    QCOMPARE(window()->undoStack()->index(), 1);
    undo();
    QCOMPARE(window()->undoStack()->index(), 0);
    QVERIFY(qAbs(angle()) < 1e-9);
    redo();
    QCOMPARE(window()->undoStack()->index(), 1);
    QVERIFY(qAbs(angle() - 30) < 1e-9);
    // The box has to follow the redo, not just the items.
    QCOMPARE(window()->angleBox()->value(), 30.0);
}

void tst_Editor::pageKeysStepTheAngleBox()
{
    selectPair();
    typeAngle(30);
    // Page Up is also a key for Raise. An unchanged stacking value shows that the box took the key
    // and the command did not run.
    const qreal ellipseZ = content()->ellipse->zValue();
    m_fixture->press(Qt::Key_PageUp);
    // A page step of a spin box is ten single steps, so 30 becomes 40.
    QCOMPARE(window()->angleBox()->value(), 40.0);
    QVERIFY(qAbs(angle() - 40) < 1e-9);
    QCOMPARE(content()->ellipse->zValue(), ellipseZ);
}

void tst_Editor::undoKeysWorkInTheZoomBox()
{
    selectPair();
    // One arrow step gives the stack something to undo.
    m_fixture->press(Qt::Key_Right);
    QCOMPARE(window()->undoStack()->index(), 1);
    ZoomBox *box = window()->zoomBox();
    QTest::mouseClick(box->lineEdit(), Qt::LeftButton);
    // Typed and not confirmed, so the line edit holds text that it could undo itself. Ctrl+Z must
    // go to the drawing all the same.
    QTest::keyClicks(box->lineEdit(), QStringLiteral("12"));
    // The focus may be reported for the box or for the line edit inside it; either will do.
    QVERIFY(QApplication::focusWidget() == box || QApplication::focusWidget() == box->lineEdit());
    undo();
    QCOMPARE(window()->undoStack()->index(), 0);
    redo();
    QCOMPARE(window()->undoStack()->index(), 1);
}

// Measures the travel of the frame in the scene and not that of an item, because the frame is what
// the drag snaps.
void tst_Editor::dragsSnapToThePaperDots()
{
    selectPair();
    GroupDecoration *decoration = decorator()->decoration();
    const QRectF before = decoration->mapRectToScene(decoration->itemsRect());
    const QPoint from = mouse().toViewport(content()->rect, QPointF(30, 30));
    // A travel that snapping has to change. If it already ended on the dots, the inequality at the
    // end could not hold.
    mouse().drag(from, from + QPoint(43, 27));
    const QRectF after = decoration->mapRectToScene(decoration->itemsRect());
    const QPointF travel = after.topLeft() - before.topLeft();
    // Within the tolerance of the pointer's travel, and off it.
    QVERIFY(qAbs(travel.x() - 43) <= 8 && qAbs(travel.y() - 27) <= 8);
    QVERIFY(travel != QPointF(43, 27));
}

// The drag may snap, so the expected centre is read from the decoration afterwards and not worked
// out from the 40 and 25 pixels. It is printed with one decimal, as the status shows it.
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
    // The second angle replaces the first and makes a second step, so one undo has to land on 30
    // and not on 0.
    typeAngle(60);
    QVERIFY(qAbs(angle() - 60) < 1e-9);
    const QList<QGraphicsItem *> pair = sorted({content()->rect, content()->ellipse});

    undo();
    QCOMPARE(selected(), pair);
    // Undo has to give back the angle of the frame as well as the places of the items. A frame set
    // up afresh around turned items would read 0 and be larger.
    QVERIFY2(qAbs(angle() - 30) < 1e-9, QByteArray::number(angle(), 'g', 17));
    QCOMPARE(window()->angleBox()->value(), 30.0);
    QVERIFY2(window()->statusText().startsWith(QStringLiteral("Angle 30.0\u00b0")),
             qPrintable(window()->statusText()));
    // The frame is turned with the items, so it is as large as the untouched pair's.
    const QRectF frame = decorator()->decoration()->itemsRect();
    undo();
    QVERIFY(qAbs(angle()) < 1e-9);
    // A turn does not change the frame's size in its own coordinates, so the widths at 30 and at 0
    // degrees must match.
    QVERIFY(qAbs(decorator()->decoration()->itemsRect().width() - frame.width()) < 1e-9);
}

// Drags the card off the paper, checks that the scene's rectangle grows to hold it, and that it
// shrinks to the paper again when the move is undone.
void tst_Editor::itemsMovedPastThePaperCanBeScrolledTo()
{
    EditorView *view = window()->view();
    m_fixture->press(Qt::Key_Minus, Qt::ControlModifier);
    m_fixture->press(Qt::Key_Minus, Qt::ControlModifier);
    // Two steps down from 1, by way of 2/3. At this zoom there is room in the window to drag far
    // past the edge of the paper.
    QCOMPARE(view->zoom(), 0.5);
    view->centerOn(0, 0);
    selectCard();
    const QPoint from = mouse().toViewport(content()->card, QPointF(90, 70));
    // 460 pixels at zoom 0.5 are about 920 scene units.
    mouse().drag(from, from + QPoint(460, 0));
    const QRectF card = content()->card->sceneBoundingRect();
    // A check on the test itself: unless the card is well outside the paper, the scene would not
    // have to grow.
    QVERIFY2(card.right() > view->paper().right() + 100, QByteArray::number(card.right()));
    QVERIFY(window()->scene()->sceneRect().contains(card));

    m_fixture->press(Qt::Key_0, Qt::ControlModifier);
    // At 100 % the window shows less of the scene, so the card comes into view only if the scroll
    // range reaches as far as the scene has grown.
    view->horizontalScrollBar()->setValue(view->horizontalScrollBar()->maximum());
    const QRectF shown = view->mapToScene(view->viewport()->rect()).boundingRect();
    QVERIFY2(shown.contains(card), "the far side of the scene does not reach the card");

    // The scene's rectangle has to shrink again, not just grow.
    undo();
    QCOMPARE(window()->scene()->sceneRect(), view->paper());
}

void tst_Editor::angleBoxIsEmptyWithoutSelection()
{
    QDoubleSpinBox *box = window()->angleBox();
    QVERIFY(!box->isEnabled());
    // Without a selection the box shows no number. A 0 would look like the angle of something.
    QVERIFY(box->cleanText().isEmpty());
    selectPair();
    typeAngle(30);
    QCOMPARE(box->cleanText(), QStringLiteral("30.0"));
    mouse().click(m_fixture->emptySpot());
    QVERIFY(!box->isEnabled());
    QVERIFY2(box->cleanText().isEmpty(), qPrintable(box->cleanText()));
    selectCard();
    QVERIFY(box->isEnabled());
    // The card starts from its own angle; the 30 degrees typed for the pair must not linger in the
    // box.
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
    // Noted after the turn and the move, so undoing the deletion has to restore this edited state
    // and not the original scene.
    const QVector<ItemState> before = m_fixture->sceneState();
    m_fixture->press(Qt::Key_Delete);
    QCOMPARE(content()->rect->scene(), nullptr);
    QCOMPARE(content()->ellipse->scene(), nullptr);
    // Once its items are deleted the decoration has nothing to hold and must go too.
    QVERIFY(!decorator()->decoration());
    QVERIFY(selected().isEmpty());

    undo();
    QCOMPARE(content()->rect->scene(), window()->scene());
    QCOMPARE(selected(), sorted({content()->rect, content()->ellipse}));
    // The items come back selected and so under a new decoration, and yet have to stand exactly
    // where they stood inside the old one.
    compareStates(m_fixture->sceneState(), before);
}

void tst_Editor::escapeDeselects()
{
    selectPair();
    m_fixture->press(Qt::Key_Escape);
    QVERIFY(selected().isEmpty());
    QVERIFY(!decorator()->decoration());
    // Escape also hands the items back to the scene, the same as a click on an empty spot.
    QCOMPARE(content()->rect->parentItem(), nullptr);
}

void tst_Editor::selectAllSelectsEveryItem()
{
    // The platform's own key for the command, not a fixed Ctrl+A.
    m_fixture->press(QKeySequence(QKeySequence::SelectAll));
    QCOMPARE(selected(), sorted(content()->items()));
    QCOMPARE(sorted(decorator()->decoratedItems()), sorted(content()->items()));
}

void tst_Editor::ctrlZeroResetsTheZoom()
{
    selectCard();
    m_fixture->press(Qt::Key_Plus, Qt::ControlModifier);
    // Here too the decoration's scale follows on the next paint, so the events have to run before
    // it is read.
    m_fixture->settle();
    QCOMPARE(window()->view()->zoom(), 1.5);
    QCOMPARE(decorator()->decoration()->viewScale(), 1 / 1.5);
    m_fixture->press(Qt::Key_0, Qt::ControlModifier);
    m_fixture->settle();
    QCOMPARE(window()->view()->zoom(), 1.0);
    QCOMPARE(decorator()->decoration()->viewScale(), 1.0);
}

void tst_Editor::arrowAndBracketKeysEditTheSelectionUndoably()
{
    // One pixel and ten, not the paper's dots.
    decorator()->setSnapSettings(SnapSettings());
    const QVector<ItemState> before = m_fixture->sceneState();
    selectPair();
    GroupDecoration *decoration = decorator()->decoration();
    // Selecting is enough to give the decoration the keyboard; no further click is needed before
    // the arrows work.
    QVERIFY(decoration->hasFocus());
    const QPointF pos = decoration->pos();
    m_fixture->press(Qt::Key_Right);
    m_fixture->press(Qt::Key_Down, Qt::ShiftModifier);
    // At zoom 1 a pixel is one scene unit: one step to the right, and ten down with Shift.
    QCOMPARE(decoration->pos(), pos + QPointF(1, 10));
    m_fixture->press(Qt::Key_BracketRight);
    QVERIFY2(qAbs(angle() - 15) < 1e-9, QByteArray::number(angle(), 'g', 17));
    // Three separate key strokes make three steps, which the three undos below take back one at a
    // time.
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
    // Finds the cursor of the scale handle for one side or corner. The blank cursor stands for a
    // handle that was not found and matches none of the shapes expected below.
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
    // Snaps to 90 degrees. The bottom right handle now lies at the bottom left of the screen and
    // the top one at the right side, so the cursors have to turn with them: one diagonal becomes
    // the other, and vertical becomes horizontal.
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
    // Drags the bottom right corner to 2 units from the top left one, which would leave a card of
    // about 2 x 2. The size has to stop at 12 x 12.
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
    // All seven sample items are wrapped together, so each kind goes through the same three edits:
    // turn, resize and delete.
    m_fixture->press(QKeySequence(QKeySequence::SelectAll));
    QVERIFY(mouse().turnRotationHandle(40));
    QVERIFY(mouse().dragHandle(QStringLiteral("bottom_right_handle"), QPointF(30, 20)));
    const QVector<ItemState> edited = m_fixture->sceneState();
    m_fixture->press(Qt::Key_Delete);
    for (QGraphicsItem *item : content()->items())
        QCOMPARE(item->scene(), nullptr);
    // Takes back the deletion only; the turn and the resize must still be there.
    undo();
    compareStates(m_fixture->sceneState(), edited);
    QCOMPARE(selected().size(), 7);
    // The first of these two undoes the resize and the second the turn.
    undo();
    undo();
    compareStates(m_fixture->sceneState(), start);
    // One redo for each edit, ending with the deletion, so every item has to leave the scene
    // again.
    redo();
    redo();
    redo();
    for (QGraphicsItem *item : content()->items())
        QCOMPARE(item->scene(), nullptr);
    undo();
    compareStates(m_fixture->sceneState(), edited);
    // Releases the items from the decoration, which must not change where any of them shows.
    m_fixture->press(Qt::Key_Escape);
    compareStates(m_fixture->sceneState(), edited);
}

// Null stands for no new item as well as for several. The callers check the result, so an
// insertion that adds two items fails as well.
QGraphicsItem *tst_Editor::newItem(const QList<QGraphicsItem *> &before) const
{
    QList<QGraphicsItem *> added;
    for (QGraphicsItem *item : documentItems()) {
        if (!before.contains(item))
            added.append(item);
    }
    return added.size() == 1 ? added.first() : nullptr;
}

// Has to be called before the click that opens the menu, because the click does not return until
// the menu has closed. An empty name picks nothing and closes the menu with Escape. The list
// behind `shown` has to live until then.
void tst_Editor::pickFromNextMenu(const QString &objectName, QStringList *shown)
{
    // The slot needs the connection in order to cut it, but connect() returns it only after the
    // slot has been built. The shared pointer is filled in afterwards and read when the signal
    // comes.
    auto connection = std::make_shared<QMetaObject::Connection>();
    // Holds copies of its arguments, because it runs after this function has returned.
    const auto pickFrom = [this, objectName, shown](QMenu *menu) {
        QAction *pick = nullptr;
        for (QAction *action : menu->actions()) {
            if (action->isSeparator())
                continue;
            // Separators were skipped above, so the list holds names of commands only.
            if (shown)
                shown->append(action->objectName());
            if (!objectName.isEmpty() && action->objectName() == objectName)
                pick = action;
        }
        // The selection under the pointer is decorated while the menu is open.
        if (shown && decorator()->decoration())
            shown->append(QStringLiteral("decorated"));
        // The entry is made current first, and Return then triggers it as it would for a user of
        // the keyboard. If the name was not found, Escape closes the menu, so the test does not
        // hang.
        if (pick)
            menu->setActiveAction(pick);
        QTest::keyClick(menu, pick ? Qt::Key_Return : Qt::Key_Escape);
    };
    *connection = connect(window()->controller(), &EditController::contextMenuAboutToShow, this,
                          [connection, pickFrom](QMenu *menu) {
                              // Serves one menu. A second menu in the same test needs another
                              // call.
                              disconnect(*connection);
                              // The signal comes before the menu is shown, so the pick waits for
                              // the menu's event loop to start. With the menu as context, the
                              // timer is dropped if the menu goes away first.
                              QTimer::singleShot(0, menu, [menu, pickFrom] { pickFrom(menu); });
                          });
}

void tst_Editor::wheelScrolls_data()
{
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<QPoint>("scroll");
    // The distance follows the user's setting for lines per notch: with 3 lines it is 60 pixels.
    const int notch = QApplication::wheelScrollLines() * 20;
    QTest::newRow("wheel") << Qt::KeyboardModifiers() << QPoint(0, notch);
    QTest::newRow("Shift+wheel") << Qt::KeyboardModifiers(Qt::ShiftModifier) << QPoint(notch, 0);
}

void tst_Editor::wheelScrolls()
{
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(QPoint, scroll);
    EditorView *view = window()->view();
    const QPoint at = view->viewport()->rect().center();
    const QPointF under = view->mapToScene(at);
    // Both bars are noted, so a scroll that also moves the other way fails.
    const QPoint bars(view->horizontalScrollBar()->value(), view->verticalScrollBar()->value());
    // One notch towards the user: the content moves up, or left with Shift.
    mouse().wheel(at, -120, modifiers);
    QCOMPARE(view->zoom(), 1.0);
    QCOMPARE(QPoint(view->horizontalScrollBar()->value(), view->verticalScrollBar()->value()),
             bars + scroll);
    // At zoom 1 a pixel is a scene unit, so the point under the pointer moves on by exactly the
    // scrolled distance.
    QCOMPARE(view->mapToScene(at), under + QPointF(scroll));
}

// Zooms in and out over all levels with the pointer at rest and checks after each notch that the
// same scene point is still under it. Small errors at each step would add up, so the whole way and
// back is walked.
void tst_Editor::ctrlWheelZoomsAboutThePointerWithoutDrift()
{
    EditorView *view = window()->view();
    const QPoint at = mouse().toViewport(content()->star, QPointF(0, -62));
    const QPointF anchor = view->viewportTransform().inverted().map(QPointF(at));
    // How far, in pixels, the remembered scene point now shows from the pointer.
    const auto drift = [&] {
        return QLineF(view->viewportTransform().map(anchor), at).length();
    };
    QList<qreal> levels;
    // A failed check inside returns from the lambda alone and leaves the list of levels short,
    // which the size check after the calls notices as well.
    const auto notches = [&](int count, int delta) {
        for (int i = 0; i < count; ++i) {
            mouse().wheel(at, delta, Qt::ControlModifier);
            levels.append(view->zoom());
            // Scroll bars hold whole pixels, so half a pixel is the best that can be asked at
            // every level.
            QVERIFY2(drift() <= 0.5,
                     qPrintable(QStringLiteral("%1 px at %2").arg(drift()).arg(view->zoom())));
        }
    };
    // Five notches in reach 6, nine out go down to 0.25 and four in end at 1 again: 18 levels, as
    // listed in `expected`.
    notches(5, 120);
    notches(9, -120);
    notches(4, 120);
    const QList<qreal> expected = {1.5, 2,       3,   4,       6,    4,       3,   2,       1.5,
                                   1,   2.0 / 3, 0.5, 1.0 / 3, 0.25, 1.0 / 3, 0.5, 2.0 / 3, 1};
    QCOMPARE(levels.size(), expected.size());
    // Levels such as 2/3 have no exact floating point value, so they are compared up to rounding.
    for (int i = 0; i < levels.size(); ++i)
        QVERIFY2(qFuzzyCompare(levels.at(i), expected.at(i)), QByteArray::number(i));
    // Back at 100 %, the same point is under the pointer as at the start.
    QVERIFY2(drift() <= 0.5, QByteArray::number(drift()));
    // Half a notch from a touchpad waits for the other half.
    mouse().wheel(at, 60, Qt::ControlModifier);
    // The first 60 of a notch's 120 must not zoom yet; the rest is added to it and completes the
    // step.
    QCOMPARE(view->zoom(), 1.0);
    mouse().wheel(at, 60, Qt::ControlModifier);
    QCOMPARE(view->zoom(), 1.5);
}

void tst_Editor::zoomStepsReachTheRoundLevels()
{
    EditorView *view = window()->view();
    // The keys zoom about the middle of the window, so this point must still be there after five
    // steps in and the reset.
    const QPointF centre = view->mapToScene(view->viewport()->rect().center());
    QList<qreal> levels;
    for (int i = 0; i < 5; ++i) {
        m_fixture->press(Qt::Key_Plus, Qt::ControlModifier);
        levels.append(view->zoom());
    }
    QCOMPARE(levels, (QList<qreal>{1.5, 2, 3, 4, 6}));
    QCOMPARE(window()->zoomBox()->currentText(), QStringLiteral("600 %"));
    m_fixture->press(Qt::Key_0, Qt::ControlModifier);
    QCOMPARE(view->zoom(), 1.0);
    // One scene unit of tolerance is one pixel at this zoom, as the view scrolls by whole pixels.
    QVERIFY(QLineF(view->mapToScene(view->viewport()->rect().center()), centre).length() <= 1);
    levels.clear();
    for (int i = 0; i < 5; ++i) {
        m_fixture->press(Qt::Key_Minus, Qt::ControlModifier);
        levels.append(view->zoom());
    }
    QCOMPARE(levels.size(), 5);
    // The last two are equal: 0.25 is the lowest level, and a further step out stays there.
    const QList<qreal> expected = {2.0 / 3, 0.5, 1.0 / 3, 0.25, 0.25};
    for (int i = 0; i < levels.size(); ++i)
        QVERIFY2(qFuzzyCompare(levels.at(i), expected.at(i)), QByteArray::number(levels.at(i)));
    QCOMPARE(window()->zoomBox()->currentText(), QStringLiteral("25 %"));
    // The toolbar's buttons do the same.
    m_fixture->clickToolButton(window()->command(EditController::ZoomIn));
    QVERIFY(qFuzzyCompare(view->zoom(), 1.0 / 3));
    // One button press takes back the other: 0.25 to 1/3 and back to exactly 0.25.
    m_fixture->clickToolButton(window()->command(EditController::ZoomOut));
    QCOMPARE(view->zoom(), 0.25);
}

void tst_Editor::zoomBoxTakesATypedPercentage()
{
    EditorView *view = window()->view();
    ZoomBox *box = window()->zoomBox();
    QTest::mouseClick(box->lineEdit(), Qt::LeftButton);
    // Selects the old text, so that the typed number replaces it.
    box->lineEdit()->selectAll();
    QTest::keyClicks(box->lineEdit(), QStringLiteral("200"));
    QTest::keyClick(box->lineEdit(), Qt::Key_Return);
    QCOMPARE(view->zoom(), 2.0);
    // The typed 200 has no sign; the box writes it again in its own form.
    QCOMPARE(box->currentText(), QStringLiteral("200 %"));
    // Its list opens on the level shown.
    QCOMPARE(box->currentIndex(), box->findText(QStringLiteral("200 %")));
    // The canvas has the keyboard again.
    QCOMPARE(QApplication::focusWidget(), view);
    // Out of range: clamped, and the box says so.
    QTest::mouseClick(box->lineEdit(), Qt::LeftButton);
    box->lineEdit()->selectAll();
    // The percent sign may be typed as well. 5000 % is above the upper limit, so the zoom stops at
    // 8 and the box shows 800 %.
    QTest::keyClicks(box->lineEdit(), QStringLiteral("5000 %"));
    QTest::keyClick(box->lineEdit(), Qt::Key_Return);
    QCOMPARE(view->zoom(), 8.0);
    QCOMPARE(box->currentText(), QStringLiteral("800 %"));
    // A level from the list.
    box->setFocus();
    const int half = box->findText(QStringLiteral("50 %"));
    // Without this check an entry missing from the list would give -1 and clear the choice.
    QVERIFY(half >= 0);
    box->setCurrentIndex(half);
    // Return confirms the chosen entry in the same way as a typed value.
    QTest::keyClick(box->lineEdit(), Qt::Key_Return);
    QCOMPARE(view->zoom(), 0.5);
}

void tst_Editor::fitShowsTheWholeDrawing()
{
    EditorView *view = window()->view();
    // Zooms far in first, so that part of the drawing is outside the window and the fit has
    // something to do.
    for (int i = 0; i < 4; ++i)
        m_fixture->press(Qt::Key_Plus, Qt::ControlModifier);
    QCOMPARE(view->zoom(), 4.0);
    m_fixture->press(Qt::Key_1, Qt::ShiftModifier);
    // The union of all items in the scene. An empty rectangle adds nothing to a union, so it can
    // start out empty.
    QRectF drawing;
    for (QGraphicsItem *item : documentItems())
        drawing |= item->sceneBoundingRect();
    const QRectF shown = view->mapToScene(view->viewport()->rect()).boundingRect();
    QVERIFY2(shown.contains(drawing), "fit left part of the drawing out");
    // It fills the window in one direction.
    const QSizeF onScreen = drawing.size() * view->zoom();
    // The fit leaves 48 pixels free in each direction.
    const QSize room = view->viewport()->size() - QSize(48, 48);
    // The direction with less room decides the zoom, so either the width or the height has to
    // match the room to within a pixel. Containing the drawing is not enough: a far smaller zoom
    // would do that too.
    QVERIFY2(qAbs(onScreen.width() - room.width()) < 1
                 || qAbs(onScreen.height() - room.height()) < 1,
             qPrintable(QStringLiteral("%1 x %2").arg(onScreen.width()).arg(onScreen.height())));
}

void tst_Editor::middleDragPans()
{
    EditorView *view = window()->view();
    // Starts on an item on purpose. With the left button the same drag would select the star and
    // move it.
    const QPoint from = mouse().toViewport(content()->star);
    const QPointF under = view->viewportTransform().inverted().map(QPointF(from));
    const QPoint to = from + QPoint(-80, -40);
    mouse().middleDrag(from, to);
    // The scene point that was grabbed has to stay under the pointer for the whole pan.
    QVERIFY(QLineF(view->viewportTransform().map(under), to).length() < 1e-9);
    QVERIFY(selected().isEmpty());
    QCOMPARE(window()->undoStack()->count(), 0);
    // The star's place in the scene is unchanged; only the view has moved.
    QCOMPARE(content()->star->scenePos(), QPointF(-20, -125));
}

// A larger scene changes the range of the scroll bars, which could make the view jump when the
// mouse is released. The spot where the scene's origin shows has to stay put when the rectangle
// grows and again when it shrinks.
void tst_Editor::viewStaysPutWhenTheSceneGrowsOnARelease()
{
    EditorView *view = window()->view();
    const QPointF origin = view->viewportTransform().map(QPointF(0, 0));
    m_fixture->press(QKeySequence(QKeySequence::SelectAll));
    QVERIFY(mouse().turnRotationHandle(40));
    // A check on the test itself: if the turned items still fitted on the paper, nothing would
    // have grown.
    QVERIFY2(!view->paper().contains(window()->scene()->sceneRect()),
             "the turn did not grow the scene");
    QVERIFY(QLineF(view->viewportTransform().map(QPointF(0, 0)), origin).length() < 1e-9);
    undo();
    QCOMPARE(window()->scene()->sceneRect(), view->paper());
    QVERIFY(QLineF(view->viewportTransform().map(QPointF(0, 0)), origin).length() < 1e-9);
}

void tst_Editor::textEditsOnDoubleClickAsOneUndoStep()
{
    EditableTextItem *text = content()->text;
    const QString before = text->toPlainText();
    // The double click has to select the text and start the editing in one go, with the keyboard
    // in the item.
    mouse().doubleClick(mouse().toViewport(text, text->boundingRect().center()));
    QVERIFY(text->isEditing());
    QVERIFY(text->hasFocus());
    m_fixture->press(Qt::Key_End);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral(" now"));
    // Delete and Ctrl+A are the window's keys too; while typing they edit the text.
    m_fixture->press(Qt::Key_Home);
    m_fixture->press(Qt::Key_Delete);
    // Home and Delete took away the first character, and the ending was typed before that.
    const QString typed = before.mid(1) + QStringLiteral(" now");
    QCOMPARE(text->toPlainText(), typed);
    // Had the window's Delete command taken the key, the item would have left the scene.
    QCOMPARE(text->scene(), window()->scene());
    // No step is recorded while the typing goes on; it is added when the editing ends.
    QCOMPARE(window()->undoStack()->count(), 0);

    // A click elsewhere ends the editing, and all the typing together becomes one step.
    mouse().click(m_fixture->emptySpot());
    QVERIFY(!text->isEditing());
    QCOMPARE(window()->undoStack()->count(), 1);
    undo();
    QCOMPARE(text->toPlainText(), before);
    redo();
    QCOMPARE(text->toPlainText(), typed);
}

void tst_Editor::escapeEndsTextEditingAndKeepsTheSelection()
{
    EditableTextItem *text = content()->text;
    mouse().doubleClick(mouse().toViewport(text, text->boundingRect().center()));
    QVERIFY(text->isEditing());
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("x"));
    // The first Escape ends only the editing. The typed x is kept as an undo step and the item
    // stays selected; the second Escape below deselects it.
    m_fixture->press(Qt::Key_Escape);
    QVERIFY(!text->isEditing());
    QCOMPARE(selected(), QList<QGraphicsItem *>{text});
    QCOMPARE(window()->undoStack()->count(), 1);
    m_fixture->press(Qt::Key_Escape);
    QVERIFY(selected().isEmpty());
}

void tst_Editor::deleteIsDisabledWithoutSelection()
{
    const QList<EditController::Command> needSelection = {
        EditController::Delete,    EditController::Cut,          EditController::Copy,
        EditController::Duplicate, EditController::BringToFront, EditController::Raise,
        EditController::Lower,     EditController::SendToBack};
    // True only if all the listed commands and the toolbar's Delete button agree with `expected`,
    // so a single one out of step fails the check.
    const auto enabled = [&](bool expected) {
        for (EditController::Command c : needSelection) {
            if (window()->command(c)->isEnabled() != expected)
                return false;
        }
        return window()->toolBar()->widgetForAction(window()->deleteAction())->isEnabled()
            == expected;
    };
    QVERIFY(enabled(false));
    // The key of a disabled command must do nothing, so no empty step may appear on the stack.
    m_fixture->press(Qt::Key_Delete);
    QCOMPARE(window()->undoStack()->count(), 0);
    selectCard();
    QVERIFY(enabled(true));
    m_fixture->press(Qt::Key_Escape);
    QVERIFY(enabled(false));
}

void tst_Editor::copyAndPasteAtThePointer()
{
    mouse().click(mouse().toViewport(content()->star));
    m_fixture->press(QKeySequence(QKeySequence::Copy));
    const QMimeData *data = QApplication::clipboard()->mimeData();
    // The copied items travel in the editor's own clipboard format, which is also what makes Paste
    // available.
    QVERIFY(data && data->hasFormat(EditorDocument::mimeType()));
    QVERIFY(window()->command(EditController::Paste)->isEnabled());

    const QList<QGraphicsItem *> before = documentItems();
    const QPoint spot = m_fixture->emptySpot();
    // Paste puts the item where the pointer is, so the pointer has to be moved to the spot first.
    mouse().move(spot, Qt::NoButton);
    m_fixture->press(QKeySequence(QKeySequence::Paste));
    QGraphicsItem *pasted = newItem(before);
    QVERIFY(dynamic_cast<StarItem *>(pasted));
    const QPointF at = window()->view()->viewportTransform().inverted().map(QPointF(spot));
    // The centre of the item's bounding rectangle lands on the pointer, not the item's own origin.
    QVERIFY(QLineF(pasted->sceneBoundingRect().center(), at).length() < 1e-9);
    QCOMPARE(selected(), QList<QGraphicsItem *>{pasted});
    QCOMPARE(decorator()->decoratedItems(), QList<QGraphicsItem *>{pasted});
    QCOMPARE(window()->undoStack()->count(), 1);
    undo();
    // The undone item is off the scene but still exists, so the redo brings back the same item and
    // not a new one.
    QCOMPARE(pasted->scene(), nullptr);
    redo();
    QCOMPARE(pasted->scene(), window()->scene());
}

void tst_Editor::pasteInPlaceMovesOffTheOriginal()
{
    StarItem *star = content()->star;
    mouse().click(mouse().toViewport(star));
    m_fixture->press(QKeySequence(QKeySequence::Copy));
    QList<QGraphicsItem *> before = documentItems();
    m_fixture->press(Qt::Key_V, Qt::ControlModifier | Qt::ShiftModifier);
    QGraphicsItem *first = newItem(before);
    QVERIFY(first);
    // The original still lies in its place, so the copy is shifted by one offset to be seen beside
    // it.
    QCOMPARE(first->sceneBoundingRect(),
             star->sceneBoundingRect().translated(EditController::pasteOffset()));
    before = documentItems();
    m_fixture->press(Qt::Key_V, Qt::ControlModifier | Qt::ShiftModifier);
    QGraphicsItem *second = newItem(before);
    QVERIFY(second);
    // The first copy takes up the first shifted place, so the next one moves on by another offset.
    QCOMPARE(second->sceneBoundingRect(),
             star->sceneBoundingRect().translated(EditController::pasteOffset() * 2));
    QCOMPARE(selected(), QList<QGraphicsItem *>{second});
    QCOMPARE(window()->undoStack()->count(), 2);
}

void tst_Editor::cutAndPasteInPlaceRestoresTheItem()
{
    StarItem *star = content()->star;
    selectPair();
    // Adds the star to the pair, so three items are cut and three have to come back.
    mouse().click(mouse().toViewport(star), Qt::ControlModifier);
    typeAngle(30);
    // The angle box has the focus after typing, and Cut pressed there would concern its text.
    window()->view()->setFocus();
    const QTransform shown = star->sceneTransform();
    m_fixture->press(QKeySequence(QKeySequence::Cut));
    QCOMPARE(star->scene(), nullptr);
    QCOMPARE(content()->rect->scene(), nullptr);
    const QList<QGraphicsItem *> before = documentItems();
    m_fixture->press(Qt::Key_V, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(documentItems().size(), before.size() + 3);
    StarItem *pasted = nullptr;
    // Three items are new, so newItem() would give null; the star is found by its type among them.
    for (QGraphicsItem *item : documentItems()) {
        if (!before.contains(item) && dynamic_cast<StarItem *>(item))
            pasted = static_cast<StarItem *>(item);
    }
    QVERIFY(pasted);
    // Nothing shows there any more, so the items come back exactly where they were.
    QVERIFY(fuzzyEqual(pasted->sceneTransform(), shown));
    QCOMPARE(pasted->polygon(), star->polygon());
    // The typed angle, the cut and the paste.
    QCOMPARE(window()->undoStack()->count(), 3);
    // Takes back the paste and then the cut. The original star returns with the turn it had,
    // because the typed angle is still applied.
    undo();
    undo();
    QCOMPARE(star->scene(), window()->scene());
    QVERIFY(fuzzyEqual(star->sceneTransform(), shown));
}

void tst_Editor::duplicateLeavesTheClipboardAlone()
{
    // Foreign text on the clipboard. Had duplicating gone by way of the clipboard, this text would
    // be gone at the end.
    QApplication::clipboard()->setText(QStringLiteral("keep me"));
    StarItem *star = content()->star;
    mouse().click(mouse().toViewport(star));
    QList<QGraphicsItem *> before = documentItems();
    m_fixture->press(Qt::Key_D, Qt::ControlModifier);
    QGraphicsItem *first = newItem(before);
    QVERIFY(first);
    QCOMPARE(first->sceneBoundingRect(),
             star->sceneBoundingRect().translated(EditController::pasteOffset()));
    before = documentItems();
    m_fixture->press(Qt::Key_D, Qt::ControlModifier);
    QGraphicsItem *second = newItem(before);
    QVERIFY(second);
    // As with repeated pasting, the second copy must not cover the first.
    QCOMPARE(second->sceneBoundingRect(),
             star->sceneBoundingRect().translated(EditController::pasteOffset() * 2));
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("keep me"));
    QVERIFY(!QApplication::clipboard()->mimeData()->hasFormat(EditorDocument::mimeType()));
    QCOMPARE(window()->undoStack()->count(), 2);
}

void tst_Editor::everyKindOfItemSurvivesTheClipboard()
{
    m_fixture->press(QKeySequence(QKeySequence::SelectAll));
    // Turned before the copy, so that the transforms to be carried over are not plain moves.
    QVERIFY(mouse().turnRotationHandle(40));
    const QList<QGraphicsItem *> originals = documentItems();
    QCOMPARE(originals.size(), 7);
    m_fixture->press(QKeySequence(QKeySequence::Copy));
    // Releases the originals, so that just the copies are selected after the paste.
    m_fixture->press(Qt::Key_Escape);
    m_fixture->press(Qt::Key_V, Qt::ControlModifier | Qt::ShiftModifier);
    QList<QGraphicsItem *> copies;
    for (QGraphicsItem *item : documentItems()) {
        if (!originals.contains(item))
            copies.append(item);
    }
    QCOMPARE(copies.size(), originals.size());
    // Multiplied from the right below, so the shift happens in scene coordinates after the item's
    // own turn and scaling.
    const QTransform offset = QTransform::fromTranslate(EditController::pasteOffset().x(),
                                                        EditController::pasteOffset().y());
    // Pairs copies and originals by index, which needs the paste to keep their stacking order. The
    // check of the type catches a mix-up first.
    for (int i = 0; i < copies.size(); ++i) {
        QGraphicsItem *original = originals.at(i);
        QGraphicsItem *copy = copies.at(i);
        // Compares the exact type. A cast would also accept a copy that came back as a class
        // derived from the right one.
        QVERIFY2(typeid(*copy) == typeid(*original), QByteArray::number(i));
        QVERIFY2(fuzzyEqual(copy->sceneTransform(), original->sceneTransform() * offset),
                 QByteArray::number(i));
        QCOMPARE(copy->boundingRect(), original->boundingRect());
        // Every copy has to lie above its own original.
        QVERIFY(copy->zValue() > original->zValue());
    }
    // From here on come the properties that place and outline do not show: text and font, title,
    // vertices and pixels.
    const auto *text =
        dynamic_cast<EditableTextItem *>(copies.at(originals.indexOf(content()->text)));
    QVERIFY(text);
    QCOMPARE(text->toPlainText(), content()->text->toPlainText());
    QCOMPARE(text->font(), content()->text->font());
    const auto *card = dynamic_cast<CardItem *>(copies.at(originals.indexOf(content()->card)));
    QVERIFY(card);
    QCOMPARE(card->size(), content()->card->size());
    QCOMPARE(card->title(), content()->card->title());
    const auto *line =
        dynamic_cast<PolylineItem *>(copies.at(originals.indexOf(content()->polyline)));
    QVERIFY(line);
    QCOMPARE(line->vertices(), content()->polyline->vertices());
    const auto *picture =
        dynamic_cast<QGraphicsPixmapItem *>(copies.at(originals.indexOf(content()->picture)));
    QVERIFY(picture);
    // Pixmaps have no comparison of their own, so the images are compared.
    QCOMPARE(picture->pixmap().toImage(), content()->picture->pixmap().toImage());
    QCOMPARE(sorted(selected()), sorted(copies));
}

void tst_Editor::restackingKeys_data()
{
    QTest::addColumn<bool>("pickRect");
    QTest::addColumn<QKeySequence>("key");
    QTest::addColumn<bool>("rectOnTop");
    // -1: anywhere; else the place the picked item ends in, from the bottom.
    QTest::addColumn<int>("place");
    // The rectangle starts at the bottom with the ellipse above it, so raising it by one puts it
    // at place 1.
    QTest::newRow("Raise, Ctrl+]")
        << true << QKeySequence(Qt::CTRL | Qt::Key_BracketRight) << true << 1;
    QTest::newRow("Raise, Page Up") << true << QKeySequence(Qt::Key_PageUp) << true << 1;
    QTest::newRow("Lower, Ctrl+[")
        << false << QKeySequence(Qt::CTRL | Qt::Key_BracketLeft) << true << 0;
    QTest::newRow("Lower, Page Down") << false << QKeySequence(Qt::Key_PageDown) << true << 0;
    // Place 6 is the top of the seven items.
    QTest::newRow("Bring to Front, Ctrl+Shift+]")
        << true << QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_BracketRight) << true << 6;
    QTest::newRow("Bring to Front, Home") << true << QKeySequence(Qt::Key_Home) << true << 6;
    QTest::newRow("Send to Back, Ctrl+Shift+[")
        << false << QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_BracketLeft) << true << 0;
    QTest::newRow("Send to Back, End") << false << QKeySequence(Qt::Key_End) << true << 0;
    // The ellipse already covers the rectangle. Raising it has to change nothing and leave no undo
    // step, which place -1 stands for.
    QTest::newRow("Raise the top one")
        << false << QKeySequence(Qt::CTRL | Qt::Key_BracketRight) << false << -1;
}

void tst_Editor::restackingKeys()
{
    QFETCH(bool, pickRect);
    QFETCH(QKeySequence, key);
    QFETCH(bool, rectOnTop);
    QFETCH(int, place);
    // Inside both the rectangle and the ellipse, which starts above it.
    const QPointF overlap(-230, -120);
    // The topmost item at the overlap as the user would see it. items() lists from the top down;
    // what is not selectable, such as parts of the decoration, is passed over. The repaint brings
    // the view up to date first.
    const auto topAt = [this, overlap] {
        window()->view()->viewport()->repaint();
        for (QGraphicsItem *item : window()->scene()->items(overlap)) {
            if (item->flags() & QGraphicsItem::ItemIsSelectable)
                return item;
        }
        return static_cast<QGraphicsItem *>(nullptr);
    };
    QCOMPARE(topAt(), content()->ellipse);
    // Kept to show that the undo gives back the values themselves and not just the same order.
    QVector<qreal> zBefore;
    for (QGraphicsItem *item : content()->items())
        zBefore.append(item->zValue());
    QGraphicsItem *picked =
        pickRect ? static_cast<QGraphicsItem *>(content()->rect) : content()->ellipse;
    // Clicks to the left of the rectangle's centre or to the right of the ellipse's, where the
    // other shape does not take the click.
    mouse().click(
        mouse().toViewport(picked->sceneBoundingRect().center() + QPointF(pickRect ? -30 : 20, 0)));
    QCOMPARE(selected(), QList<QGraphicsItem *>{picked});
    m_fixture->press(key);
    // Checked while the item is still selected, and so wrapped: the decoration has to show it at
    // its new depth at once.
    QCOMPARE(topAt(),
             rectOnTop ? static_cast<QGraphicsItem *>(content()->rect) : content()->ellipse);
    QCOMPARE(selected(), QList<QGraphicsItem *>{picked});
    QCOMPARE(decorator()->decoratedItems(), QList<QGraphicsItem *>{picked});
    if (place < 0) {
        QCOMPARE(window()->undoStack()->count(), 0);
        return;
    }
    // documentItems() runs from the bottom up, so the index is the place.
    QCOMPARE(documentItems().indexOf(picked), place);
    QCOMPARE(window()->undoStack()->count(), 1);
    undo();
    QCOMPARE(topAt(), content()->ellipse);
    for (int i = 0; i < content()->items().size(); ++i)
        QCOMPARE(content()->items().at(i)->zValue(), zBefore.at(i));
}

void tst_Editor::contextMenuSelectsTheItemAndOffersEveryCommand()
{
    QStringList shown;
    // Set up before the click, which returns only when the menu has closed.
    pickFromNextMenu(QStringLiteral("BringToFront"), &shown);
    mouse().contextClick(mouse().toViewport(content()->rect, QPointF(30, 30)));
    // The last name is no command: pickFromNextMenu() adds it when a decoration was there while
    // the menu was open.
    for (const char *name :
         {"Undo", "Redo", "Cut", "Copy", "Paste", "Duplicate", "Delete", "BringToFront", "Raise",
          "Lower", "SendToBack", "SelectAll", "decorated"})
        QVERIFY2(shown.contains(QLatin1String(name)), name);
    QCOMPARE(selected(), QList<QGraphicsItem *>{content()->rect});
    // The last item in the document's order is the topmost one.
    QCOMPARE(documentItems().last(), content()->rect);
    // Bringing to the front is the one step; the selection made by the right click adds none.
    QCOMPARE(window()->undoStack()->count(), 1);

    // On an empty spot the selection stays; Escape closes the menu and nothing happens.
    pickFromNextMenu(QString());
    mouse().contextClick(m_fixture->emptySpot());
    QCOMPARE(selected(), QList<QGraphicsItem *>{content()->rect});
    QCOMPARE(window()->undoStack()->count(), 1);
}

void tst_Editor::contextMenuPastesWhereItOpened()
{
    mouse().click(mouse().toViewport(content()->star));
    m_fixture->press(QKeySequence(QKeySequence::Copy));
    const QList<QGraphicsItem *> before = documentItems();
    pickFromNextMenu(QStringLiteral("Paste"));
    const QPoint spot = m_fixture->emptySpot();
    mouse().contextClick(spot);
    QGraphicsItem *pasted = newItem(before);
    QVERIFY(dynamic_cast<StarItem *>(pasted));
    const QPointF at = window()->view()->viewportTransform().inverted().map(QPointF(spot));
    // The item lands where the right click opened the menu, not where the pointer went to choose
    // the entry.
    QVERIFY(QLineF(pasted->sceneBoundingRect().center(), at).length() < 1e-9);
    QCOMPARE(selected(), QList<QGraphicsItem *>{pasted});
}

void tst_Editor::insertToolbarAddsShapesUndoably()
{
    EditorView *view = window()->view();
    const QPointF middle = view->mapToScene(view->viewport()->rect().center());
    // Clicks the real button in the insert toolbar and does not trigger the action directly.
    const auto click = [this](EditorDocument::Shape shape) {
        QTest::mouseClick(window()->insertBar()->widgetForAction(window()->insertAction(shape)),
                          Qt::LeftButton);
    };
    for (EditorDocument::Shape shape :
         {EditorDocument::Rectangle, EditorDocument::Ellipse, EditorDocument::Star}) {
        const QList<QGraphicsItem *> before = documentItems();
        click(shape);
        QGraphicsItem *first = newItem(before);
        QVERIFY(first);
        // Rectangle and ellipse are plain Qt items, so the type of the new item tells which shape
        // was made.
        const bool kind = shape == EditorDocument::Rectangle
            ? !!dynamic_cast<QGraphicsRectItem *>(first)
            : shape == EditorDocument::Ellipse ? !!dynamic_cast<QGraphicsEllipseItem *>(first)
                                               : !!dynamic_cast<StarItem *>(first);
        QVERIFY(kind);
        // Inserted shapes appear in the middle of what the window shows.
        QVERIFY(QLineF(first->sceneBoundingRect().center(), middle).length() < 1e-9);
        QCOMPARE(selected(), QList<QGraphicsItem *>{first});
        QCOMPARE(decorator()->decoratedItems(), QList<QGraphicsItem *>{first});
        // A second one does not hide the first.
        const QList<QGraphicsItem *> withFirst = documentItems();
        click(shape);
        QGraphicsItem *second = newItem(withFirst);
        QVERIFY(second);
        // The middle is taken by the first shape, so the second is moved by the same offset as a
        // paste.
        QCOMPARE(second->sceneBoundingRect(),
                 first->sceneBoundingRect().translated(EditController::pasteOffset()));
        QCOMPARE(window()->undoStack()->count(), 2);
        undo();
        undo();
        QCOMPARE(documentItems(), before);
        m_fixture->press(Qt::Key_Escape);
        // Starts the next shape with an empty stack, as the count of 2 is checked anew in every
        // round.
        window()->undoStack()->clear();
    }
}

void tst_Editor::insertedTextIsTypedOver()
{
    const QList<QGraphicsItem *> before = documentItems();
    QTest::mouseClick(
        window()->insertBar()->widgetForAction(window()->insertAction(EditorDocument::Text)),
        Qt::LeftButton);
    auto *text = dynamic_cast<EditableTextItem *>(newItem(before));
    QVERIFY(text);
    // A new text opens for typing at once; no double click is needed.
    QVERIFY(text->isEditing());
    // The first letter typed replaces the whole placeholder, so the result is just Hello.
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Hello"));
    QCOMPARE(text->toPlainText(), QStringLiteral("Hello"));
    mouse().click(m_fixture->emptySpot());
    // The insertion and the typing are separate steps: the first undo brings back the placeholder
    // and the second removes the item.
    QCOMPARE(window()->undoStack()->count(), 2);
    undo();
    QCOMPARE(text->toPlainText(), QObject::tr("Text"));
    undo();
    QCOMPARE(text->scene(), nullptr);
}

void tst_Editor::statusShowsNoNegativeZero()
{
    // Pixels, not the paper's dots.
    decorator()->setSnapSettings(SnapSettings());
    // The star stands on its centre, at x -20. Long arrow steps of ten screen pixels move it by
    // 10 / zoom: at 150 %, 300 % and 600 % they bring it back to 0 only up to rounding, on either
    // side.
    EditorView *view = window()->view();
    mouse().click(mouse().toViewport(content()->star));
    GroupDecoration *decoration = decorator()->decoration();
    bool negative = false;
    // The steps always add up to 20 units: 3 x 10 / 1.5, 6 x 10 / 3 and 12 x 10 / 6. None of these
    // steps is exact in floating point.
    for (const auto &[zoom, steps] : {std::pair<qreal, int>{1.5, 3}, {3, 6}, {6, 12}}) {
        view->setZoom(zoom);
        m_fixture->settle();
        // The length of a key step follows the view scale, which is updated when the view paints.
        view->viewport()->repaint();
        const QPointF start = decoration->mapToScene(decoration->itemsRect().center());
        for (int i = 0; i < steps; ++i)
            m_fixture->press(Qt::Key_Right, Qt::ShiftModifier);
        const QPointF centre = decoration->mapToScene(decoration->itemsRect().center());
        QVERIFY2(qAbs(centre.x() - start.x() - 20) < 1e-6, QByteArray::number(centre.x()));
        // The sign bit is set for a tiny negative value and for -0.0 alike. Both could be printed
        // as -0.0.
        negative = negative || std::signbit(centre.x());
        QVERIFY2(window()->statusText().contains(QStringLiteral("Centre (0.0, ")),
                 qPrintable(window()->statusText()));
        // Takes the star back to x -20, so that the next zoom starts from the same place.
        for (int i = 0; i < steps; ++i)
            m_fixture->press(Qt::Key_Left, Qt::ShiftModifier);
    }
    // If no zoom ended below zero, the checks of the status text would have passed without meeting
    // the case they are for.
    QVERIFY2(negative, "no step left the centre a hair below zero");
}

void tst_Editor::cornersOnlyWithoutFrameDropsTheStem()
{
    selectPair();
    EditorStyling *styling = window()->styling();
    // Asks the styling for the pen of the line to the rotation handle. No pen means that the line
    // is not drawn.
    const auto stem = [styling] {
        return styling->pen(StylingObject::RotationStemRole, false).style();
    };
    QVERIFY(stem() != Qt::NoPen);
    // Either setting alone leaves the stem in place. It goes only when both the side handles and
    // the frame are off, as there is then nothing at the top edge for it to start from.
    m_fixture->clickToolButton(window()->cornersOnlyAction());
    QVERIFY(stem() != Qt::NoPen);
    m_fixture->clickToolButton(window()->frameAction());
    QCOMPARE(stem(), Qt::NoPen);
    // The handle itself has to stay usable without its stem.
    QVERIFY(mouse().handle(QStringLiteral("rotation_handle")));
    // The frame is still off here. The side handles alone bring the stem back.
    m_fixture->clickToolButton(window()->cornersOnlyAction());
    QVERIFY(stem() != Qt::NoPen);
    QVERIFY(mouse().handle(QStringLiteral("top_handle")));
}

QTEST_MAIN(tst_Editor)
#include "tst_editor.moc"
