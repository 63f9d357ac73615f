// SPDX-License-Identifier: MIT
#include "DiagramScript.h"

#include "CanvasView.h"
#include "ConnectorItem.h"
#include "DiagramWindow.h"
#include "LabelItem.h"
#include "ShapeItem.h"

#include <gvdecor/decoration/GroupDecoration.h>
#include <gvdecor/selection/SelectionDecorator.h>
#include <gvdecor/tools/RotationTool.h>

#include <QGraphicsScene>
#include <QGraphicsView>
#include <QTest>
#include <QTextStream>
#include <QToolBar>
#include <QUndoStack>
#include <QtMath>

namespace {

// Nothing of the diagram covers it.
const QPointF EmptySpot(360, 220);
// Inside both "Reorder" and the "Supplier" shape that overlaps it.
const QPointF OverlapSpot(-100, 115);
constexpr qreal Tolerance = 1e-9;

bool near(const QPointF &a, const QPointF &b, qreal tolerance = Tolerance)
{
    return qAbs(a.x() - b.x()) <= tolerance && qAbs(a.y() - b.y()) <= tolerance;
}

bool near(const QTransform &a, const QTransform &b)
{
    const qreal d[] = {a.m11() - b.m11(), a.m12() - b.m12(), a.m21() - b.m21(),
                       a.m22() - b.m22(), a.dx() - b.dx(),   a.dy() - b.dy()};
    for (qreal v : d) {
        if (qAbs(v) > Tolerance)
            return false;
    }
    return true;
}

bool near(const QLineF &a, const QLineF &b)
{
    return near(a.p1(), b.p1(), 1e-6) && near(a.p2(), b.p2(), 1e-6);
}

// Whether a connector end sits on the shape's outline, as it should after any edit.
bool onOutline(const ShapeItem *shape, const QPointF &scenePoint)
{
    const QPolygonF outline = shape->mapToScene(shape->polygon());
    for (int i = 0; i < outline.size(); ++i) {
        const QLineF edge(outline.at(i), outline.at((i + 1) % outline.size()));
        const QPointF d = edge.p2() - edge.p1();
        const qreal t = QPointF::dotProduct(scenePoint - edge.p1(), d) / QPointF::dotProduct(d, d);
        if (t >= -1e-9 && t <= 1 + 1e-9 && near(edge.pointAt(t), scenePoint, 1e-6))
            return true;
    }
    return false;
}

bool attached(const ConnectorItem *connector)
{
    return connector->scene() && onOutline(connector->from(), connector->line().p1())
        && onOutline(connector->to(), connector->line().p2());
}

// What an undo must give back: where each item shows.
struct Snapshot
{
    QList<QGraphicsItem *> items;
    QVector<QTransform> transforms;

    explicit Snapshot(const QList<QGraphicsItem *> &of)
        : items(of)
    {
        for (QGraphicsItem *item : of)
            transforms.append(item->sceneTransform());
    }
    bool matches() const
    {
        for (int i = 0; i < items.size(); ++i) {
            if (!near(items.at(i)->sceneTransform(), transforms.at(i)))
                return false;
        }
        return true;
    }
};

QString expect(bool ok, const QString &what)
{
    return ok ? QString() : what;
}

template<typename T>
QList<QGraphicsItem *> itemList(std::initializer_list<T *> items)
{
    QList<QGraphicsItem *> list;
    for (T *item : items)
        list.append(item);
    return list;
}

bool sameSet(QList<QGraphicsItem *> a, QList<QGraphicsItem *> b)
{
    std::sort(a.begin(), a.end());
    std::sort(b.begin(), b.end());
    return a == b;
}

} // namespace

DiagramScript::DiagramScript(DiagramWindow *window)
    : m_window(window)
{
}

