// SPDX-License-Identifier: MIT
#include "DiagramScript.h"

#include "CanvasView.h"
#include "ConnectorItem.h"
#include "DiagramStyling.h"
#include "DiagramWindow.h"
#include "EditController.h"
#include "LabelItem.h"
#include "ShapeItem.h"

#include <gvdecor/decoration/GroupDecoration.h>
#include <gvdecor/selection/SelectionDecorator.h>
#include <gvdecor/tools/RotationTool.h>
#include <gvdecor/tools/ScaleTool.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QStyleOptionGraphicsItem>
#include <QTest>
#include <QTextStream>
#include <QTimer>
#include <QToolBar>
#include <QUndoStack>
#include <QWheelEvent>
#include <QtMath>

#include <cmath>
#include <memory>

namespace {

// Nothing of the diagram covers it.
const QPointF EmptySpot(360, 220);
// Inside both "Reorder" and the "Supplier" shape that overlaps it.
const QPointF OverlapSpot(-100, 115);
// For values that should come back the same but for rounding. Connector lines are compared more
// loosely, to 1e-6.
constexpr qreal Tolerance = 1e-9;

// Compares each axis by itself, not the distance: with a tolerance of 1, (0, 0) and (1, 1) are
// near.
bool near(const QPointF &a, const QPointF &b, qreal tolerance = Tolerance)
{
    return qAbs(a.x() - b.x()) <= tolerance && qAbs(a.y() - b.y()) <= tolerance;
}

bool near(const QTransform &a, const QTransform &b)
{
    // The six affine entries; the projective ones are not compared.
    const qreal d[] = {a.m11() - b.m11(), a.m12() - b.m12(), a.m21() - b.m21(),
                       a.m22() - b.m22(), a.dx() - b.dx(),   a.dy() - b.dy()};
    for (qreal v : d) {
        if (qAbs(v) > Tolerance)
            return false;
    }
    return true;
}

// The direction counts: the same line with its ends swapped does not match.
bool near(const QLineF &a, const QLineF &b)
{
    return near(a.p1(), b.p1(), 1e-6) && near(a.p2(), b.p2(), 1e-6);
}

// Whether a connector end sits on the shape's outline, as it should after any edit.
bool onOutline(const ShapeItem *shape, const QPointF &scenePoint)
{
    const QPolygonF outline = shape->mapToScene(shape->polygon());
    // The modulo closes the outline from the last point to the first.
    for (int i = 0; i < outline.size(); ++i) {
        const QLineF edge(outline.at(i), outline.at((i + 1) % outline.size()));
        const QPointF d = edge.p2() - edge.p1();
        // The point's projection on the edge, 0 at its start and 1 at its end. On an edge from (0,
        // 0) to (10, 0) both (4, 0) and (4, 3) give 0.4; only the first is also near pointAt(0.4).
        // An edge without length gives NaN, which fails the test below and is passed over.
        const qreal t = QPointF::dotProduct(scenePoint - edge.p1(), d) / QPointF::dotProduct(d, d);
        if (t >= -1e-9 && t <= 1 + 1e-9 && near(edge.pointAt(t), scenePoint, 1e-6))
            return true;
    }
    return false;
}

// A connector taken out of the scene counts as not attached. The line's ends are used as scene
// points without mapping, which holds for a connector at the scene's top level with no position of
// its own. Both its shapes must be set.
bool attached(const ConnectorItem *connector)
{
    return connector->scene() && onOutline(connector->from(), connector->line().p1())
        && onOutline(connector->to(), connector->line().p2());
}

// What an undo must give back: where each item shows.
struct Snapshot
{
    // Runs parallel to the transforms: entry i of one belongs to entry i of the other.
    QList<QGraphicsItem *> items;
    QVector<QTransform> transforms;

