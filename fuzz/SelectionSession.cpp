// SPDX-License-Identifier: MIT
#include "SelectionSession.h"

#include <gvdecor/decoration/GroupDecoration.h>
#include <gvdecor/selection/SelectionDecorator.h>
#include <gvdecor/tools/RotationTool.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QMouseEvent>
#include <QPainter>
#include <QScopeGuard>
#include <QTest>
#include <QUndoStack>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <utility>

namespace {

// A document item as editors make them.
class Shape : public QGraphicsObject
{
public:
    explicit Shape(const QSizeF &size, QGraphicsItem *parent = nullptr)
        : QGraphicsObject(parent)
        , m_size(size)
    {
    }
    // The size is set in the constructor and has no setter, so the bounding rectangle stays
    // constant and prepareGeometryChange() is not needed. A setter for m_size would have to call
    // it first.
    QRectF boundingRect() const override { return QRectF(QPointF(), m_size); }
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *) override
    {
        painter->drawRect(boundingRect());
    }

private:
    QSizeF m_size;
};

// Upper limit on operations per input, so a long input still ends. run() stops earlier when the
// input is used up.
constexpr int maxSteps = 60;

// One NaN or infinite field is enough to fail, so a broken position and a broken size are both
// caught.
bool isFinite(const QRectF &r)
{
    return std::isfinite(r.x()) && std::isfinite(r.y()) && std::isfinite(r.width())
        && std::isfinite(r.height());
}

// Compares point by point with a tolerance that grows with the coordinates, because mapping
// through a parent and back loses a few digits. At (300, 200) scale is 501, so each axis may
// differ by about 5e-4; at the origin the limit is 1e-6.
bool near(const QPolygonF &a, const QPolygonF &b)
{
    if (a.size() != b.size())
        return false;
    for (int i = 0; i < a.size(); ++i) {
        const QPointF d = a.at(i) - b.at(i);
        const qreal scale = 1 + std::abs(a.at(i).x()) + std::abs(a.at(i).y());
        if (std::abs(d.x()) > 1e-6 * scale || std::abs(d.y()) > 1e-6 * scale)
            return false;
    }
    return true;
}

// The corners are in scene coordinates, so they stay comparable when the item gets another parent,
// as wrapping in a decoration does. QPolygonF closes a rectangle by repeating its first corner,
// hence five points rather than four.
QPolygonF cornersOf(const QGraphicsItem *item)
{
    return item->sceneTransform().map(QPolygonF(item->boundingRect()));
}

} // namespace

// GVDECOR_FUZZ_TRACE=1 prints every operation as it starts, for a crash in Qt's code.
SelectionSession::SelectionSession(const uint8_t *data, size_t size)
    : HostSession(std::make_unique<FuzzInput>(data, size), 24,
                  qEnvironmentVariableIntValue("GVDECOR_FUZZ_TRACE") != 0)
    , m_in(static_cast<FuzzInput &>(choices()))
    , m_stack(std::make_unique<QUndoStack>())
{
    // The scene and view come first: makeDecorator() hands both to the decorator and does nothing
    // without a scene.
    makeScene();
    makeDecorator();
    // An operation that may change content sets m_stepClean to false before it starts. If it then
    // pushes, undoes or redoes a command, this sets it back to true, so true means the stack's
    // index moved during or after the last such operation. opUndoThenRedo() relies on it.
    QObject::connect(m_stack.get(), &QUndoStack::indexChanged, [this] { m_stepClean = true; });
}

SelectionSession::~SelectionSession()
{
    // The three are tracked by guarded pointers, so one that an operation already deleted reads as
    // null here and delete ignores it. The decorator goes while the view and scene it was given
    // still exist, and the scene then takes its own items along.
    delete m_decorator.data();
    delete m_view.data();
    delete m_scene.data();
    // Items the host took out of the scene are its own.
    for (QGraphicsItem *item : live()) {
        // The liveItems() test has to come first: deleting one item deletes its children, which
        // are still in the list being walked. Only parentless items are deleted directly; the
        // others go with their parent.
        if (liveItems().contains(item) && !item->scene() && !item->parentItem())
            delete item;
    }
    m_stack.reset();
    // Events posted during the teardown are handled here, before the session's members are
    // destroyed.
    QCoreApplication::processEvents();
}