int DiagramScript::run()
{
    m_window->show();
    m_window->activateWindow();
    if (!QTest::qWaitForWindowActive(m_window)) {
        QTextStream(stderr) << "the diagram window was never shown\n";
        return 1;
    }
    m_window->view()->setFocus();
    const struct
    {
        const char *name;
        QString (DiagramScript::*step)();
    } steps[] = {
        {"select by click", &DiagramScript::selectByClick},
        {"drag an unselected shape", &DiagramScript::dragUnselectedShape},
        {"select by rubber band", &DiagramScript::selectByRubberBand},
        {"drag the group", &DiagramScript::dragGroup},
        {"rotate", &DiagramScript::rotate},
        {"resize", &DiagramScript::resize},
        {"delete and undo", &DiagramScript::deleteAndUndo},
        {"bring to front, send to back", &DiagramScript::restack},
        {"edit the label", &DiagramScript::editText},
        {"quit with items selected", &DiagramScript::quitWithSelection},
    };
    int failures = 0;
    for (const auto &s : steps) {
        const QString error = (this->*s.step)();
        if (error.isEmpty()) {
            QTextStream(stdout) << "ok   " << s.name << '\n';
        } else {
            QTextStream(stdout) << "FAIL " << s.name << ": " << error << '\n';
            ++failures;
        }
    }
    return failures == 0 ? 0 : 1;
}

QString DiagramScript::selectByClick()
{
    ShapeItem *check = shape(QStringLiteral("Check stock"));
    click(check->scenePos());
    if (m_window->scene()->selectedItems() != itemList({check}))
        return QStringLiteral("a click did not select the shape");
    if (!decorator()->decoration() || decorator()->decoratedItems() != itemList({check}))
        return QStringLiteral("the selected shape is not decorated");
    click(EmptySpot);
    return expect(m_window->scene()->selectedItems().isEmpty() && !decorator()->decoration(),
                  QStringLiteral("a click on the paper kept the selection"));
}

QString DiagramScript::dragUnselectedShape()
{
    // Qt moves it itself, as it selects it on the press; the decoration follows on the release.
    ShapeItem *ship = shape(QStringLiteral("Ship"));
    ConnectorItem *in = connector(QStringLiteral("In stock?"), QStringLiteral("Ship"));
    const QPointF start = ship->scenePos();
    const QLineF line = in->line();
    const int commands = m_window->undoStack()->index();
    const QPoint from = at(start);
    drag(from, from + QPoint(50, 10));
    const QPointF delta =
        m_window->view()->mapToScene(from + QPoint(50, 10)) - m_window->view()->mapToScene(from);
    if (!near(ship->scenePos(), start + delta))
        return QStringLiteral("the shape did not follow the pointer");
    if (in->line() == line || !attached(in))
        return QStringLiteral("its connector did not follow");
    if (decorator()->decoratedItems() != itemList({ship}))
        return QStringLiteral("the dragged shape is not decorated after the release");
    if (m_window->undoStack()->index() != commands + 1)
        return QStringLiteral("the drag left no undo step");

    undo();
    if (!near(ship->scenePos(), start) || !near(in->line(), line))
        return QStringLiteral("undo did not take the shape and its connector back");
    redo();
    if (!near(ship->scenePos(), start + delta) || !attached(in))
        return QStringLiteral("redo did not move the shape again");
    // Back where it was, so that the later steps find the diagram as drawn.
    undo();
    click(EmptySpot);
    return expect(near(ship->scenePos(), start), QStringLiteral("the shape did not go back"));
}

QString DiagramScript::selectByRubberBand()
{
    ShapeItem *order = shape(QStringLiteral("Order in"));
    ShapeItem *check = shape(QStringLiteral("Check stock"));
    // From above the two shapes on the left to below them.
    drag(at(QPointF(-400, -190)), at(QPointF(0, -70)));
    const QList<QGraphicsItem *> expected = itemList({order, check});
    if (!sameSet(m_window->scene()->selectedItems(), expected))
        return QStringLiteral("the band selected %1 items")
            .arg(m_window->scene()->selectedItems().size());
    return expect(sameSet(decorator()->decoratedItems(), expected),
                  QStringLiteral("the band's selection is not decorated"));
}