    explicit Snapshot(const QList<QGraphicsItem *> &of)
        : items(of)
    {
        // The scene transform does not depend on which parent holds the item, so a snapshot taken
        // under a selection decoration compares with one taken outside it.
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

// An empty string means success in every step; anything else is the message that run() prints.
QString expect(bool ok, const QString &what)
{
    return ok ? QString() : what;
}

// Gives lists of one item class the type that the scene and the decorator return, so that they
// compare with ==. Items of different classes need the type spelled out, as in noDashedBox().
template<typename T>
QList<QGraphicsItem *> itemList(std::initializer_list<T *> items)
{
    QList<QGraphicsItem *> list;
    for (T *item : items)
        list.append(item);
    return list;
}

// Takes copies, since it sorts them. Order is ignored but repeats count: {a, b} equals {b, a}, and
// {a, a, b} does not equal {a, b}.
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

// Runs the steps in order against one live window and returns 0 if they all passed, otherwise 1. A
// failed step does not stop the run, and since each step starts from what the earlier ones left,
// one failure can bring on others further down.
int DiagramScript::run()
{
    m_window->show();
    m_window->activateWindow();
    // The events go to the window's native handle, which exists once it is shown, and the keys
    // need an active window to reach a focused item.
    if (!QTest::qWaitForWindowActive(m_window)) {
        QTextStream(stderr) << "the diagram window was never shown\n";
        return 1;
    }
    // Keys typed before the first click should go to the canvas, not to a toolbar field.
    m_window->view()->setFocus();
    // The order matters. The rubber band's selection is what the group drag, the rotation and the
    // resize work on; the restacking leaves "Reorder" under "Supplier", where the context menu
    // step expects it; the zoom step centres the view for the last band. Quitting closes the
    // window, so it has to stay last.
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
        {"Escape, Ctrl+A, arrows, [ and ], Ctrl+Y", &DiagramScript::keys},
        {"editor conventions", &DiagramScript::editorConventions},
        {"no dashed selection box", &DiagramScript::noDashedBox},
        {"cut, copy, paste, duplicate", &DiagramScript::clipboard},
        {"context menu", &DiagramScript::contextMenu},
        {"insert shapes", &DiagramScript::insertShapes},
        {"toolbar buttons keep their places", &DiagramScript::buttonsStayPut},
        {"zoom", &DiagramScript::zoom},
        {"quit with items selected and the label edited", &DiagramScript::quitWithSelection},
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
    // Both are checked: the scene may report the item as selected while the decorator has not yet
    // built a decoration around it.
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
    // The index, not the count: a push after an undo drops the undone steps, so the count could
    // stay the same while the index goes up by one.
    const int commands = m_window->undoStack()->index();
    const QPoint from = at(start);
    drag(from, from + QPoint(50, 10));
    // The expected move is taken through the view, so it holds for whatever zoom and scroll
    // position the view has.
    const QPointF delta =
        m_window->view()->mapToScene(from + QPoint(50, 10)) - m_window->view()->mapToScene(from);
    if (!near(ship->scenePos(), start + delta))
        return QStringLiteral("the shape did not follow the pointer");
    // Two tests, because a line that never changed and a line that changed to the wrong place are
    // different failures.
    if (in->line() == line || !attached(in))
        return QStringLiteral("its connector did not follow");
    if (decorator()->decoratedItems() != itemList({ship}))
        return QStringLiteral("the dragged shape is not decorated after the release");
    if (m_window->undoStack()->index() != commands + 1)
        return QStringLiteral("the drag left no undo step");

    // The connector has no undo step of its own; its line has to follow from the shape going back.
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
    // The scene returns its selection in no fixed order, hence sameSet() here and not a plain
    // comparison.
    const QList<QGraphicsItem *> expected = itemList({order, check});
    if (!sameSet(m_window->scene()->selectedItems(), expected))
        return QStringLiteral("the band selected %1 items")
            .arg(m_window->scene()->selectedItems().size());
    // Nothing is deselected at the end: dragGroup(), rotate() and resize() go on with these two
    // shapes.
    return expect(sameSet(decorator()->decoratedItems(), expected),
                  QStringLiteral("the band's selection is not decorated"));
}

// Relies on the two shapes still being selected from the rubber band step. Of the two connectors
// watched, one has both ends inside the group and must move as a whole; the other leads out and
// has to find a new line.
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
    const QPointF pointer = m_window->view()->mapToScene(to) - m_window->view()->mapToScene(from);
    // Entry 1 is "Check stock", the second item of the snapshot. Mapping the origin through its
    // old transform gives its old scene position, so this is the move that really took place.
    const QPointF delta = check->scenePos() - before.transforms.at(1).map(QPointF());
    // Snapped to another shape's edge or centre, the group lands within the tolerance, 8
    // pixels on each axis, of where the pointer took it.
    if (std::abs(delta.x() - pointer.x()) > 8.001 || std::abs(delta.y() - pointer.y()) > 8.001)
        return QStringLiteral("the group did not follow the pointer");
    // Measured against the actual move and not the pointer's, because snapping may have added a
    // few pixels.
    if (!near(between->line().p1(), lineBefore.p1() + delta)
        || !near(between->line().p2(), lineBefore.p2() + delta))
        return QStringLiteral("the connector inside the group did not move with it");
    if (out->line() == outBefore || !attached(out))
        return QStringLiteral("the connector to the shape outside did not follow");
    if (m_window->undoStack()->index() != commands + 1)
        return QStringLiteral("the drag left no undo step");
    // What redo has to reproduce, snapping included; the pointer's path could not tell.
    const Snapshot after(before.items);

    undo();
    if (!before.matches() || !near(between->line(), lineBefore) || !near(out->line(), outBefore))
        return QStringLiteral("undo did not take the group and its connectors back");
    // Ends with the move redone, so the next steps work on a group that has already been moved.
    redo();
    return expect(after.matches() && attached(out) && attached(between),
                  QStringLiteral("redo did not move the group again"));
}

// Drags the knob along an arc about the frame's centre and compares the tool's angle with the
// arc's. The group is still the one selected by the rubber band, and it stays turned at the end.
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
    // Through the view: handles on top ignore its transformations.
    const QTransform viewport = m_window->view()->viewportTransform();
    // A quarter of the way down the handle: for a height of 40 that is 10 below its top. The
    // result is in viewport pixels.
    const QPointF grab =
        knob->deviceTransform(viewport).map(QPointF(r.center().x(), r.top() + r.height() / 4));
    // Back in scene coordinates, from the centre to the grabbed point. Turning this line gives
    // each further pointer position at the same distance.
    const QLineF radius(pivot, viewport.inverted().map(grab));
    QPoint previous = at(radius.p2());
    QTest::mousePress(m_window->windowHandle(), Qt::LeftButton, Qt::NoModifier, previous);
    for (int i = 1; i <= 10; ++i) {
        QLineF arm = radius;
        // QLineF counts angles counter-clockwise, so subtracting turns clockwise on screen. Ten
        // moves of 3 degrees make 30.
        arm.setAngle(radius.angle() - 3 * i);
        previous = at(arm.p2());
        QTest::mouseMove(m_window->windowHandle(), previous);
    }
    // Released exactly where the last move ended, so the release adds no turn of its own.
    QTest::mouseRelease(m_window->windowHandle(), Qt::LeftButton, Qt::NoModifier, previous);

    auto *rotation = decorator()->tool<RotationTool>();
    const double angle = rotation ? rotation->angle() : 0;
    // One degree of slack, since the pointer goes to whole pixels and cannot follow the arc
    // exactly.
    if (qAbs(angle - 30) > 1)
        return QStringLiteral("the group turned by %1 degrees").arg(angle);
    if (out->line() == outBefore || !attached(out))
        return QStringLiteral("the connector did not follow the rotation");
    const Snapshot after(before.items);