// Builds the scene and a view of exactly the scene's size. Neither is given a parent, so the
// session deletes both itself, in the destructor or earlier in an operation.
void SelectionSession::makeScene()
{
    auto *scene = new QGraphicsScene(-400, -300, 800, 600);
    // The input chooses the index because Qt finds items differently with each: a plain list, or a
    // BSP tree that has to follow every geometry change.
    scene->setItemIndexMethod(m_in.chance(50) ? QGraphicsScene::NoIndex
                                              : QGraphicsScene::BspTreeIndex);
    m_scene = scene;
    auto *view = new QGraphicsView(scene);
    view->setDragMode(m_in.chance(50) ? QGraphicsView::RubberBandDrag : QGraphicsView::NoDrag);
    // Without scroll bars and frame the viewport keeps the full 800 by 600 and shows the whole
    // scene rectangle unscrolled: scene point (0, 0) lies at viewport point (400, 300).
    view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view->setFrameShape(QFrame::NoFrame);
    view->resize(800, 600);
    view->show();
    m_view = view;
}

// Also used by opReplaceDecorator(), when the view may be gone, so m_view can be null here.
// Without a scene m_decorator stays as it is, which after a deletion is null.
void SelectionSession::makeDecorator()
{
    if (!m_scene)
        return;
    m_decorator = new SelectionDecorator(m_scene, m_view, m_scene);
    // Successive decorators share one stack, so undo can reach commands from a decorator that no
    // longer exists.
    m_decorator->setUndoStack(m_stack.get());
}

void SelectionSession::fail(const QString &why)
{
    abortOnBrokenInvariant(why);
}

// Deleted pages stay in m_pages, so the addresses are filtered through liveItems() before one is
// picked. The result may be a page outside the scene, and is null when no page lives; callers must
// handle both.
QGraphicsItem *SelectionSession::anyPage()
{
    QList<QGraphicsItem *> pages;
    for (QGraphicsItem *page : std::as_const(m_pages)) {
        if (liveItems().contains(page))
            pages << page;
    }
    return pages.isEmpty() ? nullptr : pages.at(m_in.pick(pages.size()));
}

// Each round picks one operation, perhaps lets the event loop turn, then checks the invariants.
// Operations whose preconditions fail return early, but the round still counts and the checks
// still run.
void SelectionSession::run()
{
    for (int step = 0; step < maxSteps && !m_in.done(); ++step) {
        switch (m_in.pick(14)) {
        // Two of the fourteen picks add an item, so that the other operations have something to
        // work on.
        case 0:
        case 1:
            opAddItem();
            break;
        case 2:
            opSelect();
            break;
        case 3:
            opSelectionLoop();
            break;
        case 4:
            opClick();
            break;
        case 5:
            opDrag();
            break;
        case 6:
            opKey();
            break;
        case 7:
            opUndoRedo();
            break;
        case 8:
            opHostChange();
            break;
        case 9:
            opDelete();
            break;
        case 10:
            opArmSlot();
            break;
        case 11:
            opEnable();
            break;
        case 12:
            opReplaceDecorator();
            break;
        case 13:
            opUndoThenRedo();
            break;
        }
        // A rebuild that Qt's hide or removal of the members' page makes wait comes at the next
        // turn: the checks read the selection after it.
        const bool turn = m_in.chance(30);
        // The chance above is drawn whether or not a turn is owed, so m_turnOwed does not shift
        // how the rest of the input is read.
        if (turn || std::exchange(m_turnOwed, false)) {
            note(QStringLiteral("event-loop turn"));
            QCoreApplication::processEvents();
        }
        checkInvariants();
    }
}

// One pick in four makes a page, one asks for an item on a page, and the other two make top-level
// items. Without a living page the second kind becomes top-level too.
void SelectionSession::opAddItem()
{
    if (!m_scene)
        return;
    QGraphicsItem *parent = nullptr;
    const int kind = m_in.pick(4);
    if (kind == 0) {
        // A page gets no flags, so it can be neither selected nor dragged; it serves as a parent.
        // It is a plain item and not a QGraphicsObject.
        auto *page = new Tracked<QGraphicsRectItem>(QRectF(0, 0, 300, 200));
        page->setPos(m_in.ordinaryPoint(250));
        m_scene->addItem(page);
        m_created << page;
        m_pages << page;
        note(QStringLiteral("add page %1").arg(m_created.size() - 1));
        return;
    }
    if (kind == 1)
        parent = anyPage();
    // Widths run from 20 to 99 and heights from 20 to 79, so an item is never empty.
    const QSizeF size(20 + m_in.pick(80), 20 + m_in.pick(60));
    QGraphicsItem *item = nullptr;
    if (m_in.chance(70))
        item = new Tracked<Shape>(size, parent);
    else
        item = new Tracked<QGraphicsRectItem>(QRectF(QPointF(), size), parent);
    // Items without ItemIsMovable are made on purpose: they can be selected, but expectedMembers()
    // leaves them out of the decoration.
    QGraphicsItem::GraphicsItemFlags flags = QGraphicsItem::ItemIsSelectable;
    if (m_in.chance(85))
        flags |= QGraphicsItem::ItemIsMovable;
    item->setFlags(flags);
    item->setPos(m_in.ordinaryPoint(250));
    if (m_in.chance(25))
        item->setRotation(m_in.pick(8) * 15);
    if (m_in.chance(15))
        item->setZValue(m_in.pick(3));
    // An item with a parent is already in its parent's scene, or in none if the page was taken
    // out.
    if (!parent)
        m_scene->addItem(item);
    // The index in m_created is the item's name in the trace notes. Entries are appended, so a
    // number keeps its meaning after the item is deleted.
    m_created << item;
    note(QStringLiteral("add item %1%2")
             .arg(m_created.size() - 1)
             .arg(parent ? QStringLiteral(" on a page") : QString()));
}