QString DiagramScript::dragGroup()
{
    ShapeItem *order = shape(QStringLiteral("Order in"));
    ShapeItem *check = shape(QStringLiteral("Check stock"));
    ConnectorItem *between = connector(QStringLiteral("Order in"), QStringLiteral("Check stock"));
    ConnectorItem *out = connector(QStringLiteral("Check stock"), QStringLiteral("In stock?"));
    const Snapshot before(itemList({order, check}));
    const QLineF lineBefore = between->line();
    const QLineF outBefore = out->line();
    const int commands = m_window->undoStack()->index();

    const QPoint from = at(check->scenePos());
    const QPoint to = from + QPoint(40, 30);
    drag(from, to);
    const QPointF delta = m_window->view()->mapToScene(to) - m_window->view()->mapToScene(from);
    if (!near(check->scenePos(), before.transforms.at(1).map(QPointF()) + delta))
        return QStringLiteral("the group did not follow the pointer");
    if (!near(between->line().p1(), lineBefore.p1() + delta)
        || !near(between->line().p2(), lineBefore.p2() + delta))
        return QStringLiteral("the connector inside the group did not move with it");
    if (out->line() == outBefore || !attached(out))
        return QStringLiteral("the connector to the shape outside did not follow");
    if (m_window->undoStack()->index() != commands + 1)
        return QStringLiteral("the drag left no undo step");
    const Snapshot after(before.items);

    undo();
    if (!before.matches() || !near(between->line(), lineBefore) || !near(out->line(), outBefore))
        return QStringLiteral("undo did not take the group and its connectors back");
    redo();
    return expect(after.matches() && attached(out) && attached(between),
                  QStringLiteral("redo did not move the group again"));
}

QString DiagramScript::rotate()
{
    ShapeItem *order = shape(QStringLiteral("Order in"));
    ShapeItem *check = shape(QStringLiteral("Check stock"));
    ConnectorItem *out = connector(QStringLiteral("Check stock"), QStringLiteral("In stock?"));
    GroupDecoration *decoration = decorator()->decoration();
    const QGraphicsObject *knob = handle(QStringLiteral("rotation_handle"));
    if (!decoration || !knob)
        return QStringLiteral("no rotation handle");
    const Snapshot before(itemList({order, check}));
    const QLineF outBefore = out->line();

    // Round the frame centre by 30 degrees, clockwise on screen, away from the magnets.
    const QPointF pivot = decoration->mapToScene(decoration->itemsRect().center());
    const QRectF r = knob->boundingRect();
    // The knob's disc is at the top of the handle; the top side's resize handle covers its foot.
    const QLineF radius(pivot, knob->mapToScene(QPointF(r.center().x(), r.top() + r.height() / 4)));
    QPoint previous = at(radius.p2());
    QTest::mousePress(m_window->windowHandle(), Qt::LeftButton, Qt::NoModifier, previous);
    for (int i = 1; i <= 10; ++i) {
        QLineF arm = radius;
        arm.setAngle(radius.angle() - 3 * i);
        previous = at(arm.p2());
        QTest::mouseMove(m_window->windowHandle(), previous);
    }
    QTest::mouseRelease(m_window->windowHandle(), Qt::LeftButton, Qt::NoModifier, previous);

    auto *rotation = decorator()->tool<RotationTool>();
    const double angle = rotation ? rotation->angle() : 0;
    if (qAbs(angle - 30) > 1)
        return QStringLiteral("the group turned by %1 degrees").arg(angle);
    if (out->line() == outBefore || !attached(out))
        return QStringLiteral("the connector did not follow the rotation");
    const Snapshot after(before.items);

    undo();
    if (!before.matches() || qAbs(decorator()->tool<RotationTool>()->angle()) > Tolerance)
        return QStringLiteral("undo did not turn the group back");
    redo();
    return expect(after.matches() && qAbs(decorator()->tool<RotationTool>()->angle() - angle) < 1e-6
                      && attached(out),
                  QStringLiteral("redo did not turn the group again"));
}