    undo();
    // The tool is asked for again after undo and redo, so the check does not depend on the earlier
    // object still being the current one. Its angle has to return along with the items'
    // transforms.
    if (!before.matches() || qAbs(decorator()->tool<RotationTool>()->angle()) > Tolerance)
        return QStringLiteral("undo did not turn the group back");
    redo();
    return expect(after.matches() && qAbs(decorator()->tool<RotationTool>()->angle() - angle) < 1e-6
                      && attached(out),
                  QStringLiteral("redo did not turn the group again"));
}

// Works on the group as rotate() left it, so the corner handle is dragged on a turned frame.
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
    // A fifth more area is enough: 100 by 50 is 5000 and has to reach 6000. The exact size depends
    // on the frame's turn and on snapping.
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
    // Drops the group selection first; a click on one member of a selected group would not
    // reliably leave that member alone selected.
    click(EmptySpot);
    // The outline's centre mapped to the scene stays inside the shape however it was turned or
    // resized.
    click(check->mapToScene(check->polygon().boundingRect().center()));
    if (decorator()->decoratedItems() != itemList({check}))
        return QStringLiteral("the shape is not selected");
    // Moved under its decoration first, so that it is deleted from inside a moved group.
    const QPoint from = at(check->mapToScene(check->polygon().boundingRect().center()));
    drag(from, from + QPoint(-20, 15));
    const Snapshot before(itemList({check}));
    // Copied before the delete, so the checks below cover the same connectors whatever the shape's
    // own list holds by then.
    const QList<ConnectorItem *> connectors = check->connectors();
    // Without the count, loops over an empty list would pass without testing anything.
    if (connectors.size() != 3)
        return QStringLiteral("the shape has %1 connectors instead of 3").arg(connectors.size());

    key(Qt::Key_Delete);
    // The pointer may still be read: the delete command owns the items while they are out of the
    // scene.
    if (check->scene())
        return QStringLiteral("Delete left the shape in the scene");
    for (ConnectorItem *c : connectors) {
        if (c->scene())
            return QStringLiteral("Delete left a connector of the shape behind");
    }
    if (decorator()->decoration())
        return QStringLiteral("a decoration stayed after the selection was deleted");

    undo();
    // The same object has to return, selected, not a copy of it; later steps in this method go on
    // using the pointer.
    if (check->scene() != m_window->scene() || !check->isSelected())
        return QStringLiteral("undo did not bring the shape back selected");
    if (!before.matches())
        return QStringLiteral("the shape came back somewhere else");
    for (ConnectorItem *c : connectors) {
        if (!attached(c))
            return QStringLiteral("a connector did not come back to its shapes");
    }
    // A second round shows that undo left the command in a state from which it can delete and
    // restore again.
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
        // The scene lists items from the top down, so the first shape is the one seen. Handles,
        // decorations and connectors at that spot are passed over.
        for (QGraphicsItem *item : m_window->scene()->items(OverlapSpot)) {
            if (auto *s = dynamic_cast<ShapeItem *>(item))
                return s;
        }
        return static_cast<ShapeItem *>(nullptr);
    };
    if (topShape() != supplier)
        return QStringLiteral("the supplier does not start on top");
    click(EmptySpot);
    // A point in the shape's own coordinates, away from the overlap, so that the click reaches
    // "Reorder" and not "Supplier" above it.
    click(reorder->mapToScene(QPointF(40, -20)));
    if (decorator()->decoratedItems() != itemList({reorder}))
        return QStringLiteral("the shape is not selected");

    // Takes the first toolbar found in the window, so that has to be the one with the restacking
    // actions.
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
    // Looks at the picture and at the z values. "Reorder" is left below "Supplier", as
    // contextMenu() expects.
    return expect(topShape() == supplier && reorder->zValue() < supplier->zValue(),
                  QStringLiteral("redo did not send the shape back"));
}

QString DiagramScript::editText()
{
    LabelItem *text = label();
    click(EmptySpot);
    const QPoint on = at(text->mapToScene(text->boundingRect().center()));
    QTest::mouseDClick(m_window->windowHandle(), Qt::LeftButton, Qt::NoModifier, on);
    // Both are needed: an item in editing mode without the focus would not receive the keys that
    // follow.
    if (!text->isEditing() || !text->hasFocus())
        return QStringLiteral("a double-click did not start editing the label");
    GroupDecoration *decoration = decorator()->decoration();
    // The frame's width before typing, for the check that it grows with the text; 0 if there is no
    // decoration.
    const qreal width = decoration ? decoration->itemsRect().width() : 0;

    // Typing " today" at the end of "Order flow" and deleting the first letter gives "rder flow
    // today".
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
    // The widths are compared only if the same decoration is still in place. If it was replaced,
    // the pointer comparison ends the test before the old one is touched.
    if (decoration && decorator()->decoration() == decoration
        && decoration->itemsRect().width() <= width)
        return QStringLiteral("the decoration did not grow with the text");

    // Read after the typing and before the click, because the command is pushed when the session
    // ends.
    const int commands = m_window->undoStack()->index();
    click(EmptySpot);
    if (text->isEditing())
        return QStringLiteral("a click elsewhere did not end the editing");
    // The whole session is one step, and the step before it stays done.
    if (m_window->undoStack()->index() != commands + 1)
        return QStringLiteral("the edit left %1 undo steps")
            .arg(m_window->undoStack()->index() - commands);
    // Restacking is an earlier entry in the same stack. If the undo below took back more than the
    // text, this z value would show it.
    const qreal reorderZ = shape(QStringLiteral("Reorder"))->zValue();
    undo();
    if (text->toPlainText() != QStringLiteral("Order flow"))
        return QStringLiteral("undo left the label reading \"%1\"").arg(text->toPlainText());
    if (shape(QStringLiteral("Reorder"))->zValue() != reorderZ)
        return QStringLiteral("undo of the text undid the restacking too");
    redo();
    return expect(text->toPlainText() == QStringLiteral("rder flow today"),
                  QStringLiteral("redo did not type the text again"));
}

