// SPDX-License-Identifier: MIT
#include "EditController.h"

#include "AddItemsCommand.h"
#include "CanvasView.h"
#include "EditableDocument.h"
#include "EditableTextItem.h"
#include "TextEditCommand.h"
#include "ZOrderCommand.h"

#include <gvdecor/selection/SelectionDecorator.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QGraphicsItem>
#include <QGraphicsScene>
#include <QMenu>
#include <QMetaEnum>
#include <QMimeData>
#include <QUndoStack>

#include <algorithm>
#include <utility>

namespace {

// Each key once: a key that two entries of one action share leaves Qt an ambiguous shortcut,
// and the action then never fires.
QList<QKeySequence> withStandard(QList<QKeySequence> keys, QKeySequence::StandardKey standard)
{
    // The caller's keys stay in front and the platform's follow, so the tool tip, which shows the
    // first key, names the one given in the code.
    for (const QKeySequence &key : QKeySequence::keyBindings(standard)) {
        if (!keys.contains(key))
            keys.append(key);
    }
    return keys;
}

bool sameRect(const QRectF &a, const QRectF &b)
{
    const QPointF d1 = a.topLeft() - b.topLeft();
    const QPointF d2 = a.bottomRight() - b.bottomRight();
    return qAbs(d1.x()) < 0.01 && qAbs(d1.y()) < 0.01 && qAbs(d2.x()) < 0.01 && qAbs(d2.y()) < 0.01;
}

// The union starts from a null rectangle, which QRectF's union ignores, so the origin is not drawn
// into the result. An empty list gives that null rectangle back.
QRectF boundsOf(const QList<QGraphicsItem *> &items)
{
    QRectF bounds;
    for (const QGraphicsItem *item : items)
        bounds |= item->sceneBoundingRect();
    return bounds;
}

} // namespace

// The view must already have its scene, since the scene is read from it once here. The window
// becomes the parent of the controller, and the controller that of the actions.
EditController::EditController(EditableDocument *document, CanvasView *view,
                               SelectionDecorator *decorator, QUndoStack *undoStack,
                               const QString &mimeType, QWidget *window)
    : QObject(window)
    , m_document(document)
    , m_view(view)
    , m_scene(view->scene())
    , m_decorator(decorator)
    , m_undoStack(undoStack)
    , m_mimeType(mimeType)
{
    // Comes before the connections and the first updateActions(), which looks up the actions in
    // m_actions and uses them without a null check.
    buildActions(window);
    // Reads only the scene and the clipboard: they still signal while the window's children die.
    connect(m_scene, &QGraphicsScene::selectionChanged, this, &EditController::updateActions);
    // The clipboard is shared with other programs, so a copy made elsewhere also switches the
    // paste actions on or off.
    connect(QApplication::clipboard(), &QClipboard::dataChanged, this,
            &EditController::updateActions);
    connect(view, &CanvasView::contextMenuRequested, this, &EditController::showContextMenu);
    // The view may outlive this controller in a window's teardown.
    view->setContentRect([self = QPointer<EditController>(this)] {
        return self ? boundsOf(self->documentItems()) : QRectF();
    });
    // The signals report changes only, so the state at the start has to be set once by hand.
    updateActions();
}

// One step right and down, shared by insert() and addDecoded(), which repeat it until the new
// items no longer cover old ones exactly.
QPointF EditController::pasteOffset()
{
    return QPointF(10, 10);
}

// Creates the action and files it under its command. For the text "Cu&t" and the key Ctrl+X the
// tool tip reads "Cut (Ctrl+X)", as the mnemonic's ampersand is removed first.
QAction *EditController::addAction(Command command, const QString &text,
                                   const QList<QKeySequence> &shortcuts)
{
    auto *action = new QAction(text, this);
    // The object name is the enumerator's own name, such as "PasteInPlace", so it does not change
    // with the translation of the text. The lookup needs Q_ENUM on Command.
    action->setObjectName(QString::fromLatin1(QMetaEnum::fromType<Command>().valueToKey(command)));
    action->setShortcuts(shortcuts);
    // A platform may have no binding for a standard key, and first() must not be called on an
    // empty list.
    if (!shortcuts.isEmpty())
        action->setToolTip(
            QStringLiteral("%1 (%2)").arg(QString(text).remove(QLatin1Char('&')),
                                          shortcuts.first().toString(QKeySequence::NativeText)));
    m_actions.insert(command, action);
    return action;
}