QString DiagramScript::resize()
{
    ShapeItem *order = shape(QStringLiteral("Order in"));
    ShapeItem *check = shape(QStringLiteral("Check stock"));
    ConnectorItem *out = connector(QStringLiteral("Check stock"), QStringLiteral("In stock?"));
    const QGraphicsObject *corner = handle(QStringLiteral("bottom_right_handle"));
    if (!corner)
        return QStringLiteral("no corner handle");
    const Snapshot before(itemList({order, check}));
    const QRectF bounds = check->sceneBoundingRect();

    const QPoint from = at(corner->scenePos());
    drag(from, from + QPoint(45, 30));
    const QRectF grown = check->sceneBoundingRect();
    if (grown.width() * grown.height() < bounds.width() * bounds.height() * 1.2)
        return QStringLiteral("the group did not grow");
    if (!attached(out))
        return QStringLiteral("the connector did not follow the resize");
    const Snapshot after(before.items);

    undo();
    if (!before.matches())
        return QStringLiteral("undo did not give the group its size back");
    redo();
    return expect(after.matches() && attached(out),
                  QStringLiteral("redo did not resize the group again"));
}

QString DiagramScript::deleteAndUndo()
{
    ShapeItem *check = shape(QStringLiteral("Check stock"));
    click(EmptySpot);
    click(check->mapToScene(check->polygon().boundingRect().center()));
    if (decorator()->decoratedItems() != itemList({check}))
        return QStringLiteral("the shape is not selected");
    // Moved under its decoration first, so that it is deleted from inside a moved group.
    const QPoint from = at(check->mapToScene(check->polygon().boundingRect().center()));
    drag(from, from + QPoint(-20, 15));
    const Snapshot before(itemList({check}));
    const QList<ConnectorItem *> connectors = check->connectors();
    if (connectors.size() != 3)
        return QStringLiteral("the shape has %1 connectors instead of 3").arg(connectors.size());

    key(Qt::Key_Delete);
    if (check->scene())
        return QStringLiteral("Delete left the shape in the scene");
    for (ConnectorItem *c : connectors) {
        if (c->scene())
            return QStringLiteral("Delete left a connector of the shape behind");
    }
    if (decorator()->decoration())
        return QStringLiteral("a decoration stayed after the selection was deleted");

    undo();
    if (check->scene() != m_window->scene() || !check->isSelected())
        return QStringLiteral("undo did not bring the shape back selected");
    if (!before.matches())
        return QStringLiteral("the shape came back somewhere else");
    for (ConnectorItem *c : connectors) {
        if (!attached(c))
            return QStringLiteral("a connector did not come back to its shapes");
    }
    redo();
    if (check->scene())
        return QStringLiteral("redo did not delete the shape again");
    undo();
    return expect(check->scene() && before.matches(), QStringLiteral("the second undo failed"));
}

QString DiagramScript::restack()
{
    ShapeItem *reorder = shape(QStringLiteral("Reorder"));
    ShapeItem *supplier = shape(QStringLiteral("Supplier"));
    const auto topShape = [this] {
        for (QGraphicsItem *item : m_window->scene()->items(OverlapSpot)) {
            if (auto *s = dynamic_cast<ShapeItem *>(item))
                return s;
        }
        return static_cast<ShapeItem *>(nullptr);
    };
    if (topShape() != supplier)
        return QStringLiteral("the supplier does not start on top");
    click(EmptySpot);
    click(reorder->mapToScene(QPointF(40, -20)));
    if (decorator()->decoratedItems() != itemList({reorder}))
        return QStringLiteral("the shape is not selected");

    QToolBar *bar = m_window->findChild<QToolBar *>();
    // Each result is checked as the user sees it, after the view has painted.
    QTest::mouseClick(bar->widgetForAction(m_window->bringToFrontAction()), Qt::LeftButton);
    QCoreApplication::processEvents();
    if (topShape() != reorder)
        return QStringLiteral("Bring to Front did not show the shape on top");
    QTest::mouseClick(bar->widgetForAction(m_window->sendToBackAction()), Qt::LeftButton);
    QCoreApplication::processEvents();
    if (topShape() != supplier)
        return QStringLiteral("Send to Back did not put the shape under the other");
    undo();
    QCoreApplication::processEvents();
    if (topShape() != reorder)
        return QStringLiteral("undo did not bring the shape to the front again");
    redo();
    QCoreApplication::processEvents();
    return expect(topShape() == supplier && reorder->zValue() < supplier->zValue(),
                  QStringLiteral("redo did not send the shape back"));
}