QString DiagramScript::keys()
{
    ShapeItem *check = shape(QStringLiteral("Check stock"));
    // A function and not a stored point, because the keys below move the shape between uses.
    const auto centre = [check] {
        return check->mapToScene(check->polygon().boundingRect().center());
    };
    click(EmptySpot);
    if (m_window->deleteAction()->isEnabled())
        return QStringLiteral("Delete is enabled with nothing selected");
    // Escape needs something to deselect; without this click the check after it would prove
    // nothing.
    click(centre());
    key(Qt::Key_Escape);
    if (!m_window->scene()->selectedItems().isEmpty() || decorator()->decoration())
        return QStringLiteral("Escape did not deselect");
    key(Qt::Key_A, Qt::ControlModifier);
    // The connectors are not selectable and handles are not part of the diagram, so the comparison
    // is with the document's items, not with all that is in the scene.
    if (!sameSet(m_window->scene()->selectedItems(), documentItems())
        || !sameSet(decorator()->decoratedItems(), documentItems()))
        return QStringLiteral("Ctrl+A did not select and decorate every shape and label");
    key(Qt::Key_Escape);

    click(centre());
    GroupDecoration *decoration = decorator()->decoration();
    // The arrow and bracket keys are meant for the decoration, so it must have the focus after a
    // plain click.
    if (!decoration || !decoration->hasFocus())
        return QStringLiteral("the decoration of a clicked shape has no keyboard focus");
    const Snapshot before(itemList({check}));
    const QPointF start = check->scenePos();
    const int commands = m_window->undoStack()->index();
    key(Qt::Key_Right);
    if (!near(check->scenePos(), start + QPointF(1, 0)))
        return QStringLiteral("the right arrow did not move the shape by a pixel");
    key(Qt::Key_Down, Qt::ShiftModifier);
    // The moves add up: 1 to the right from the first key and 10 down from this one.
    if (!near(check->scenePos(), start + QPointF(1, 10)))
        return QStringLiteral("Shift+down did not move the shape by ten pixels");
    auto *rotation = decorator()->tool<RotationTool>();
    // Measured from the present angle, as the shape was turned in an earlier step and need not
    // start at 0.
    const double angle = rotation ? rotation->angle() : qQNaN();
    key(Qt::Key_BracketRight);
    if (!rotation || qAbs(rotation->angle() - angle - 15) > 1e-9)
        return QStringLiteral("] did not turn the shape by 15 degrees");
    key(Qt::Key_BracketLeft);
    if (qAbs(rotation->angle() - angle) > 1e-9)
        return QStringLiteral("[ did not turn the shape back");
    // Right, Shift+down, ] and [ are a step each, even though the two turns cancel out.
    if (m_window->undoStack()->index() != commands + 4)
        return QStringLiteral("four keys left %1 undo steps")
            .arg(m_window->undoStack()->index() - commands);
    for (int i = 0; i < 4; ++i)
        undo();
    if (!before.matches())
        return QStringLiteral("undo did not take the keys' edits back");
    // One redo brings back only the right arrow's move, and the next the move down as well. The
    // two turns stay undone, so two undos are enough to get back to the start.
    key(Qt::Key_Y, Qt::ControlModifier);
    if (!near(check->scenePos(), start + QPointF(1, 0)))
        return QStringLiteral("Ctrl+Y did not redo");
    key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    if (!near(check->scenePos(), start + QPointF(1, 10)))
        return QStringLiteral("Ctrl+Shift+Z did not redo");
    undo();
    undo();
    return expect(before.matches(), QStringLiteral("the last undo did not take the move back"));
}

QString DiagramScript::editorConventions()
{
    ShapeItem *ship = shape(QStringLiteral("Ship"));
    const QPointF centre = ship->mapToScene(ship->polygon().boundingRect().center());
    click(EmptySpot);
    click(centre);
    if (!decorator()->tool<ScaleTool>() || !decorator()->tool<ScaleTool>()->areModifiersEnabled()
        || !decorator()->tool<RotationTool>()
        || !decorator()->tool<RotationTool>()->isShiftStepEnabled())
        return QStringLiteral("the tools take no Shift or Alt");
    const QGraphicsObject *corner = handle(QStringLiteral("bottom_right_handle"));
    const QGraphicsObject *knob = handle(QStringLiteral("rotation_handle"));
    if (!corner || !knob)
        return QStringLiteral("no handles");
    const Qt::CursorShape resize = corner->cursor().shape();
    // Either diagonal will do, since which one fits a corner depends on how the frame is turned.
    if (resize != Qt::SizeFDiagCursor && resize != Qt::SizeBDiagCursor)
        return QStringLiteral("the corner handle shows cursor %1").arg(int(resize));
    if (knob->cursor().shape() == Qt::OpenHandCursor || knob->cursor().shape() == Qt::ArrowCursor)
        return QStringLiteral("the knob shows no turning cursor");

    // A corner dragged sideways, with Shift and without: one keeps the aspect, the other not.
    const Snapshot before(itemList({ship}));
    qreal ratios[2];
    // The first pass drags without Shift and the second with it, each from the same starting size.
    for (int shift = 0; shift < 2; ++shift) {
        // Looked up on each pass, so that a handle replaced by the edit or the undo before is not
        // used again.
        const QGraphicsObject *handleNow = handle(QStringLiteral("bottom_right_handle"));
        const QPoint from = at(handleNow->scenePos());
        const QRectF was = ship->sceneBoundingRect();
        drag(from, from + QPoint(60, 0), 8, shift ? Qt::ShiftModifier : Qt::NoModifier);
        const QRectF now = ship->sceneBoundingRect();
        // How much the height grew compared with the width. From 100 by 50 to 160 by 50 it is 1 /
        // 1.6 = 0.625; from 100 by 50 to 160 by 80 it is 1, the aspect kept.
        ratios[shift] = (now.height() / was.height()) / (now.width() / was.width());
        // A drag that did nothing would also give a ratio of 1 and pass for a kept aspect.
        if (now.width() < was.width() * 1.2)
            return QStringLiteral("the corner drag did not widen the shape");
        undo();
    }
    if (!before.matches())
        return QStringLiteral("undo did not give the shape its size back");
    // True if exactly one of the two passes kept the aspect, so the test holds whichever way the
    // tool is set by default.
    const bool keptOnce = (qAbs(ratios[0] - 1) < 1e-6) != (qAbs(ratios[1] - 1) < 1e-6);
    return expect(
        keptOnce,
        QStringLiteral("Shift did not toggle keep-aspect (%1, %2)").arg(ratios[0]).arg(ratios[1]));
}