// Creates an action for every Command, connects it, and at the end settles which action owns a key
// that several ask for. That last loop relies on each enumerator having its action by then.
void EditController::buildActions(QWidget *window)
{
    // Plain texts, not the stack's own actions: those rename themselves after each command
    // and would push the buttons beside them about. The tool tip names the step.
    QAction *undo = addAction(Undo, tr("Undo"), QKeySequence::keyBindings(QKeySequence::Undo));
    connect(undo, &QAction::triggered, m_undoStack, &QUndoStack::undo);
    connect(m_undoStack, &QUndoStack::canUndoChanged, undo, &QAction::setEnabled);
    connect(m_undoStack, &QUndoStack::undoTextChanged, undo, [undo](const QString &text) {
        undo->setToolTip(text.isEmpty() ? tr("Undo") : tr("Undo %1").arg(text));
    });
    // The stack signals changes only, so a stack that already holds steps needs its state read
    // here.
    undo->setEnabled(m_undoStack->canUndo());
    QAction *redo = addAction(Redo, tr("Redo"),
                              withStandard({QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z),
                                            QKeySequence(Qt::CTRL | Qt::Key_Y)},
                                           QKeySequence::Redo));
    connect(redo, &QAction::triggered, m_undoStack, &QUndoStack::redo);
    connect(m_undoStack, &QUndoStack::canRedoChanged, redo, &QAction::setEnabled);
    connect(m_undoStack, &QUndoStack::redoTextChanged, redo, [redo](const QString &text) {
        redo->setToolTip(text.isEmpty() ? tr("Redo") : tr("Redo %1").arg(text));
    });
    redo->setEnabled(m_undoStack->canRedo());

    connect(addAction(Cut, tr("Cu&t"), QKeySequence::keyBindings(QKeySequence::Cut)),
            &QAction::triggered, this, &EditController::cut);
    connect(addAction(Copy, tr("&Copy"), QKeySequence::keyBindings(QKeySequence::Copy)),
            &QAction::triggered, this, &EditController::copy);
    // The lambdas fix the value of inPlace. Connected directly, paste() would take the checked
    // flag of triggered() as that argument.
    connect(addAction(Paste, tr("&Paste"), QKeySequence::keyBindings(QKeySequence::Paste)),
            &QAction::triggered, this, [this] { paste(false); });
    connect(addAction(PasteInPlace, tr("Paste in Place"),
                      {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_V),
                       QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_V)}),
            &QAction::triggered, this, [this] { paste(true); });
    connect(addAction(Duplicate, tr("D&uplicate"), {QKeySequence(Qt::CTRL | Qt::Key_D)}),
            &QAction::triggered, this, &EditController::duplicate);
    // Not the platform's Delete keys: some add Ctrl+D, which is Duplicate here.
    connect(addAction(Delete, tr("&Delete"),
                      {QKeySequence(Qt::Key_Delete), QKeySequence(Qt::Key_Backspace)}),
            &QAction::triggered, this, &EditController::deleteSelection);
    connect(
        addAction(SelectAll, tr("Select &All"), QKeySequence::keyBindings(QKeySequence::SelectAll)),
        &QAction::triggered, this, &EditController::selectAll);
    connect(addAction(Deselect, tr("Deselect"), {QKeySequence(Qt::Key_Escape)}),
            &QAction::triggered, this, [this] { m_scene->clearSelection(); });

    connect(addAction(BringToFront, tr("Bring to &Front"),
                      {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_BracketRight),
                       QKeySequence(Qt::Key_Home)}),
            &QAction::triggered, this, [this] { restack(BringToFront); });
    connect(
        addAction(Raise, tr("&Raise"),
                  {QKeySequence(Qt::CTRL | Qt::Key_BracketRight), QKeySequence(Qt::Key_PageUp)}),
        &QAction::triggered, this, [this] { restack(Raise); });
    connect(
        addAction(Lower, tr("&Lower"),
                  {QKeySequence(Qt::CTRL | Qt::Key_BracketLeft), QKeySequence(Qt::Key_PageDown)}),
        &QAction::triggered, this, [this] { restack(Lower); });
    connect(addAction(SendToBack, tr("Send to &Back"),
                      {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_BracketLeft),
                       QKeySequence(Qt::Key_End)}),
            &QAction::triggered, this, [this] { restack(SendToBack); });

    // On many keyboard layouts plus is the shifted equals key, so Ctrl+= lets the user zoom in
    // without Shift.
    connect(addAction(ZoomIn, tr("Zoom &In"),
                      withStandard({QKeySequence(Qt::CTRL | Qt::Key_Equal)}, QKeySequence::ZoomIn)),
            &QAction::triggered, m_view, &CanvasView::zoomIn);
    connect(addAction(ZoomOut, tr("Zoom &Out"), QKeySequence::keyBindings(QKeySequence::ZoomOut)),
            &QAction::triggered, m_view, &CanvasView::zoomOut);
    connect(addAction(ActualSize, tr("&100 %"), {QKeySequence(Qt::CTRL | Qt::Key_0)}),
            &QAction::triggered, m_view, &CanvasView::resetZoom);
    connect(addAction(FitContent, tr("&Fit"), {QKeySequence(Qt::SHIFT | Qt::Key_1)}),
            &QAction::triggered, m_view, &CanvasView::fitContent);

    // A key that two actions share is ambiguous to Qt, which then fires neither: a platform's
    // extra binding gives way to the command that names the key itself, the earlier one.
    QList<QKeySequence> taken;
    // The order of the enum is the order of precedence: a key goes to the first command that lists
    // it. A command added after FitContent would be left out of both this check and the window
    // unless the bound moves with it.
    for (int c = Undo; c <= FitContent; ++c) {
        QAction *action = m_actions.value(Command(c));
        QList<QKeySequence> own;
        for (const QKeySequence &key : action->shortcuts()) {
            if (!taken.contains(key))
                own.append(key);
        }
        taken += own;
        action->setShortcuts(own);
        // A shortcut works only once some widget holds its action.
        window->addAction(action);
    }
}