// Says whether a slot may delete target while Qt may still be working on another object further up
// the call stack. The busy decoration protects itself and its ancestors. A busy item protects its
// descendants as well, since opDelete() may be inside its destructor, which is walking its
// children.
bool SelectionSession::mayDelete(const QGraphicsItem *target) const
{
    if (m_busyDecoration
        && (target == m_busyDecoration.data() || target->isAncestorOf(m_busyDecoration)))
        return false;
    // m_busy is a plain pointer, so it is compared with liveItems() before anything calls through
    // it. A dead one protects nothing.
    if (!m_busy || !liveItems().contains(m_busy))
        return true;
    return target != m_busy && !target->isAncestorOf(m_busy) && !m_busy->isAncestorOf(target);
}

// Two cases allow it. During a mouse event only a slot on decorationChanged may, and then the busy
// marks do not count. Otherwise no view event may be running and nothing may be busy. A key event
// sets m_inViewEvent but not m_inViewMouse, so it refuses either way. A deletion already under way
// refuses both.
bool SelectionSession::mayDeleteSceneOrView(bool decorationNews) const
{
    if (decorationNews && m_inViewMouse && !m_deletingSceneOrView)
        return true;
    return !m_inViewEvent && !m_deletingSceneOrView && !(m_busy && liveItems().contains(m_busy))
        && !m_busyDecoration;
}

// Guesses before a mouse event what Qt will be working on during it. items() lists the topmost
// first, so the first host item found is the likely receiver of the press.
void SelectionSession::markBusyAt(const QPointF &scenePos)
{
    m_busy = nullptr;
    m_busyDecoration = nullptr;
    if (!m_scene)
        return;
    const QList<QGraphicsItem *> under = m_scene->items(scenePos);
    for (QGraphicsItem *item : under) {
        if (liveItems().contains(item)) {
            m_busy = item;
            break;
        }
    }
    // The decoration may take the press instead, or its handles.
    if (m_decorator)
        m_busyDecoration = m_decorator->decoration();
}

void SelectionSession::opSelect()
{
    QGraphicsItem *item = anyItem();
    if (!item || !item->scene())
        return;
    const bool on = m_in.chance(70);
    note(QStringLiteral("setSelected(%1) on %2").arg(on).arg(m_created.indexOf(item)));
    // setSelected() emits selectionChanged() before it returns, and an armed slot may run then.
    // The mark keeps that slot from deleting the item under Qt's hands.
    m_busy = item;
    item->setSelected(on);
    m_busy = nullptr;
}

// Plays a host that changes the selection item by item, with or without a RebuildBatch around the
// loop. The batch lasts until the function returns, so it covers clearSelection() too.
void SelectionSession::opSelectionLoop()
{
    if (!m_scene)
        return;
    const bool batch = m_in.chance(50);
    // A snapshot: slots may delete items during the loop, so each entry is tested again before
    // use.
    const QList<QGraphicsItem *> items = live();
    note(
        QStringLiteral("select-all loop%1").arg(batch ? QStringLiteral(" in a batch") : QString()));
    std::unique_ptr<SelectionDecorator::RebuildBatch> guard;
    if (batch && m_decorator)
        guard = std::make_unique<SelectionDecorator::RebuildBatch>(m_decorator);
    if (m_in.chance(50) && m_scene)
        m_scene->clearSelection();
    for (QGraphicsItem *item : items) {
        // A slot on an earlier change may have deleted it, or the scene.
        if (!m_scene || !liveItems().contains(item) || !item->scene())
            continue;
        if (m_in.chance(60)) {
            m_busy = item;
            item->setSelected(true);
            m_busy = nullptr;
        }
    }
}

// The caller must make sure that m_view still exists. The result is rounded to whole pixels.
QPoint SelectionSession::viewPoint(const QPointF &scenePos) const
{
    return m_view->mapFromScene(scenePos);
}