QString DiagramScript::noDashedBox()
{
    // The frame shows on the shapes' dark outline: wider than it, dashed, over a wide halo.
    StylingObject *styling = decorator()->stylingObject();
    if (!dynamic_cast<DiagramStyling *>(styling))
        return QStringLiteral("the decorator does not use the diagram's styling");
    const QPen over = styling->pen(StylingObject::FrameOverRole, false);
    const QPen under = styling->pen(StylingObject::FrameUnderRole, false);
    if (over.widthF() < 2 || over.style() != Qt::DashLine || under.widthF() <= over.widthF())
        return QStringLiteral("the frame is drawn as thin as the outline it lies on");
    // Selected or not, with the focus or not, a shape and the label paint the same.
    for (QGraphicsItem *item : itemList<QGraphicsItem>({shape(QStringLiteral("Ship")), label()})) {
        const QRectF bounds = item->boundingRect();
        QImage images[2];
        for (int selected = 0; selected < 2; ++selected) {
            // Two pixels larger than the item each way; with the shift below, the item gets a
            // border of one pixel, where a box drawn on its edge would still show.
            images[selected] =
                QImage(bounds.size().toSize() + QSize(2, 2), QImage::Format_ARGB32_Premultiplied);
            images[selected].fill(Qt::transparent);
            QPainter painter(&images[selected]);
            // For bounds that start at (-60, -30) the shift is (61, 31), which puts that corner on
            // pixel (1, 1).
            painter.translate(-bounds.topLeft() + QPointF(1, 1));
            QStyleOptionGraphicsItem option;
            option.exposedRect = bounds;
            if (selected)
                option.state |= QStyle::State_Selected | QStyle::State_HasFocus;
            // Painted directly and not through the scene, so the selection state is only what the
            // option says and no decoration gets into the image.
            item->paint(&painter, &option, nullptr);
        }
        // Every pixel is compared. A difference of any kind between the two states fails, not only
        // a dashed line.
        if (images[0] != images[1])
            return QStringLiteral("a selected item paints Qt's dashed box");
    }
    return QString();
}

QString DiagramScript::clipboard()
{
    ShapeItem *ship = shape(QStringLiteral("Ship"));
    const auto centreOf = [](ShapeItem *s) {
        return s->mapToScene(s->polygon().boundingRect().center());
    };
    click(EmptySpot);
    click(centreOf(ship));
    key(Qt::Key_C, Qt::ControlModifier);
    const QMimeData *data = QApplication::clipboard()->mimeData();
    if (!data || !data->hasFormat(DiagramDocument::mimeType()))
        return QStringLiteral("Copy put nothing of the diagram's type on the clipboard");

    // Ctrl+V puts it under the pointer.
    QList<QGraphicsItem *> before = documentItems();
    // The paste position comes from the pointer, so the pointer has to be in place before the key
    // is pressed.
    QTest::mouseMove(m_window->windowHandle(), at(EmptySpot));
    key(Qt::Key_V, Qt::ControlModifier);
    QList<QGraphicsItem *> added;
    // What is new is found by comparing with the list from before the key; the paste gives no
    // other hint of what it added.
    for (QGraphicsItem *item : documentItems()) {
        if (!before.contains(item))
            added.append(item);
    }
    auto *pasted = added.size() == 1 ? dynamic_cast<ShapeItem *>(added.first()) : nullptr;
    if (!pasted || pasted->title() != ship->title())
        return QStringLiteral("Ctrl+V added %1 items").arg(added.size());
    // One unit of slack: the pointer stands on a whole pixel, while the item's centre may lie
    // between two.
    if (!near(pasted->sceneBoundingRect().center(), EmptySpot, 1))
        return QStringLiteral("the paste is not under the pointer");
    if (m_window->scene()->selectedItems() != itemList({pasted}))
        return QStringLiteral("the pasted shape is not the selection");
    undo();
    // Read after the undo, so the undo step has to take the item out of the scene without deleting
    // it.
    if (pasted->scene())
        return QStringLiteral("undo left the pasted shape");

    // Ctrl+D on two connected shapes duplicates their connector too.
    ShapeItem *order = shape(QStringLiteral("Order in"));
    ShapeItem *check = shape(QStringLiteral("Check stock"));
    click(EmptySpot);
    click(centreOf(order));
    // Ctrl adds to the selection; a plain click would replace the first shape.
    click(centreOf(check), Qt::ControlModifier);
    const auto connectorCount = [this] {
        int count = 0;
        for (QGraphicsItem *item : m_window->scene()->items())
            count += dynamic_cast<ConnectorItem *>(item) ? 1 : 0;
        return count;
    };
    const int connectors = connectorCount();
    before = documentItems();
    key(Qt::Key_D, Qt::ControlModifier);
    added.clear();
    for (QGraphicsItem *item : documentItems()) {
        if (!before.contains(item))
            added.append(item);
    }
    // One more connector, the one between the two shapes. Those that lead from "Check stock" to
    // other shapes must not be doubled.
    if (added.size() != 2 || connectorCount() != connectors + 1)
        return QStringLiteral("Ctrl+D made %1 shapes and %2 connectors")
            .arg(added.size())
            .arg(connectorCount() - connectors);
    auto *copy = dynamic_cast<ShapeItem *>(added.first());
    // Exactly one connector on the copy shows that it was joined to the other copy and not to a
    // shape outside.
    if (!copy || copy->connectors().size() != 1 || !attached(copy->connectors().first()))
        return QStringLiteral("the duplicated connector is not attached to the copies");
    // Either copy may come first in the list, so the title tells which shape to measure it
    // against.
    const QRectF original = (copy->title() == order->title() ? order : check)->sceneBoundingRect();
    if (!near(copy->sceneBoundingRect().topLeft(),
              original.topLeft() + EditController::pasteOffset()))
        return QStringLiteral("the duplicate is not offset from the original");
    undo();
    if (documentItems() != before || connectorCount() != connectors)
        return QStringLiteral("undo left part of the duplicate");

    // Cut, then paste in place: the shape comes back where it was, its outside connector not.
    click(EmptySpot);
    click(centreOf(ship));
    // Taken before the cut; the pasted copy and the shape brought back by undo are both compared
    // with it.
    const QTransform shown = ship->sceneTransform();
    key(Qt::Key_X, Qt::ControlModifier);
    if (ship->scene())
        return QStringLiteral("Cut left the shape");
    before = documentItems();
    key(Qt::Key_V, Qt::ControlModifier | Qt::ShiftModifier);
    added.clear();
    for (QGraphicsItem *item : documentItems()) {
        if (!before.contains(item))
            added.append(item);
    }
    if (added.size() != 1 || !near(added.first()->sceneTransform(), shown))
        return QStringLiteral("Paste in Place did not put the cut shape back where it was");
    // The first undo takes back the paste and the second the cut.
    undo();
    undo();
    // Looked up after the undos, as connector() finds its shapes by title among the items in the
    // scene.
    ConnectorItem *in = connector(QStringLiteral("In stock?"), QStringLiteral("Ship"));
    return expect(ship->scene() && in && attached(in) && near(ship->sceneTransform(), shown),
                  QStringLiteral("undo did not bring the cut shape and its connector back"));
}