// Runs once at the start and then on each change of the selection or the clipboard. Undo and Redo
// are absent because they follow the undo stack's own signals.
void EditController::updateActions()
{
    // The pointer turns null when the scene is destroyed, and the clipboard can still signal after
    // that.
    if (!m_scene)
        return;
    const bool selection = !m_scene->selectedItems().isEmpty();
    for (Command command :
         {Cut, Copy, Duplicate, Delete, Deselect, BringToFront, Raise, Lower, SendToBack})
        m_actions.value(command)->setEnabled(selection);
    // Only the presence of the format is tested here, not whether the data can be read. Data that
    // decodes to no items makes addDecoded() return without an undo step.
    const QMimeData *data = QApplication::clipboard()->mimeData();
    const bool pastable = data && data->hasFormat(m_mimeType);
    m_actions.value(Paste)->setEnabled(pastable);
    m_actions.value(PasteInPlace)->setEnabled(pastable);
}

// Callers rely on the order: last() must have the highest z value, because insert() and
// addDecoded() stack new items on top of it, and restack() takes its base from first().
QList<QGraphicsItem *> EditController::documentItems() const
{
    QList<QGraphicsItem *> items;
    if (!m_scene)
        return items;
    for (QGraphicsItem *item : m_scene->items(Qt::AscendingOrder)) {
        if (item->flags() & QGraphicsItem::ItemIsSelectable)
            items.append(item);
    }
    // The scene's order nests children with their parents, so plain z values need not rise along
    // it. The stable sort makes them rise and leaves items of equal z in the order they show.
    std::stable_sort(items.begin(), items.end(),
                     [](QGraphicsItem *a, QGraphicsItem *b) { return a->zValue() < b->zValue(); });
    return items;
}

// Filters documentItems() instead of asking the scene, whose own selection list has no particular
// order, while encodeItems() expects the lowest item first.
QList<QGraphicsItem *> EditController::selectedItems() const
{
    QList<QGraphicsItem *> selected;
    for (QGraphicsItem *item : documentItems()) {
        if (item->isSelected())
            selected.append(item);
    }
    return selected;
}