// Picks one of nine evenly spaced positions on each axis, from edge to edge, so corners and edges
// are hit often. For an item 80 wide, pick 0 gives the left edge, 4 gives 40 and 8 the right edge.
// Without an item in a scene it is a free point instead.
QPointF SelectionSession::pointOn(QGraphicsItem *item)
{
    if (!item || !item->scene())
        return m_in.ordinaryPoint(380);
    const QRectF r = item->boundingRect();
    return item->mapToScene(
        QPointF(r.left() + r.width() * m_in.pick(9) / 8, r.top() + r.height() * m_in.pick(9) / 8));
}

// A click is not counted in m_edits: it is not expected to move anything. An item that it drops
// from the decoration must therefore still be where it was recorded, and checkInvariants()
// compares the corners.
void SelectionSession::opClick()
{
    if (!m_view || !m_scene)
        return;
    const QPointF at = pointOn(m_in.chance(80) ? anyItem() : nullptr);
    const Qt::KeyboardModifiers modifiers =
        m_in.chance(30) ? Qt::ControlModifier : Qt::KeyboardModifiers();
    const bool twice = m_in.chance(15);
    note(QStringLiteral("%1click at (%2, %3)%4")
             .arg(modifiers ? QStringLiteral("Ctrl-") : QString())
             .arg(at.x())
             .arg(at.y())
             .arg(twice ? QStringLiteral(", double") : QString()));
    const QPoint p = viewPoint(at);
    // A slot may delete the view during any of the events below. The guarded pointer then turns
    // null, and the remaining events are skipped.
    const QPointer<QWidget> viewport(m_view->viewport());
    // The flags and marks must be set before the press, because armed slots run inside it and
    // consult them through mayDelete() and mayDeleteSceneOrView().
    m_inViewEvent = true;
    m_inViewMouse = true;
    markBusyAt(at);
    QTest::mousePress(viewport, Qt::LeftButton, modifiers, p);
    if (viewport)
        QTest::mouseRelease(viewport, Qt::LeftButton, modifiers, p);
    if (twice && viewport)
        QTest::mouseDClick(viewport, Qt::LeftButton, modifiers, p);
    if (twice && viewport)
        QTest::mouseRelease(viewport, Qt::LeftButton, modifiers, p);
    m_inViewEvent = false;
    m_inViewMouse = false;
    m_busy = nullptr;
    m_busyDecoration = nullptr;
}

// Presses at one point, moves in one to four equal steps and releases. With a pause, the decorator
// is disabled after the first move, while the button is still down.
void SelectionSession::opDrag()
{
    if (!m_view || !m_scene)
        return;
    const QPointF from = pointOn(m_in.chance(80) ? anyItem() : nullptr);
    const QPointF to = from + m_in.ordinaryPoint(120);
    const int steps = 1 + m_in.pick(4);
    const bool pause = m_in.chance(10);
    note(QStringLiteral("drag (%1, %2) to (%3, %4)%5")
             .arg(from.x())
             .arg(from.y())
             .arg(to.x())
             .arg(to.y())
             .arg(pause ? QStringLiteral(", decorator paused meanwhile") : QString()));
    // A drag may move items, so corners recorded earlier no longer say where an item belongs. The
    // new count makes checkInvariants() skip that comparison for them.
    ++m_edits;
    m_stepClean = false;
    QPointer<QWidget> viewport(m_view->viewport());
    m_inViewEvent = true;
    m_inViewMouse = true;
    markBusyAt(from);
    QTest::mousePress(viewport, Qt::LeftButton, Qt::NoModifier, viewPoint(from));
    for (int i = 1; i <= steps && viewport && m_view; ++i) {
        // From (0, 0) to (80, 40) in four steps, the first move goes to (20, 10) and the last to
        // the end point.
        const QPoint p = viewPoint(from + (to - from) * (qreal(i) / steps));
        // No button caused the move, but the left one has to be listed as held: Qt's items move on
        // a mouse move only while it is.
        QMouseEvent move(QEvent::MouseMove, p, viewport->mapToGlobal(p), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &move);
        if (pause && i == 1 && m_decorator)
            m_decorator->setEnabled(false);
    }
    if (viewport && m_view)
        QTest::mouseRelease(viewport, Qt::LeftButton, Qt::NoModifier, viewPoint(to));
    m_inViewEvent = false;
    m_inViewMouse = false;
    m_busy = nullptr;
    m_busyDecoration = nullptr;
    // This enables the decorator even if it was already disabled before the drag.
    if (pause && m_decorator)
        m_decorator->setEnabled(true);
}

