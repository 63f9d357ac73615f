// SPDX-License-Identifier: MIT
// What users of drawing and diagram editors expect of clicks and keys, through a real view.
#include "ScreenProbe.h"
#include "SelectionScene.h"
#include "ViewFixture.h"

#include <gvdecor/decoration/GroupDecoration.h>
#include <gvdecor/handles/AbstractHandle.h>
#include <gvdecor/selection/SelectionDecorator.h>

#include <QAction>
#include <QSignalSpy>
#include <QTest>
#include <QUndoStack>

// Sends mouse and key events through a shown view and checks that clicks with modifiers edit the
// selection, that Escape takes back a running drag, and that Escape without a drag is left to the
// host. Each row builds its own ViewedSelection, so nothing carries over from one row to the next.
// The tests place items, show the view, select, and only then send input, since viewport positions
// and the decoration must exist first.
Q_DECLARE_METATYPE(Qt::KeyboardModifier)

namespace {

// Shows the view active, with the keyboard focus and a host's action on Escape.
bool showWithEscapeShortcut(ViewedSelection &fixture, QAction &action)
{
    // The steps depend on each other: only a shown window can become active, and Qt matches a
    // window shortcut only in the active window.
    if (!fixture.show())
        return false;
    fixture.view.activateWindow();
    if (!QTest::qWaitForWindowActive(&fixture.view))
        return false;
    fixture.view.setFocus();
    action.setShortcut(Qt::Key_Escape);
    // An action's shortcut works only once the action belongs to a widget. Without this no Escape
    // would ever reach the host's slot.
    fixture.view.addAction(&action);
    return true;
}

} // namespace

class tst_SelectionConventions : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void modifierClickExtendsAndToggles_data();
    void modifierClickExtendsAndToggles();
    void escapeCancelsDrag_data();
    void escapeCancelsDrag();
    void escapeWithoutDragIsTheHosts();
};

void tst_SelectionConventions::modifierClickExtendsAndToggles_data()
{
    QTest::addColumn<Qt::KeyboardModifier>("modifier");
    QTest::addColumn<bool>("onMember");
    QTest::newRow("Shift on an unselected item extends") << Qt::ShiftModifier << false;
    QTest::newRow("Shift on a member toggles it out") << Qt::ShiftModifier << true;
    QTest::newRow("Ctrl on an unselected item extends") << Qt::ControlModifier << false;
    QTest::newRow("Ctrl on a member toggles it out") << Qt::ControlModifier << true;
}

void tst_SelectionConventions::modifierClickExtendsAndToggles()
{
    QFETCH(Qt::KeyboardModifier, modifier);
    QFETCH(bool, onMember);
    ViewedSelection fixture;
    SelectionDecorator *decorator = fixture.decorator;
    Box *a = fixture.addBox(QPointF(-250, -30));
    Box *b = fixture.addBox(QPointF(-100, -30));
    Box *c = fixture.addBox(QPointF(150, -30));
    QVERIFY(fixture.show());
    a->setSelected(true);
    b->setSelected(true);

    // Clicking b, a member, must leave {a}; clicking c, which is not selected, must give {a, b,
    // c}.
    QGraphicsItem *clicked = onMember ? static_cast<QGraphicsItem *>(b) : c;
    const QPoint at = fixture.toViewport(clicked->sceneBoundingRect().center());
    fixture.press(at, Qt::LeftButton, modifier);
    fixture.release(at, Qt::LeftButton, modifier);
    const QSet<QGraphicsItem *> expected = onMember ? asSet({a}) : asSet({a, b, c});
    QCOMPARE(asSet(fixture.scene.selectedItems()), expected);
    QCOMPARE(asSet(decorator->decoratedItems()), expected);
    // Scene positions are compared because a decorated item may have the decoration as its parent,
    // which makes pos() relative to that.
    QCOMPARE(b->scenePos(), QPointF(-100, -30));
    QCOMPARE(c->scenePos(), QPointF(150, -30));
}