QString DiagramScript::contextMenu()
{
    ShapeItem *reorder = shape(QStringLiteral("Reorder"));
    ShapeItem *supplier = shape(QStringLiteral("Supplier"));
    const auto topShape = [this] {
        // Lets the view finish its pending work first, so each question is about the stacking now
        // shown.
        QCoreApplication::processEvents();
        for (QGraphicsItem *item : m_window->scene()->items(OverlapSpot)) {
            if (auto *s = dynamic_cast<ShapeItem *>(item))
                return s;
        }
        return static_cast<ShapeItem *>(nullptr);
    };
    const auto menuAt = [this](const QPointF &scenePos, const QString &entry, bool *complete) {
        // Has to come before the click: the menu may open and wait inside the handling of that
        // click, when no more code here gets a turn.
        pickFromNextMenu(entry, complete);
        QTest::mouseClick(m_window->windowHandle(), Qt::RightButton, Qt::NoModifier, at(scenePos));
        // The offscreen platform gives the activation to the menu and not back.
        m_window->activateWindow();
        return QTest::qWaitForWindowActive(m_window);
    };
    click(EmptySpot);
    if (topShape() != supplier)
        return QStringLiteral("the supplier is not on top");
    const int commands = m_window->undoStack()->index();
    // Starts as false, so that a menu that did not open at all is reported too.
    bool complete = false;
    // Nothing was selected before, so this also shows that a right click selects the shape under
    // it before the menu opens.
    if (!menuAt(reorder->mapToScene(QPointF(40, -20)), QStringLiteral("BringToFront"), &complete))
        return QStringLiteral("the window is not active after the menu");
    if (!complete)
        return QStringLiteral("the menu lacked an entry or the shape was not selected");
    if (decorator()->decoratedItems() != itemList({reorder}))
        return QStringLiteral("the right-clicked shape is not the selection");
    if (topShape() != reorder)
        return QStringLiteral("Bring to Front from the menu did not put the shape on top");
    // Lower goes one place down, below the shape it overlaps; Raise comes back over it.
    if (!menuAt(reorder->mapToScene(QPointF(40, -20)), QStringLiteral("Lower"), &complete)
        || topShape() != supplier)
        return QStringLiteral("Lower from the menu did not put the shape under the other");
    if (!menuAt(reorder->mapToScene(QPointF(40, -20)), QStringLiteral("Raise"), &complete)
        || topShape() != reorder)
        return QStringLiteral("Raise from the menu did not put the shape over the other");
    // On an empty spot the selection stays, and Escape closes the menu doing nothing.
    if (!menuAt(EmptySpot, QString(), &complete)
        || decorator()->decoratedItems() != itemList({reorder}))
        return QStringLiteral("a right click on the paper changed the selection");
    // Bring to Front, Lower and Raise make three steps; the menu closed with Escape must add none.
    if (m_window->undoStack()->index() != commands + 3)
        return QStringLiteral("three restacks left %1 steps")
            .arg(m_window->undoStack()->index() - commands);
    for (int i = 0; i < 3; ++i)
        undo();
    return expect(topShape() == supplier, QStringLiteral("undo did not lower the shape again"));
}

QString DiagramScript::insertShapes()
{
    click(EmptySpot);
    QGraphicsView *view = m_window->view();
    // The middle of the visible part of the scene, where a new shape is expected; it depends on
    // scrolling and not on the scene's own centre.
    const QPointF middle = view->mapToScene(view->viewport()->rect().center());
    const QList<QGraphicsItem *> before = documentItems();
    const int commands = m_window->undoStack()->index();
    // The position in the list matters: entry 1 inserts a decision and entry 3, used below, a
    // label.
    QTest::mouseClick(m_window->insertBar()->widgetForAction(m_window->insertActions().at(1)),
                      Qt::LeftButton);
    QList<QGraphicsItem *> added;
    for (QGraphicsItem *item : documentItems()) {
        if (!before.contains(item))
            added.append(item);
    }
    auto *decision = added.size() == 1 ? dynamic_cast<ShapeItem *>(added.first()) : nullptr;
    if (!decision || decision->kind() != ShapeItem::Decision)
        return QStringLiteral("Decision inserted no decision");
    if (!near(decision->sceneBoundingRect().center(), middle, 1e-6))
        return QStringLiteral("the new shape is not in the middle of the window");
    if (decorator()->decoratedItems() != itemList({decision}))
        return QStringLiteral("the new shape is not the selection");

    QTest::mouseClick(m_window->insertBar()->widgetForAction(m_window->insertActions().at(3)),
                      Qt::LeftButton);
    LabelItem *text = nullptr;
    for (QGraphicsItem *item : documentItems()) {
        // Skips items from before the step, since the diagram already has a label of its own.
        if (!before.contains(item) && dynamic_cast<LabelItem *>(item))
            text = static_cast<LabelItem *>(item);
    }
    if (!text || !text->isEditing())
        return QStringLiteral("a new label is not edited at once");
    // The text must read exactly "Note" afterwards, which shows that the typing replaced the
    // placeholder and was not added to it.
    for (const char letter : {'N', 'o', 't', 'e'})
        QTest::keyClick(m_window->windowHandle(), letter);
    click(EmptySpot);
    if (text->toPlainText() != QStringLiteral("Note"))
        return QStringLiteral("typing did not replace the new label's text");
    // One step for each insert and one for the typing, which is pushed by the click that ends the
    // session.
    if (m_window->undoStack()->index() != commands + 3)
        return QStringLiteral("two inserts and a text edit left %1 steps")
            .arg(m_window->undoStack()->index() - commands);
    for (int i = 0; i < 3; ++i)
        undo();
    // Compared in order as well: after the undos the document has to list the same items as at the
    // start.
    return expect(documentItems() == before, QStringLiteral("undo left an inserted item"));
}