// Goes through the hits from the top down and climbs from each to its nearest selectable ancestor,
// so a click on a plain child finds the item it belongs to. Returns null when no hit has one.
QGraphicsItem *EditController::documentItemAt(const QPointF &scenePos) const
{
    // The scene needs the view's transform to hit items that ignore transformations, since their
    // size in the scene depends on the zoom.
    const QTransform device = m_view ? m_view->viewportTransform() : QTransform();
    for (QGraphicsItem *item :
         m_scene->items(scenePos, Qt::IntersectsItemShape, Qt::DescendingOrder, device)) {
        for (QGraphicsItem *up = item; up; up = up->parentItem()) {
            if (up->flags() & QGraphicsItem::ItemIsSelectable)
                return up;
        }
    }
    return nullptr;
}

// Call it once per item: a second call would connect editFinished() again, and each text edit
// would then push two undo steps.
void EditController::prepare(QGraphicsItem *item)
{
    item->setFlag(QGraphicsItem::ItemIsSelectable);
    item->setFlag(QGraphicsItem::ItemIsMovable);
    if (auto *text = dynamic_cast<EditableTextItem *>(item)) {
        connect(text, &EditableTextItem::editFinished, this,
                [this, text](const QString &before, const QString &after) {
                    if (m_undoStack)
                        m_undoStack->push(new TextEditCommand(text, before, after));
                });
    }
    m_document->prepareItem(item);
}

// Items with z values 0, 0 and 5 get 0, 1 and 2. The values are written directly, without an undo
// step.
void EditController::numberStacking()
{
    const QList<QGraphicsItem *> items = documentItems();
    for (int i = 0; i < items.size(); ++i)
        items.at(i)->setZValue(i);
}

// The item must not be in the scene yet, or it would be found among the existing items and count
// as covering itself.
void EditController::insert(const QString &text, QGraphicsItem *item)
{
    prepare(item);
    const QPointF centre = m_view->mapToScene(m_view->viewport()->rect().center());
    // Centres the bounding rectangle, wherever the item's origin lies in it. An item at (0, 0)
    // with bounds of 100 by 40 from there, and a window centre of (200, 100), ends up at (150,
    // 80).
    item->setPos(item->pos() + centre - item->sceneBoundingRect().center());
    // A second insert at the same spot would hide the first.
    const QList<QGraphicsItem *> existing = documentItems();
    // Each step is checked against all items again, since it may land on an earlier insert: with
    // equal items at the centre and 10 further on, the new one stops at 20. The limit ends the
    // search after 100 moves, covered or not.
    for (int tries = 0; tries < 100; ++tries) {
        const bool covered =
            std::any_of(existing.begin(), existing.end(), [item](QGraphicsItem *other) {
                return sameRect(other->sceneBoundingRect(), item->sceneBoundingRect());
            });
        if (!covered)
            break;
        item->moveBy(pasteOffset().x(), pasteOffset().y());
    }
    item->setZValue(existing.isEmpty() ? 0 : existing.last()->zValue() + 1);
    // push() runs the command's redo() at once. Nothing in this method adds the item to the scene,
    // so position and z value are set beforehand.
    m_undoStack->push(new AddItemsCommand(text, m_scene, m_decorator, {item}));
}

void EditController::copy()
{
    const QList<QGraphicsItem *> selected = selectedItems();
    if (selected.isEmpty())
        return;
    auto *data = new QMimeData;
    data->setData(m_mimeType, m_document->encodeItems(selected));
    // The clipboard takes ownership of the data, and its change signal leads to updateActions(),
    // which enables Paste.
    QApplication::clipboard()->setMimeData(data);
}

void EditController::cut()
{
    const QList<QGraphicsItem *> selected = selectedItems();
    if (selected.isEmpty())
        return;
    // Encodes the items while they are still in place, before the delete command is pushed.
    // Undoing the cut brings no earlier clipboard content back.
    copy();
    QUndoCommand *command = m_document->deleteCommand(selected);
    // Set before the push, because the stack announces the text for the undo tool tip while
    // pushing.
    command->setText(tr("Cut"));
    m_undoStack->push(command);
}

