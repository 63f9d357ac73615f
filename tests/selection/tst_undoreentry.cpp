// SPDX-License-Identifier: MIT
// Undo steps of a user's drag, replayed while host slots delete the decorator, or after the
// host replaced the decorator that recorded them.
#include "SelectionScene.h"
#include "ViewFixture.h"

#include <gvdecor/decoration/GroupDecoration.h>
#include <gvdecor/selection/SelectionDecorator.h>

#include <QPointer>
#include <QTest>
#include <QUndoStack>

namespace {

// Boxes in a view, a decorator with an undo stack, and one recorded drag of the selection.
struct DraggedScene
{
    explicit DraggedScene(int count, qreal firstRotation = 0)
    {
        decorator = new SelectionDecorator(&fixture.scene, &fixture.view, &fixture.scene);
        decorator->setUndoStack(&stack);
        for (int i = 0; i < count; ++i) {
            auto *box = new Box(QSizeF(80, 50));
            box->setFlags(editableFlags);
            box->setPos(-250 + 120 * i, -60);
            box->setRotation(i == 0 ? firstRotation : 25);
            fixture.scene.addItem(box);
            boxes << box;
            before << sceneCorners(box);
        }
    }

    // Selects the boxes, drags them by `delta` through the view and records where they went.
    bool dragAll(const QPointF &delta)
    {
        if (!fixture.show())
            return false;
        const QPointF grip = boxes.first()->mapToScene(QPointF(40, 25));
        const QPoint p = fixture.toViewport(grip);
        fixture.press(p);
        fixture.release(p);
        for (QGraphicsItem *box : std::as_const(boxes))
            box->setSelected(true);
        return dragAgain(delta, &after) && stack.count() == 1;
    }

    // Drags the decorated selection once more; where the boxes went.
    bool dragAgain(const QPointF &delta, QList<QPolygonF> *corners)
    {
        const QPointF grip = boxes.first()->mapToScene(QPointF(40, 25));
        const int steps = stack.count();
        fixture.drag(fixture.toViewport(grip), fixture.toViewport(grip + delta), 5);
        for (QGraphicsItem *box : std::as_const(boxes))
            *corners << sceneCorners(box);
        return stack.count() == steps + 1;
    }

    bool showsAt(const QList<QPolygonF> &corners) const
    {
        for (int i = 0; i < boxes.size(); ++i) {
            if (!nearPolygon(sceneCorners(boxes.at(i)), corners.at(i), 1e-6))
                return false;
        }
        return true;
    }

    QString where() const
    {
        QStringList all;
        for (QGraphicsItem *box : boxes)
            all << describe(sceneCorners(box));
        return all.join(QStringLiteral("; "));
    }

    ViewFixture fixture;
    QUndoStack stack;
    QPointer<SelectionDecorator> decorator;
    QList<QGraphicsItem *> boxes;
    QList<QPolygonF> before;
    QList<QPolygonF> after;
};

} // namespace

class tst_UndoReentry : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void decoratorDeletedOnReselect_data();
    void decoratorDeletedOnReselect();
    void undoAfterDecoratorReplaced_data();
    void undoAfterDecoratorReplaced();
};

void tst_UndoReentry::decoratorDeletedOnReselect_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<bool>("redo");
    QTest::addColumn<bool>("onPlacement");
    QTest::newRow("one item, undo") << 1 << false << false;
    QTest::newRow("two items, undo") << 2 << false << false;
    QTest::newRow("two items, redo") << 2 << true << false;
    // The step then puts the frame back; the slot strikes on that move.
    QTest::newRow("one item, undo, slot on the frame's placement") << 1 << false << true;
    QTest::newRow("two items, redo, slot on the frame's placement") << 2 << true << true;
}

void tst_UndoReentry::decoratorDeletedOnReselect()
{
    // The step selects its items again; a host slot on the new decoration deletes the
    // decorator.
    QFETCH(int, count);
    QFETCH(bool, redo);
    QFETCH(bool, onPlacement);
    DraggedScene s(count);
    QVERIFY(s.dragAll(QPointF(60, 40)));
    if (redo)
        s.stack.undo();
    s.fixture.scene.clearSelection();
    QVERIFY(!s.decorator->decoration());
    bool built = false;
    connect(s.decorator.data(), &SelectionDecorator::decorationChanged, this,
            [&](GroupDecoration *decoration) {
                built = decoration != nullptr;
                if (built && !onPlacement)
                    delete s.decorator.data();
            });
    connect(s.decorator.data(), &SelectionDecorator::sceneGeometryChanged, this, [&] {
        if (built && onPlacement)
            delete s.decorator.data();
    });
    if (redo)
        s.stack.redo();
    else
        s.stack.undo();
    QVERIFY(!s.decorator);
    QVERIFY2(s.showsAt(redo ? s.after : s.before), qPrintable(s.where()));
    for (QGraphicsItem *box : std::as_const(s.boxes)) {
        QVERIFY(!box->parentItem());
        QVERIFY(box->flags() & QGraphicsItem::ItemIsMovable);
    }
}

void tst_UndoReentry::undoAfterDecoratorReplaced_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<qreal>("rotation");
    QTest::addColumn<bool>("dragNew");
    QTest::newRow("one item") << 1 << 0.0 << false;
    QTest::newRow("one rotated item") << 1 << 30.0 << false;
    QTest::newRow("one item, the new frame dragged too") << 1 << 0.0 << true;
    QTest::newRow("two items, the new frame dragged too") << 2 << 0.0 << true;
}

void tst_UndoReentry::undoAfterDecoratorReplaced()
{
    // The host replaces its decorator and keeps the stack; the new one wraps the edited
    // items, which are still selected.
    QFETCH(int, count);
    QFETCH(qreal, rotation);
    QFETCH(bool, dragNew);
    DraggedScene s(count, rotation);
    QVERIFY(s.dragAll(QPointF(88, 0)));
    delete s.decorator.data();
    s.decorator = new SelectionDecorator(&s.fixture.scene, &s.fixture.view, &s.fixture.scene);
    s.decorator->setUndoStack(&s.stack);
    QCOMPARE(s.decorator->decoratedItems().size(), count);
    QVERIFY2(s.showsAt(s.after), qPrintable(s.where()));
    if (dragNew) {
        QList<QPolygonF> later;
        QVERIFY(s.dragAgain(QPointF(0, 50), &later));
        s.stack.undo();
        QVERIFY2(s.showsAt(s.after), qPrintable(s.where()));
    }

    s.stack.undo();
    QVERIFY2(s.showsAt(s.before), qPrintable(s.where()));
    s.stack.redo();
    QVERIFY2(s.showsAt(s.after), qPrintable(s.where()));
    s.fixture.scene.clearSelection();
    QVERIFY2(s.showsAt(s.after), qPrintable(s.where()));
    s.stack.undo();
    QVERIFY2(s.showsAt(s.before), qPrintable(s.where()));
}

QTEST_MAIN(tst_UndoReentry)
#include "tst_undoreentry.moc"