QString DiagramScript::buttonsStayPut()
{
    QVector<QRect> places;
    const auto record = [this] {
        QVector<QRect> rects;
        for (QToolBar *bar : {m_window->editBar(), m_window->insertBar()}) {
            for (QAction *action : bar->actions()) {
                // Actions without a widget in the bar have no place to compare and are left out.
                if (QWidget *button = bar->widgetForAction(action))
                    rects.append(button->geometry());
            }
        }
        return rects;
    };
    // Pending layout work has to be done before the first record, or it would look like a button
    // that moved.
    QCoreApplication::processEvents();
    places = record();
    // Undo and Redo gain and lose things to undo; the buttons keep their places.
    ShapeItem *ship = shape(QStringLiteral("Ship"));
    click(EmptySpot);
    const QPoint from = at(ship->mapToScene(ship->polygon().boundingRect().center()));
    drag(from, from + QPoint(30, 0));
    QCoreApplication::processEvents();
    // Comparing the lists also fails if a button was added or lost its widget.
    if (record() != places)
        return QStringLiteral("a button moved after an edit");
    undo();
    QCoreApplication::processEvents();
    if (record() != places)
        return QStringLiteral("a button moved after an undo");
    click(EmptySpot);
    QCoreApplication::processEvents();
    return expect(record() == places, QStringLiteral("a button moved with the selection"));
}

QString DiagramScript::zoom()
{
    CanvasView *view = m_window->view();
    ShapeItem *decision = shape(QStringLiteral("In stock?"));
    // at() gives window coordinates; taking off the viewport's corner leaves the pointer's
    // position inside the viewport.
    const QPoint pointer = at(decision->scenePos()) - view->viewport()->mapTo(m_window, QPoint());
    // The scene point under the pointer. Inverting the transform keeps fractions that mapToScene()
    // on a whole pixel pairs with its own rounding.
    const QPointF anchor = view->viewportTransform().inverted().map(QPointF(pointer));
    const auto drift = [&] {
        // How far, in pixels, that scene point is now shown from the pointer. Zooming about the
        // pointer should keep it near 0.
        return QLineF(view->viewportTransform().map(anchor), pointer).length();
    };
    // One notch of 120 goes one zoom level up, from 1 to 1.5 and then to 2. Half a pixel of drift
    // is allowed, since the view scrolls by whole pixels.
    for (const qreal expected : {1.5, 2.0}) {
        wheel(anchor, 120, Qt::ControlModifier);
        if (!qFuzzyCompare(view->zoom(), expected) || drift() > 0.5)
            return QStringLiteral("Ctrl+wheel zoomed to %1 with %2 px drift")
                .arg(view->zoom())
                .arg(drift());
    }
    // Back down through the same levels and on past 1, so zooming out is tested on both sides of
    // 100 %.
    for (const qreal expected : {1.5, 1.0, 2.0 / 3, 0.5}) {
        wheel(anchor, -120, Qt::ControlModifier);
        if (!qFuzzyCompare(view->zoom(), expected) || drift() > 0.5)
            return QStringLiteral("Ctrl+wheel zoomed out to %1 with %2 px drift")
                .arg(view->zoom())
                .arg(drift());
    }
    key(Qt::Key_0, Qt::ControlModifier);
    if (view->zoom() != 1.0)
        return QStringLiteral("Ctrl+0 did not go back to 100 %");
    const QPointF shownBefore = view->mapToScene(view->viewport()->rect().center());
    wheel(anchor, -120, Qt::NoModifier);
    const QPointF scrolled = view->mapToScene(view->viewport()->rect().center()) - shownBefore;
    // Without Ctrl the wheel may only scroll: no zoom, no sideways movement, and a negative delta
    // moves the view down the scene.
    if (view->zoom() != 1.0 || scrolled.x() != 0 || scrolled.y() <= 0)
        return QStringLiteral("the plain wheel did not scroll down");
    key(Qt::Key_1, Qt::ShiftModifier);
    QRectF everything;
    for (QGraphicsItem *item : documentItems())
        everything |= item->sceneBoundingRect();
    // Every item must lie in the visible rectangle after Shift+1, which stands for Fit.
    if (!view->mapToScene(view->viewport()->rect()).boundingRect().contains(everything))
        return QStringLiteral("Fit left part of the diagram out");
    key(Qt::Key_0, Qt::ControlModifier);
    // Where the session started, for the last step's band.
    view->centerOn(QPointF(0, 0));
    return QString();
}

QString DiagramScript::quitWithSelection()
{
    // Needs the zoom of 1 and the centred view that zoom() ends with; otherwise these corners
    // could lie outside the window.
    drag(at(QPointF(-415, -255)), at(QPointF(415, 255)));
    if (!decorator()->decoration() || decorator()->decoratedItems().size() < 6)
        return QStringLiteral("select all by rubber band left items out");
    // The label is being edited too: its session ends while the window dies.
    LabelItem *text = label();
    QTest::mouseDClick(m_window->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                       at(text->mapToScene(text->boundingRect().center())));
    if (!text->isEditing())
        return QStringLiteral("a double-click in the selection did not edit the label");
    // A letter typed and not yet committed, so that the editing session has a change to deal with
    // as it ends.
    QTest::keyClick(m_window->windowHandle(), 'x');
    // The window dies with the decoration in place, as when the user quits.
    m_window->close();
    return QString();
}