QString DiagramScript::editText()
{
    LabelItem *text = label();
    click(EmptySpot);
    const QPoint on = at(text->mapToScene(text->boundingRect().center()));
    QTest::mouseDClick(m_window->windowHandle(), Qt::LeftButton, Qt::NoModifier, on);
    if (!text->isEditing() || !text->hasFocus())
        return QStringLiteral("a double-click did not start editing the label");
    GroupDecoration *decoration = decorator()->decoration();
    const qreal width = decoration ? decoration->itemsRect().width() : 0;

    key(Qt::Key_End);
    for (const char letter : {' ', 't', 'o', 'd', 'a', 'y'})
        QTest::keyClick(m_window->windowHandle(), letter);
    key(Qt::Key_Home);
    // Delete is the window's shortcut too; while the label is edited it deletes a letter.
    key(Qt::Key_Delete);
    if (text->toPlainText() != QStringLiteral("rder flow today"))
        return QStringLiteral("the label reads \"%1\"").arg(text->toPlainText());
    if (!text->scene())
        return QStringLiteral("Delete deleted the label being edited");
    if (decoration && decorator()->decoration() == decoration
        && decoration->itemsRect().width() <= width)
        return QStringLiteral("the decoration did not grow with the text");

    click(EmptySpot);
    return expect(!text->isEditing(), QStringLiteral("a click elsewhere did not end the editing"));
}

QString DiagramScript::quitWithSelection()
{
    drag(at(QPointF(-415, -255)), at(QPointF(415, 255)));
    if (!decorator()->decoration() || decorator()->decoratedItems().size() < 6)
        return QStringLiteral("select all by rubber band left items out");
    // The window dies with the decoration in place, as when the user quits.
    m_window->close();
    return QString();
}

QPoint DiagramScript::at(const QPointF &scenePos) const
{
    QGraphicsView *view = m_window->view();
    return view->viewport()->mapTo(m_window, view->mapFromScene(scenePos));
}

void DiagramScript::click(const QPointF &scenePos, Qt::KeyboardModifiers modifiers)
{
    QTest::mouseClick(m_window->windowHandle(), Qt::LeftButton, modifiers, at(scenePos));
}

void DiagramScript::drag(const QPoint &from, const QPoint &to, int steps)
{
    QWindow *window = m_window->windowHandle();
    QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, from);
    for (int i = 1; i <= steps; ++i)
        QTest::mouseMove(window, from + (to - from) * (qreal(i) / steps));
    QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, to);
}

void DiagramScript::key(Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    QTest::keyClick(m_window->windowHandle(), key, modifiers);
}

void DiagramScript::undo()
{
    QTest::keySequence(m_window->windowHandle(), QKeySequence::Undo);
}

void DiagramScript::redo()
{
    QTest::keySequence(m_window->windowHandle(), QKeySequence::Redo);
}

QGraphicsObject *DiagramScript::handle(const QString &objectName) const
{
    for (QGraphicsItem *item : m_window->scene()->items()) {
        QGraphicsObject *object = item->toGraphicsObject();
        if (object && object->isVisible() && object->objectName() == objectName)
            return object;
    }
    return nullptr;
}

ShapeItem *DiagramScript::shape(const QString &title) const
{
    for (QGraphicsItem *item : m_window->scene()->items()) {
        auto *s = dynamic_cast<ShapeItem *>(item);
        if (s && s->title() == title)
            return s;
    }
    return nullptr;
}

ConnectorItem *DiagramScript::connector(const QString &from, const QString &to) const
{
    for (ConnectorItem *c : shape(from)->connectors()) {
        if (c->from() == shape(from) && c->to() == shape(to))
            return c;
    }
    return nullptr;
}

LabelItem *DiagramScript::label() const
{
    for (QGraphicsItem *item : m_window->scene()->items()) {
        if (auto *text = dynamic_cast<LabelItem *>(item))
            return text;
    }
    return nullptr;
}

SelectionDecorator *DiagramScript::decorator() const
{
    return m_window->findChild<SelectionDecorator *>();
}