void tst_SelectionConventions::escapeCancelsDrag_data()
{
    QTest::addColumn<QString>("gesture");
    QTest::addColumn<bool>("hostShortcut");
    QTest::newRow("frame drag") << QStringLiteral("frame") << false;
    QTest::newRow("handle drag") << QStringLiteral("handle") << false;
    QTest::newRow("Qt drag of an unselected item") << QStringLiteral("qt") << false;
    // Editors often deselect on Escape; during a drag the key is the gesture's.
    QTest::newRow("frame drag, the host's Escape shortcut") << QStringLiteral("frame") << true;
    QTest::newRow("handle drag, the host's Escape shortcut") << QStringLiteral("handle") << true;
}

void tst_SelectionConventions::escapeCancelsDrag()
{
    QFETCH(QString, gesture);
    QFETCH(bool, hostShortcut);
    ViewedSelection fixture;
    SelectionDecorator *decorator = fixture.decorator;
    QUndoStack stack;
    decorator->setUndoStack(&stack);
    Box *a = fixture.addBox(QPointF(-250, -30));
    Box *b = fixture.addBox(QPointF(100, -30));
    // The spy below counts this action in every row, even where no slot is connected, so a stray
    // Escape shows up there too.
    QAction deselect;
    QVERIFY(showWithEscapeShortcut(fixture, deselect));
    QSignalSpy deselected(&deselect, &QAction::triggered);
    if (hostShortcut)
        connect(&deselect, &QAction::triggered, &fixture.scene, &QGraphicsScene::clearSelection);
    QGraphicsItem *dragged = a;
    QPoint from;
    if (gesture == QLatin1String("qt")) {
        dragged = b;
        from = fixture.toViewport(b->sceneBoundingRect().center());
    } else {
        // The item is selected before the press so that the decoration and its handles already
        // exist. In the "qt" row b stays unselected, and Qt moves it itself.
        a->setSelected(true);
        if (gesture == QLatin1String("handle")) {
            AbstractHandle *handle = handleNamed(decorator, QStringLiteral("bottom_right_handle"));
            QVERIFY(handle);
            from = pixelOnScreen(handle, fixture.view);
        } else {
            from = fixture.toViewport(a->sceneBoundingRect().center());
        }
    }
    const QPolygonF before = sceneCorners(dragged);
    QSignalSpy edited(decorator, &SelectionDecorator::contentEdited);

    fixture.press(from);
    // The last step is 4 * (15, 10) = (60, 40) pixels from the press.
    for (int i = 1; i <= 4; ++i)
        fixture.move(from + QPoint(15, 10) * i);
    // Proves that the drag really changed the item. Without this, the comparison after Escape
    // would also pass for a drag that never began.
    QVERIFY(!nearPolygon(sceneCorners(dragged), before, 1));
    // Through the window, as the window system delivers it: shortcuts come first.
    QTest::keyClick(fixture.view.windowHandle(), Qt::Key_Escape);
    QCOMPARE(deselected.count(), 0);
    COMPARE_CORNERS(sceneCorners(dragged), before);
    // The rest of the gesture changes nothing.
    fixture.move(from + QPoint(90, 60));
    // The button is still down after Escape, so a further move and the release still arrive. They
    // must neither resume the drag nor commit it.
    fixture.release(from + QPoint(90, 60));
    COMPARE_CORNERS(sceneCorners(dragged), before);
    // A cancelled gesture leaves no undo step and reports no edit.
    QCOMPARE(stack.count(), 0);
    QCOMPARE(edited.count(), 0);
    if (gesture != QLatin1String("qt")) {
        QVERIFY(a->isSelected());
        QCOMPARE(decorator->decoratedItems(), QList<QGraphicsItem *>{a});
    }
}

void tst_SelectionConventions::escapeWithoutDragIsTheHosts()
{
    ViewedSelection fixture;
    Box *a = fixture.addBox(QPointF(-250, -30));
    QAction deselect;
    QVERIFY(showWithEscapeShortcut(fixture, deselect));
    connect(&deselect, &QAction::triggered, &fixture.scene, &QGraphicsScene::clearSelection);
    a->setSelected(true);
    QTest::keyClick(fixture.view.windowHandle(), Qt::Key_Escape);
    // The action clears the scene's selection, and the decorator follows by dropping its members.
    QVERIFY(!a->isSelected());
    QVERIFY(fixture.decorator->decoratedItems().isEmpty());
}

QTEST_MAIN(tst_SelectionConventions)
#include "tst_selectionconventions.moc"