// From the scene to the viewport and on to the window, because the events are sent to the window's
// handle. The result is rounded to a whole pixel, so callers compare positions with that in mind.
QPoint DiagramScript::at(const QPointF &scenePos) const
{
    QGraphicsView *view = m_window->view();
    return view->viewport()->mapTo(m_window, view->mapFromScene(scenePos));
}

void DiagramScript::click(const QPointF &scenePos, Qt::KeyboardModifiers modifiers)
{
    QTest::mouseClick(m_window->windowHandle(), Qt::LeftButton, modifiers, at(scenePos));
}

// Presses, moves in equal steps and releases. From (0, 0) to (50, 10) in 8 steps the first move
// goes to (6.25, 1.25), rounded to (6, 1), and the last one exactly to the end.
void DiagramScript::drag(const QPoint &from, const QPoint &to, int steps,
                         Qt::KeyboardModifiers modifiers)
{
    QWindow *window = m_window->windowHandle();
    QTest::mousePress(window, Qt::LeftButton, modifiers, from);
    // mouseEvent() is used since QTest's mouseMove() takes no modifiers, and Shift has to stay
    // down during the whole drag.
    for (int i = 1; i <= steps; ++i)
        QTest::mouseEvent(QTest::MouseMove, window, Qt::NoButton, modifiers,
                          from + (to - from) * (qreal(i) / steps));
    QTest::mouseRelease(window, Qt::LeftButton, modifiers, to);
}

// Builds the event itself and sends it straight to the viewport, with the position both in the
// viewport and on the screen. A delta of 120 is one notch away from the user, -120 one towards
// them.
void DiagramScript::wheel(const QPointF &scenePos, int delta, Qt::KeyboardModifiers modifiers)
{
    QWidget *viewport = m_window->view()->viewport();
    const QPoint pos = m_window->view()->mapFromScene(scenePos);
    QWheelEvent event(pos, viewport->mapToGlobal(pos), QPoint(), QPoint(0, delta), Qt::NoButton,
                      modifiers, Qt::NoScrollPhase, false);
    QApplication::sendEvent(viewport, &event);
}

// Only sets up what happens when the next context menu opens, and returns at once. The result is
// written through the pointer later, so the caller's flag has to live until that menu has closed.
void DiagramScript::pickFromNextMenu(const QString &objectName, bool *complete)
{
    // Shared with the handler, which is made before connect() returns the connection that it has
    // to cut.
    auto connection = std::make_shared<QMetaObject::Connection>();
    const auto pickFrom = [this, objectName, complete](QMenu *menu) {
        QStringList names;
        QAction *pick = nullptr;
        for (QAction *action : menu->actions()) {
            names.append(action->objectName());
            // Separators are left out, so that a name matches only an entry that can be chosen.
            if (!action->isSeparator() && action->objectName() == objectName)
                pick = action;
        }
        *complete = decorator()->decoration() != nullptr;
        // Starts from whether a decoration exists, so a menu opened with nothing selected counts
        // as incomplete, even with all the entries there. Additional entries do no harm.
        for (const char *name : {"Undo", "Redo", "Cut", "Copy", "Paste", "Duplicate", "Delete",
                                 "BringToFront", "Raise", "Lower", "SendToBack", "SelectAll"})
            *complete = *complete && names.contains(QLatin1String(name));
        if (pick)
            menu->setActiveAction(pick);
        // Return triggers the active entry. If the name was not found, Escape closes the menu,
        // which would otherwise stay open and block the script.
        QTest::keyClick(menu, pick ? Qt::Key_Return : Qt::Key_Escape);
    };
    *connection =
        QObject::connect(m_window->controller(), &EditController::contextMenuAboutToShow, m_window,
                         [connection, pickFrom](QMenu *menu) {
                             // Cut on the first call, so one request answers one menu and does not
                             // choose again in a later one.
                             QObject::disconnect(*connection);
                             // The signal comes before the menu is up. The timer runs from the
                             // event loop once it shows, and with the menu as context it is
                             // dropped if the menu is deleted first.
                             QTimer::singleShot(0, menu, [menu, pickFrom] { pickFrom(menu); });
                         });
}

QList<QGraphicsItem *> DiagramScript::documentItems() const
{
    return m_window->controller()->documentItems();
}

// Sent to the window and not to a widget, so shortcuts and the focused item compete for the key as
// they do for a user.
void DiagramScript::key(Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    QTest::keyClick(m_window->windowHandle(), key, modifiers);
}

// Uses the platform's own undo keys, so the step goes through the same shortcut as a user's, not
// straight to the undo stack.
void DiagramScript::undo()
{
    QTest::keySequence(m_window->windowHandle(), QKeySequence::Undo);
}

void DiagramScript::redo()
{
    QTest::keySequence(m_window->windowHandle(), QKeySequence::Redo);
}

// Searches the scene for a visible handle by its object name and gives null if there is none. The
// result is for use at once; after an edit, look it up again.
QGraphicsObject *DiagramScript::handle(const QString &objectName) const
{
    for (QGraphicsItem *item : m_window->scene()->items()) {
        QGraphicsObject *object = item->toGraphicsObject();
        if (object && object->isVisible() && object->objectName() == objectName)
            return object;
    }
    return nullptr;
}

// Finds only what is in the scene. A deleted or cut shape gives null, so steps that remove a shape
// fetch the pointer first.
ShapeItem *DiagramScript::shape(const QString &title) const
{
    for (QGraphicsItem *item : m_window->scene()->items()) {
        auto *s = dynamic_cast<ShapeItem *>(item);
        if (s && s->title() == title)
            return s;
    }
    return nullptr;
}

// The direction counts: the connector from "Ship" to "In stock?" is not the one from "In stock?"
// to "Ship". The start shape must be in the scene, as its list is read without a check.
ConnectorItem *DiagramScript::connector(const QString &from, const QString &to) const
{
    for (ConnectorItem *c : shape(from)->connectors()) {
        if (c->from() == shape(from) && c->to() == shape(to))
            return c;
    }
    return nullptr;
}

// Gives the topmost label. With more than one in the scene the answer depends on stacking, which
// is why insertShapes() looks for its new label itself.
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