void EditController::paste(bool inPlace)
{
    const QMimeData *data = QApplication::clipboard()->mimeData();
    if (!data || !data->hasFormat(m_mimeType))
        return;
    std::optional<QPointF> at;
    // An open context menu wins over the pointer, which by then is on the menu entry and not where
    // the user asked for the menu. With neither, `at` stays empty and the items go in as for a
    // paste in place.
    if (!inPlace)
        at = m_menuPoint ? m_menuPoint : m_view->pointerScenePos();
    addDecoded(data->data(m_mimeType), at, inPlace ? tr("Paste in Place") : tr("Paste"));
}

// The originals are still there, so the copy is moved off them by (10, 10). Duplicating the same
// original again finds the first copy there too and goes on to (20, 20).
void EditController::duplicate()
{
    // The same format as the clipboard's, without taking the clipboard.
    const QList<QGraphicsItem *> selected = selectedItems();
    if (!selected.isEmpty())
        addDecoded(m_document->encodeItems(selected), std::nullopt, tr("Duplicate"));
}

// The decoded items are in no scene yet, so documentItems() lists only what they might cover. They
// are prepared, placed and stacked here, and then handed to one command.
void EditController::addDecoded(const QByteArray &data, const std::optional<QPointF> &at,
                                const QString &text)
{
    QList<QGraphicsItem *> companions;
    const QList<QGraphicsItem *> items = m_document->decodeItems(data, &companions);
    if (items.isEmpty()) {
        // No command will take the companions over in this case, so they are deleted here.
        qDeleteAll(companions);
        return;
    }
    for (QGraphicsItem *item : items)
        prepare(item);
    const QList<QGraphicsItem *> existing = documentItems();
    QPointF offset;
    if (at) {
        // One offset for the whole group keeps its arrangement. A group centred on (150, 150) and
        // pasted at (300, 200) moves by (150, 50).
        offset = *at - boundsOf(items).center();
    } else {
        // One item that lies exactly on an existing one is enough to shift the whole group. The
        // offset is captured by reference, so each call tests the current step.
        const auto covered = [&] {
            for (const QGraphicsItem *item : items) {
                const QRectF rect = item->sceneBoundingRect().translated(offset);
                for (const QGraphicsItem *other : existing) {
                    if (sameRect(other->sceneBoundingRect(), rect))
                        return true;
                }
            }
            return false;
        };
        for (int tries = 0; tries < 100 && covered(); ++tries)
            offset += pasteOffset();
    }
    // The -1 makes the first item of an empty document start at 0. With a highest z of 4, two new
    // items get 5 and 6 and keep their order.
    const qreal top = existing.isEmpty() ? -1 : existing.last()->zValue();
    for (int i = 0; i < items.size(); ++i) {
        items.at(i)->moveBy(offset.x(), offset.y());
        items.at(i)->setZValue(top + 1 + i);
    }
    m_undoStack->push(new AddItemsCommand(text, m_scene, m_decorator, items, companions));
}

void EditController::deleteSelection()
{
    const QList<QGraphicsItem *> selected = selectedItems();
    if (!selected.isEmpty())
        m_undoStack->push(m_document->deleteCommand(selected));
}

void EditController::selectAll()
{
    // Must span the whole loop, in which each newly selected item makes the scene report a
    // selection change of its own.
    const SelectionDecorator::RebuildBatch batch(m_decorator);
    for (QGraphicsItem *item : documentItems())
        item->setSelected(true);
}