void SelectionSession::opKey()
{
    if (!m_view)
        return;
    static const Qt::Key keys[] = {Qt::Key_Left, Qt::Key_Right,  Qt::Key_Up,
                                   Qt::Key_Down, Qt::Key_Delete, Qt::Key_Escape};
    const Qt::Key key = keys[m_in.pick(6)];
    note(QStringLiteral("key %1").arg(int(key)));
    ++m_edits;
    m_stepClean = false;
    // Delete is carried out by the session itself and is not sent to the view. Without a scene or
    // decorator the key goes to the view like the others.
    if (key == Qt::Key_Delete && m_scene && m_decorator) {
        // The host's Delete action: the selected items without a selected ancestor.
        const SelectionDecorator::RebuildBatch batch(m_decorator);
        QList<QGraphicsItem *> doomed;
        for (QGraphicsItem *item : m_scene->selectedItems()) {
            bool ancestorSelected = false;
            // The walk goes all the way up and counts host items only, so a decoration between an
            // item and its selected ancestor does not hide that ancestor.
            for (QGraphicsItem *a = item->parentItem(); a; a = a->parentItem())
                ancestorSelected = ancestorSelected || (liveItems().contains(a) && a->isSelected());
            if (!ancestorSelected && liveItems().contains(item))
                doomed << item;
        }
        // A slot on one deletion may delete the next.
        for (QGraphicsItem *item : std::as_const(doomed)) {
            if (liveItems().contains(item))
                delete item;
        }
        return;
    }
    m_inViewEvent = true;
    if (m_decorator)
        m_busyDecoration = m_decorator->decoration();
    QTest::keyClick(m_view->viewport(), key);
    m_inViewEvent = false;
    m_busyDecoration = nullptr;
}

void SelectionSession::opUndoRedo()
{
    const bool undo = m_in.chance(60);
    note(undo ? QStringLiteral("undo") : QStringLiteral("redo"));
    ++m_edits;
    m_stepClean = false;
    // With nothing to undo or redo the stack emits no indexChanged(), so m_stepClean stays false
    // until a later operation moves the index.
    if (undo)
        m_stack->undo();
    else
        m_stack->redo();
}

// Checks that redo restores exactly what undo took away. It needs the last content change to have
// gone through the stack: after a host moved a page, for instance, m_stepClean is false and the
// check is skipped.
void SelectionSession::opUndoThenRedo()
{
    // Armed slots die with the decorator.
    if (!m_decorator)
        m_armed = 0;
    // Only where no host slot may change things in between.
    if (m_armed > 0 || !m_stepClean || !m_stack->canUndo() || !m_scene)
        return;
    note(QStringLiteral("undo, then redo"));
    // before runs parallel to items, entry by entry, so the list must not change between the two
    // loops. Items that died meanwhile are skipped below.
    const QList<QGraphicsItem *> items = live();
    QList<QPolygonF> before;
    for (QGraphicsItem *item : items)
        before << cornersOf(item);
    m_stack->undo();
    m_stack->redo();
    for (int i = 0; i < items.size(); ++i) {
        if (liveItems().contains(items.at(i)) && !near(cornersOf(items.at(i)), before.at(i)))
            fail(
                QStringLiteral("undo then redo moved item %1").arg(m_created.indexOf(items.at(i))));
    }
}

void SelectionSession::opHostChange()
{
    QGraphicsItem *page = anyPage();
    if (!page || !m_scene)
        return;
    // Counted before the choice, so even a pick that ends up changing nothing makes older recorded
    // corners incomparable. That skips a comparison but cannot raise a false alarm.
    ++m_edits;
    m_stepClean = false;
    m_busy = page;
    const auto done = qScopeGuard([this] { m_busy = nullptr; });
    m_turnOwed = true;
    switch (m_in.pick(5)) {
    case 0:
        note(QStringLiteral("removeItem(page %1)").arg(m_created.indexOf(page)));
        if (page->scene())
            page->scene()->removeItem(page);
        break;
    case 1:
        note(QStringLiteral("page %1 visible: toggled").arg(m_created.indexOf(page)));
        page->setVisible(!page->isVisible());
        break;
    case 2: {
        QGraphicsItem *other = anyPage();
        // Qt does not allow a page under its own descendant, hence the ancestor test. Two pages
        // that are both outside a scene also pass the scene test.
        if (other && other != page && !page->isAncestorOf(other)
            && other->scene() == page->scene()) {
            note(QStringLiteral("page %1 under page %2")
                     .arg(m_created.indexOf(page))
                     .arg(m_created.indexOf(other)));
            page->setParentItem(other);
        }
        break;
    }
    case 3:
        note(QStringLiteral("page %1 moves").arg(m_created.indexOf(page)));
        page->setPos(page->pos() + m_in.ordinaryPoint(50));
        break;
    case 4:
        if (!page->scene()) {
            note(QStringLiteral("page %1 back in the scene").arg(m_created.indexOf(page)));
            m_scene->addItem(page);
        }
        break;
    }
}

