// SPDX-License-Identifier: MIT
#ifndef GVDECOR_FUZZ_SELECTIONSESSION_H
#define GVDECOR_FUZZ_SELECTIONSESSION_H

#include "FuzzInput.h"
#include "HostSession.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QPolygonF>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class GroupDecoration;
class QGraphicsItem;
class QGraphicsScene;
class QGraphicsView;
class QUndoStack;
class SelectionDecorator;

// One fuzz input played as a host of a SelectionDecorator: a scene in a view, pages holding
// items, an undo stack, view mouse and key events, setSelected loops, batches, undo and redo,
// and host slots that delete the decorator, the decoration, members, their pages, the view or
// the scene. After every operation the decorator is read and the invariants are checked; a
// broken one aborts with the recent operations.
class SelectionSession : public HostSession
{
public:
    SelectionSession(const uint8_t *data, size_t size);
    ~SelectionSession() override;
    Q_DISABLE_COPY(SelectionSession)

    void run();

private:
    // What an item showed and took while nothing wrapped it.
    struct Unwrapped
    {
        QPolygonF corners;
        int flags;
        int buttons;
        // The edits counted when it was wrapped.
        int edits;
    };

    [[noreturn]] void fail(const QString &why);

    QGraphicsItem *anyPage();

    void makeScene();
    void makeDecorator();
    void opAddItem();
    void opSelect();
    void opSelectionLoop();
    void opClick();
    void opDrag();
    void opKey();
    void opUndoRedo();
    void opHostChange();
    void opDelete();
    void opArmSlot();
    void opEnable();
    void opReplaceDecorator();
    void opUndoThenRedo();

    // One of the deletions and changes a host slot makes; `decorationNews` for a slot on
    // decorationChanged().
    void strike(int what, bool decorationNews);
    // Qt goes on with an item after the signals of its own setters, walks and drags: neither
    // it, its ancestors nor its descendants die in their slots, nor the scene or the view
    // while they handle an event.
    bool mayDelete(const QGraphicsItem *target) const;
    // The decorator's news of a decoration built in a view's mouse event comes after it.
    bool mayDeleteSceneOrView(bool decorationNews) const;
    // Not again from a slot its destructor reaches.
    void deleteSceneOrView(QObject *doomed);
    // The item a press at this point reaches first, busy until the gesture ends.
    void markBusyAt(const QPointF &scenePos);
    QPoint viewPoint(const QPointF &scenePos) const;
    QPointF pointOn(QGraphicsItem *item);
    // The selected items the documented rules wrap.
    QList<QGraphicsItem *> expectedMembers() const;
    void checkInvariants();
    void recordUnwrapped();

    FuzzInput &m_in;
    QPointer<QGraphicsScene> m_scene;
    QPointer<QGraphicsView> m_view;
    QPointer<SelectionDecorator> m_decorator;
    std::unique_ptr<QUndoStack> m_stack;
    QList<QGraphicsItem *> m_pages;
    // Slots armed and not fired yet.
    int m_armed = 0;
    // The host item, or the decoration, whose Qt call is in progress.
    QGraphicsItem *m_busy = nullptr;
    QPointer<GroupDecoration> m_busyDecoration;
    bool m_inViewEvent = false;
    bool m_inViewMouse = false;
    bool m_deletingSceneOrView = false;
    // A host change whose rebuild may wait for the next event-loop turn.
    bool m_turnOwed = false;
    // User edits and undo steps: they move items on purpose.
    int m_edits = 0;
    // No item moved since the undo stack last changed: undo then redo gives the scene back.
    bool m_stepClean = true;
    QHash<const QGraphicsItem *, Unwrapped> m_unwrapped;
    QSet<const QGraphicsItem *> m_wasWrapped;
};

#endif