// Rearranges a list of the items first and then turns positions into z values. The command
// receives only the items whose value differs.
void EditController::restack(Command command)
{
    QList<QGraphicsItem *> order = documentItems();
    QList<QGraphicsItem *> selected;
    for (QGraphicsItem *item : std::as_const(order)) {
        if (item->isSelected())
            selected.append(item);
    }
    if (selected.isEmpty())
        return;
    const QList<QGraphicsItem *> before = order;
    const auto overlaps = [](QGraphicsItem *a, QGraphicsItem *b) {
        return a->sceneBoundingRect().intersects(b->sceneBoundingRect());
    };
    switch (command) {
    case BringToFront:
    case SendToBack: {
        // Both groups keep their inner order. With B and D selected in A B C D, to the front gives
        // A C B D and to the back gives B D A C.
        QList<QGraphicsItem *> rest;
        for (QGraphicsItem *item : std::as_const(order)) {
            if (!item->isSelected())
                rest.append(item);
        }
        order = command == BringToFront ? rest + selected : selected + rest;
        break;
    }
    case Raise:
        // Each selected item, the top one first, goes just above the next item that it
        // overlaps, so that every step shows.
        for (int s = selected.size() - 1; s >= 0; --s) {
            QGraphicsItem *item = selected.at(s);
            // Looked up afresh for each item, since earlier moves shift the positions.
            const int from = order.indexOf(item);
            for (int i = from + 1; i < order.size(); ++i) {
                // Selected items are passed over so that they keep their order. In a b C with a
                // and b selected and both overlapping C, b goes first, giving a C b, then a,
                // giving C a b. Starting with a would end in C b a.
                if (!order.at(i)->isSelected() && overlaps(item, order.at(i))) {
                    order.move(from, i);
                    break;
                }
            }
        }
        break;
    case Lower:
        // The mirror of Raise, with the lowest item first: C a b becomes a C b and then a b C.
        for (QGraphicsItem *item : std::as_const(selected)) {
            const int from = order.indexOf(item);
            for (int i = from - 1; i >= 0; --i) {
                if (!order.at(i)->isSelected() && overlaps(item, order.at(i))) {
                    order.move(from, i);
                    break;
                }
            }
        }
        break;
    default:
        return;
    }
    // An item with nothing to pass, such as one already at the front, leaves no undo step.
    if (order == before)
        return;
    QList<QGraphicsItem *> changed;
    QVector<qreal> zValues;
    // The lowest z stays where it was, so that items outside the document (connectors, say)
    // keep their place below.
    const qreal base = before.first()->zValue();
    // Values become consecutive from the base, which also closes gaps: 2, 5 and 9 turn into 2, 3
    // and 4 in the new order.
    for (int i = 0; i < order.size(); ++i) {
        if (order.at(i)->zValue() != base + i) {
            changed.append(order.at(i));
            zValues.append(base + i);
        }
    }
    m_undoStack->push(new ZOrderCommand(m_actions.value(command)->text().remove(QLatin1Char('&')),
                                        m_decorator, changed, zValues, selected));
}

// The menus share the controller's actions and do not own them, so their enabled state and
// shortcuts stay current without further work.
void EditController::fillEditMenu(QMenu *menu) const
{
    menu->addActions({action(Undo), action(Redo)});
    menu->addSeparator();
    menu->addActions({action(Cut), action(Copy), action(Paste), action(PasteInPlace),
                      action(Duplicate), action(Delete)});
    menu->addSeparator();
    menu->addActions({action(SelectAll), action(Deselect)});
}

void EditController::fillArrangeMenu(QMenu *menu) const
{
    menu->addActions({action(BringToFront), action(Raise), action(Lower), action(SendToBack)});
}

void EditController::fillViewMenu(QMenu *menu) const
{
    menu->addActions({action(ZoomIn), action(ZoomOut), action(ActualSize), action(FitContent)});
}

// Paste in Place and Deselect are left to the Edit menu.
QList<QAction *> EditController::contextActions() const
{
    return {action(Undo),         action(Redo),   nullptr,
            action(Cut),          action(Copy),   action(Paste),
            action(Duplicate),    action(Delete), nullptr,
            action(BringToFront), action(Raise),  action(Lower),
            action(SendToBack),   nullptr,        action(SelectAll)};
}

void EditController::showContextMenu(const QPoint &globalPos, const QPointF &scenePos)
{
    // A click on an item that is already selected keeps the whole selection, so the menu's
    // commands apply to all of it. A click on empty canvas keeps it as well.
    if (QGraphicsItem *item = documentItemAt(scenePos); item && !item->isSelected()) {
        const SelectionDecorator::RebuildBatch batch(m_decorator);
        m_scene->clearSelection();
        item->setSelected(true);
    }
    QMenu menu(m_view);
    for (QAction *entry : contextActions()) {
        if (entry)
            menu.addAction(entry);
        else
            menu.addSeparator();
    }
    // exec() returns only when the menu has closed, so a Paste chosen from it still finds this
    // point. The reset afterwards lets a later Ctrl+V use the pointer again.
    m_menuPoint = scenePos;
    Q_EMIT contextMenuAboutToShow(&menu);
    menu.exec(globalPos);
    m_menuPoint.reset();
}