void SelectionSession::opDelete()
{
    switch (m_in.pick(4)) {
    case 0: {
        QGraphicsItem *item = anyItem();
        if (item) {
            // Qt deselects its children inside its destructor: the walk is its own.
            m_busy = item;
            note(QStringLiteral("delete item %1").arg(m_created.indexOf(item)));
            delete item;
            m_busy = nullptr;
        }
        break;
    }
    case 1:
        // Deletes the decoration without telling the decorator, which has to cope by the time of
        // the next checks.
        if (m_decorator && m_decorator->decoration()) {
            note(QStringLiteral("delete the decoration"));
            delete m_decorator->decoration();
        }
        break;
    case 2:
        note(QStringLiteral("delete the view"));
        deleteSceneOrView(m_view.data());
        break;
    case 3:
        // Kept rarer than the other deletions: without a scene, adding, clicking, dragging and
        // arming slots all return at once, and no operation makes a new one.
        if (m_in.chance(30)) {
            note(QStringLiteral("delete the scene"));
            deleteSceneOrView(m_scene.data());
        }
        break;
    }
}

void SelectionSession::deleteSceneOrView(QObject *doomed)
{
    // The scene's own selectionChanged() comes from inside its destructor.
    m_deletingSceneOrView = true;
    delete doomed;
    m_deletingSceneOrView = false;
}

// The body of an armed slot, run from inside one of the signals that opArmSlot() connects. Objects
// may have gone since arming, so each case tests its pointers anew. decorationNews matters only
// for deleting the view or scene.
void SelectionSession::strike(int what, bool decorationNews)
{
    --m_armed;
    switch (what) {
    case 0:
        // During a click, drag or key the decoration is marked busy, and the decorator must then
        // survive as well.
        if (m_decorator && !m_busyDecoration) {
            note(QStringLiteral("  slot: delete the decorator"));
            delete m_decorator.data();
        }
        break;
    case 1:
        if (m_decorator && m_decorator->decoration() && mayDelete(m_decorator->decoration())) {
            note(QStringLiteral("  slot: delete the decoration"));
            delete m_decorator->decoration();
        }
        break;
    case 2:
    case 3: {
        // A member, or the page it sits on.
        const QList<QGraphicsItem *> members =
            m_decorator ? m_decorator->decoratedItems() : QList<QGraphicsItem *>();
        if (members.isEmpty())
            break;
        QGraphicsItem *member = members.at(m_in.pick(members.size()));
        QGraphicsItem *target = member;
        if (what == 3) {
            target = nullptr;
            // Stops at the nearest host item above the member. For a page holding a decoration
            // that holds the member, the decoration is not in liveItems(), so the page is chosen.
            // A member without a page leaves target null.
            for (QGraphicsItem *a = member->parentItem(); a && !target; a = a->parentItem()) {
                if (liveItems().contains(a))
                    target = a;
            }
        }
        if (target && liveItems().contains(target) && mayDelete(target)) {
            note(QStringLiteral("  slot: delete item %1").arg(m_created.indexOf(target)));
            delete target;
        }
        break;
    }
    case 4:
        note(QStringLiteral("  slot: rebuild"));
        if (m_decorator)
            m_decorator->rebuild();
        break;
    case 5:
        note(QStringLiteral("  slot: enabled toggled"));
        if (m_decorator)
            m_decorator->setEnabled(!m_decorator->isEnabled());
        break;
    case 6:
        note(QStringLiteral("  slot: clearSelection"));
        if (m_scene)
            m_scene->clearSelection();
        break;
    case 8:
        if (mayDeleteSceneOrView(decorationNews)) {
            note(QStringLiteral("  slot: delete the view"));
            deleteSceneOrView(m_view.data());
        }
        break;
    case 9:
        if (mayDeleteSceneOrView(decorationNews) && m_scene) {
            note(QStringLiteral("  slot: delete the scene"));
            deleteSceneOrView(m_scene.data());
        }
        break;
    case 7:
        note(QStringLiteral("  slot: new tool factory"));
        if (m_decorator)
            m_decorator->setToolFactory([](const QList<QGraphicsItem *> &, QObject *owner) {
                // The lambda captures nothing, so it does not depend on the session's lifetime.
                return QList<AbstractTool *>{new RotationTool(owner)};
            });
        break;
    }
}

// Connects a one-time action to one of four signals. The decorator is the context object even for
// the scene's signal, so deleting it drops the connection, and m_armed must be reset wherever that
// matters.
void SelectionSession::opArmSlot()
{
    if (!m_decorator || !m_scene)
        return;
    const int signal = m_in.pick(4);
    const int what = m_in.pick(10);
    note(QStringLiteral("arm slot %1 on signal %2").arg(what).arg(signal));
    ++m_armed;
    // Shared with the lambda, so the flag lives as long as the connection, which stays in place
    // after the action has run.
    auto fired = std::make_shared<bool>(false);
    const auto slot = [this, fired, what, signal] {
        // The flag is set before strike() because the action may emit the same signal again:
        // clearSelection() armed on selectionChanged would otherwise re-enter, and m_armed would
        // be lowered twice.
        if (*fired)
            return;
        *fired = true;
        strike(what, signal == 1);
    };
    switch (signal) {
    case 0:
        QObject::connect(m_scene, &QGraphicsScene::selectionChanged, m_decorator, slot);
        break;
    case 1:
        QObject::connect(m_decorator, &SelectionDecorator::decorationChanged, m_decorator, slot);
        break;
    case 2:
        QObject::connect(m_decorator, &SelectionDecorator::geometryChanged, m_decorator, slot);
        break;
    case 3:
        QObject::connect(m_decorator, &SelectionDecorator::contentEdited, m_decorator, slot);
        break;
    }
}

void SelectionSession::opEnable()
{
    if (!m_decorator)
        return;
    note(QStringLiteral("enabled toggled"));
    m_decorator->setEnabled(!m_decorator->isEnabled());
}

void SelectionSession::opReplaceDecorator()
{
    note(QStringLiteral("replace the decorator"));
    delete m_decorator.data();
    // The armed slots went with the old decorator. A leftover count would keep opUndoThenRedo()
    // from running.
    m_armed = 0;
    makeDecorator();
}

// Works out the members from the scene alone, as a second opinion on decoratedItems(). It does not
// apply the common-parent rule; checkInvariants() deals with that. m_scene must not be null.
QList<QGraphicsItem *> SelectionSession::expectedMembers() const
{
    // The documented rules: selected, selectable host items without a selected ancestor, all
    // under one parent (the parent of the first in stacking order decides otherwise).
    QList<QGraphicsItem *> result;
    for (QGraphicsItem *item : m_scene->selectedItems()) {
        if (!liveItems().contains(item) || !(item->flags() & QGraphicsItem::ItemIsSelectable))
            continue;
        // Only items that may move are wrapped; a wrapped one's own flag is the one it had.
        const auto record = m_unwrapped.constFind(item);
        QGraphicsObject *parent =
            item->parentItem() ? item->parentItem()->toGraphicsObject() : nullptr;
        const bool wrapped = qobject_cast<GroupDecoration *>(parent);
        // While an item is wrapped its present flags may be the decoration's doing, so the ones
        // recorded before are used. Without a record the present flags have to do.
        const int flags =
            wrapped && record != m_unwrapped.constEnd() ? record->flags : int(item->flags());
        if (!(flags & QGraphicsItem::ItemIsMovable))
            continue;
        bool ancestorSelected = false;
        for (QGraphicsItem *a = item->parentItem(); a; a = a->parentItem())
            ancestorSelected = ancestorSelected || (liveItems().contains(a) && a->isSelected());
        if (!ancestorSelected)
            result << item;
    }
    return result;
}

// Checks in turn that geometry is finite, that a paused decorator holds nothing, that the wrapped
// items match the selection, and that released items got their state back. Reads on the decorator
// can run armed slots, so pointers and the enabled state are tested again after them.
void SelectionSession::checkInvariants()
{
    static const qint64 maxMs = [] {
        // An unset, non-numeric, zero or negative value gives the default of 2000 ms. It is read
        // once per process.
        const qint64 v = qEnvironmentVariableIntValue("GVDECOR_FUZZ_OP_MS");
        return v > 0 ? v : 2000;
    }();
    QElapsedTimer timer;
    timer.start();
    for (QGraphicsItem *item : live()) {
        if (item->scene() && !isFinite(item->sceneBoundingRect()))
            fail(QStringLiteral("item %1 is not finite").arg(m_created.indexOf(item)));
    }
    if (m_decorator && m_scene && !m_decorator->isEnabled()) {
        // The read gives the release its turn; its news may reach a slot that enables the
        // decorator again, which then decorates the selection.
        const bool decorated = m_decorator->decoration() != nullptr;
        if (m_decorator && !m_decorator->isEnabled() && decorated)
            fail(QStringLiteral("a paused decorator keeps a decoration"));
    }
    if (!m_decorator || !m_scene || !m_decorator->isEnabled()) {
        // Cleared first because recordUnwrapped() skips items listed in m_wasWrapped. With nothing
        // wrapped, items outside a decoration get fresh records.
        m_wasWrapped.clear();
        recordUnwrapped();
        return;
    }
    // A read answers for the present selection, and for a pause that its rebuild's slots asked.
    const QList<QGraphicsItem *> wrapped = m_decorator->decoratedItems();
    // The read above may rebuild, and a slot on that may have deleted either one.
    if (!m_decorator || !m_scene)
        return;
    if (!m_decorator->isEnabled()) {
        if (!wrapped.isEmpty())
            fail(QStringLiteral("a read that paused the decorator lists decorated items"));
        m_wasWrapped.clear();
        recordUnwrapped();
        return;
    }
    const QSet<QGraphicsItem *> members(wrapped.cbegin(), wrapped.cend());
    for (QGraphicsItem *item : wrapped) {
        if (!item->isSelected())
            fail(QStringLiteral("unselected item %1 stays wrapped").arg(m_created.indexOf(item)));
    }
    const QList<QGraphicsItem *> expected = expectedMembers();
    // Under a decoration the parent is the decoration's.
    bool sameParent = true;
    if (!expected.isEmpty()) {
        // Looks through the decoration: a wrapped item on a page and an unwrapped one beside it
        // both yield the page.
        const auto parentOf = [this](const QGraphicsItem *item) {
            QGraphicsItem *parent = item->parentItem();
            GroupDecoration *decoration = m_decorator->decoration();
            return parent && parent == decoration ? parent->parentItem() : parent;
        };
        for (QGraphicsItem *item : expected)
            sameParent = sameParent && parentOf(item) == parentOf(expected.first());
    }
    // With different parents the outcome depends on stacking order, so the sets are not compared.
    // With nothing expected sameParent stays true, and the size test then demands that nothing is
    // wrapped.
    if (sameParent) {
        for (QGraphicsItem *item : expected) {
            if (!members.contains(item))
                fail(
                    QStringLiteral("selected item %1 is not wrapped").arg(m_created.indexOf(item)));
        }
        // All expected items are known to be members by now, so equal sizes mean equal sets; a
        // difference means an extra member.
        if (members.size() != expected.size())
            fail(
                QStringLiteral("%1 wrapped, %2 selected").arg(members.size()).arg(expected.size()));
    }
    // Items that left the decoration take back what they had.
    for (QGraphicsItem *item : live()) {
        QGraphicsObject *parent =
            item->parentItem() ? item->parentItem()->toGraphicsObject() : nullptr;
        // One the decorator lists no more but still holds leaves at the rebuild.
        if (members.contains(item) || !m_wasWrapped.contains(item)
            || qobject_cast<GroupDecoration *>(parent))
            continue;
        const auto record = m_unwrapped.constFind(item);
        if (record == m_unwrapped.constEnd())
            continue;
        if (int(item->flags()) != record->flags
            || int(item->acceptedMouseButtons()) != record->buttons)
            fail(QStringLiteral("item %1 left with flags %2 and buttons %3, not %4 and %5")
                     .arg(m_created.indexOf(item))
                     .arg(int(item->flags()))
                     .arg(int(item->acceptedMouseButtons()))
                     .arg(record->flags)
                     .arg(record->buttons));
        // Corners count only if no content operation came in between. Recorded at edit 4, wrapped
        // and released by clicks, an item is compared; after a drag has raised the count to 5 it
        // is not, though its flags and buttons still are.
        if (record->edits == m_edits && !near(cornersOf(item), record->corners))
            fail(QStringLiteral("item %1 left somewhere else").arg(m_created.indexOf(item)));
    }
    // Updated after the comparison, which needs the previous set, and before recordUnwrapped(),
    // which must not overwrite the records of items wrapped now.
    m_wasWrapped = QSet<const QGraphicsItem *>(wrapped.cbegin(), wrapped.cend());
    recordUnwrapped();
    // The time covers the rebuilds that the reads set off as well as the checks.
    if (timer.elapsed() > maxMs)
        fail(QStringLiteral("the checks took %1 ms").arg(timer.elapsed()));
}

// Stores the state an item should return to when a decoration lets it go. Items that are wrapped,
// or still held by a decoration, keep their older record, since their present flags and buttons
// may not be their own. m_edits is stored along to tell later whether the corners are still
// comparable.
void SelectionSession::recordUnwrapped()
{
    for (QGraphicsItem *item : live()) {
        QGraphicsObject *parent =
            item->parentItem() ? item->parentItem()->toGraphicsObject() : nullptr;
        if (m_wasWrapped.contains(item) || qobject_cast<GroupDecoration *>(parent))
            continue;
        m_unwrapped.insert(
            item,
            {cornersOf(item), int(item->flags()), int(item->acceptedMouseButtons()), m_edits});
    }
}
