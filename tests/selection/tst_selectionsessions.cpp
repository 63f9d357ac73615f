// SPDX-License-Identifier: MIT
#include "HostSession.h"
#include "SeededChoices.h"
#include "SelectionScene.h"
#include "TestRows.h"

#include <gvdecor/decoration/GroupDecoration.h>
#include <gvdecor/handles/AbstractHandle.h>
#include <gvdecor/selection/SelectionDecorator.h>
#include <gvdecor/tools/RotationTool.h>

#include <QGraphicsRectItem>
#include <QHash>
#include <QStringList>
#include <QTest>
#include <QUndoStack>

#include <cmath>
#include <memory>

namespace {

// A scene that a user and a host edit at random, through the decorator, with undo.
class Session : public HostSession
{
public:
    explicit Session(quint32 seed)
        : HostSession(std::make_unique<SeededChoices>(seed), 12)
    {
        setScene(&m_scene);
        // QUndoStack takes a limit only while it is empty, so this comes before the decorator gets
        // the stack. With 80 steps in a session the limit of 20 can be passed, and the stack then
        // deletes its oldest commands while the session goes on.
        m_stack.setUndoLimit(20);
        m_decorator = new SelectionDecorator(&m_scene, &m_scene);
        m_decorator->setUndoStack(&m_stack);
        for (int i = 0; i < 6; ++i)
            addItem();
    }

    // removeItem() hands an item over to its caller, so the session owns what m_removed holds,
    // while the scene deletes the items still in it. The stack is emptied first, so no command is
    // left that could refer to an item deleted here.
    ~Session() override
    {
        m_stack.clear();
        qDeleteAll(m_removed);
    }

    // Runs one random operation and notes it for the history. A step may do nothing, and then
    // notes nothing: there may be no handle to drag, too few items to delete, or no rotation tool.
    void step()
    {
        switch (pick(16)) {
        case 0: {
            m_scene.clearSelection();
            // This counts draws, not selected items: an item drawn twice is selected once. With 4
            // draws that hit 3 different items, the history says 4 and the scene selects 3.
            const int count = pick(m_items.size() + 1);
            for (int i = 0; i < count; ++i)
                anyPlaced()->setSelected(true);
            note(QStringLiteral("select %1").arg(count));
            break;
        }
        case 1:
            anyPlaced()->setSelected(!anyPlaced()->isSelected());
            note(QStringLiteral("toggle"));
            break;
        case 2: {
            const bool control = pick(2);
            const QPointF at = inside(anyPlaced());
            const Qt::KeyboardModifiers modifiers = control ? Qt::ControlModifier : Qt::NoModifier;
            mouse().press(at, Qt::LeftButton, modifiers);
            mouse().release(at, Qt::LeftButton, modifiers);
            note(QStringLiteral("click%1").arg(control ? QStringLiteral(" with control")
                                                       : QString()));
            break;
        }
        case 3:
            mouse().drag(inside(anyPlaced()), inside(anyPlaced()) + delta(), 3);
            note(QStringLiteral("drag an item"));
            break;
        case 4:
            if (QGraphicsItem *handle = anyHandle()) {
                const QPointF at = handle->mapToScene(handle->boundingRect().center());
                mouse().drag(at, at + delta(), 3);
                note(QStringLiteral("drag a handle"));
            }
            break;
        case 5: {
            const QPointF at = inside(anyPlaced());
            // Qt delivers a double click as press, release, double-click, release; the
            // double-click event stands in for the second press, so it needs a release of its own.
            mouse().press(at);
            mouse().release(at);
            mouse().doubleClick(at);
            mouse().release(at);
            note(QStringLiteral("double-click"));
            break;
        }
        case 6:
            // Deleting stops at two items. The default case has no such limit, which is why the
            // end of step() still has to look for an empty list.
            if (m_items.size() > 2) {
                QGraphicsItem *victim = anyPlaced();
                // The item leaves both containers before it dies, so neither the next draw nor
                // failure() can reach a dangling pointer.
                forget(victim);
                delete victim;
                note(QStringLiteral("delete"));
            }
            break;
        case 7: {
            QGraphicsItem *item = anyPlaced();
            // The item keeps its entry in m_original, so failure() still demands its first flags
            // and buttons after the trip out of the scene.
            m_scene.removeItem(item);
            m_scene.addItem(item);
            note(QStringLiteral("remove and add back"));
            break;
        }
        case 8:
            m_stack.undo();
            note(QStringLiteral("undo"));
            break;
        case 9:
            m_stack.redo();
            note(QStringLiteral("redo"));
            break;
        case 10:
            anyPlaced()->setZValue(pick(5) - 2);
            note(QStringLiteral("z"));
            break;
        case 11:
            m_decorator->rebuild();
            note(QStringLiteral("rebuild"));
            break;
        case 12:
            m_decorator->setEnabled(!m_decorator->isEnabled());
            note(QStringLiteral("enabled %1").arg(m_decorator->isEnabled()));
            break;
        case 13:
            addItem();
            note(QStringLiteral("add"));
            break;
        case 14:
            if (RotationTool *rotation = m_decorator->tool<RotationTool>()) {
                rotation->setAngle(pick(360) - 180);
                note(QStringLiteral("angle"));
            }
            break;
        default: {
            // Leaves the item out of the scene for a while, as a host's Delete does.
            QGraphicsItem *item = anyPlaced();
            forget(item);
            m_scene.removeItem(item);
            // Kept alive, because a command still on the stack may refer to the item when a later
            // step undoes or redoes.
            m_removed << item;
            note(QStringLiteral("remove"));
            break;
        }
        }
        // The next step draws from m_items without a check, so the list must hold at least one
        // item when this one ends.
        if (m_items.isEmpty())
            addItem();
    }

    // Returns the first broken rule, or an empty string when all hold. Called between steps, when
    // no gesture is under way.
    QString failure() const
    {
        if (m_scene.mouseGrabberItem())
            return QStringLiteral("a mouse grab outlived its gesture");
        // Read before the loop looks at any item: a read can carry out a rebuild that was still
        // due, and that changes parents and flags.
        GroupDecoration *decoration = m_decorator->decoration();
        QSet<QGraphicsItem *> selected;
        for (auto it = m_original.cbegin(); it != m_original.cend(); ++it) {
            QGraphicsItem *item = it.key();
            const Original &original = it.value();
            // addItem() gives its items no parent, so a parent other than the present decoration
            // can only be one that should have let the item go.
            const bool wrapped = decoration && item->parentItem() == decoration;
            // Items that must not move stay selected where they are.
            if (item->isSelected() && (original.flags & QGraphicsItem::ItemIsMovable))
                selected.insert(item);
            if (!wrapped && item->parentItem())
                return QStringLiteral("an item was left inside a stale decoration");
            if (wrapped && (item->flags() & QGraphicsItem::ItemIsMovable))
                return QStringLiteral("a wrapped item is movable");
            // Two states are accepted while wrapped: no buttons, or the item's own. After the
            // release only its own will do.
            if (wrapped && item->acceptedMouseButtons() != Qt::NoButton
                && item->acceptedMouseButtons() != original.buttons)
                return QStringLiteral("a wrapped item takes other buttons");
            if (!wrapped
                && (item->flags() != original.flags
                    || item->acceptedMouseButtons() != original.buttons))
                return QStringLiteral("a released item lost its flags or buttons");
            const QPolygonF corners = sceneCorners(item);
            for (const QPointF &p : corners) {
                if (!std::isfinite(p.x()) || !std::isfinite(p.y()))
                    return QStringLiteral("an item left the finite plane");
            }
        }
        const QList<QGraphicsItem *> decorated = m_decorator->decoratedItems();
        const QSet<QGraphicsItem *> wrapped(decorated.cbegin(), decorated.cend());
        // With three items selected, one of them not movable, exactly the other two must be
        // wrapped. A disabled decorator is exempt here and must have no decoration instead.
        if (m_decorator->isEnabled() && wrapped != selected)
            return QStringLiteral("the decoration wraps %1 items, %2 are selected")
                .arg(wrapped.size())
                .arg(selected.size());
        if (!m_decorator->isEnabled() && decoration)
            return QStringLiteral("a paused decorator decorates");
        return QString();
    }

private:
    // What an item had when it joined the session, before the decorator could change it.
    struct Original
    {
        QGraphicsItem::GraphicsItemFlags flags;
        Qt::MouseButtons buttons;
    };

    void addItem()
    {
        // A pick of 0 for both puts the item at (-300, -200), inside the scene rectangle that
        // begins at (-500, -400). The 20 added to each side below keeps sizes away from zero.
        const QPointF pos(pick(600) - 300, pick(400) - 200);
        const QSizeF size(20 + pick(100), 20 + pick(80));
        QGraphicsItem::GraphicsItemFlags flags = QGraphicsItem::ItemIsSelectable;
        // A pick of 0 leaves the item selectable but not movable: it can be selected, yet the
        // decoration must pass it over.
        if (pick(4))
            flags |= QGraphicsItem::ItemIsMovable;
        QGraphicsItem *item;
        if (pick(2)) {
            auto *box = new Box(size);
            item = box;
        } else {
            item = new QGraphicsRectItem(QRectF(QPointF(0, 0), size));
        }
        item->setFlags(flags);
        // Items accept all buttons by default. Giving some of them the left one alone exposes a
        // release that sets the default instead of the item's own value.
        if (pick(3) == 0)
            item->setAcceptedMouseButtons(Qt::LeftButton);
        item->setRotation(pick(4) * 15);
        item->setPos(pos);
        m_scene.addItem(item);
        m_items << item;
        // Read back from the item once it is in the scene, so the record is what the item really
        // holds and not what was asked for.
        m_original.insert(item, {item->flags(), item->acceptedMouseButtons()});
    }

    void forget(QGraphicsItem *item)
    {
        m_items.removeAll(item);
        m_original.remove(item);
    }

    QGraphicsItem *anyPlaced() { return anyOf(m_items); }

    QPointF delta() { return QPointF(pick(120) - 60, pick(120) - 60); }

    QGraphicsItem *anyHandle()
    {
        GroupDecoration *decoration = m_decorator->decoration();
        return decoration ? anyOf(handlesOf(decoration)) : nullptr;
    }

    QUndoStack m_stack;
    QGraphicsScene m_scene{-500, -400, 1000, 800};
    SelectionDecorator *m_decorator = nullptr;
    QList<QGraphicsItem *> m_items;
    QList<QGraphicsItem *> m_removed;
    // Holds the same items as m_items: addItem() fills both and forget() empties both, and
    // failure() walks this one.
    QHash<QGraphicsItem *, Original> m_original;
};

} // namespace

class tst_SelectionSessions : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void keepsItemsWholeThroughRandomSessions_data();
    void keepsItemsWholeThroughRandomSessions();
};

void tst_SelectionSessions::keepsItemsWholeThroughRandomSessions_data()
{
    addSeedRows("seed");
}

void tst_SelectionSessions::keepsItemsWholeThroughRandomSessions()
{
    QFETCH(quint32, seed);
    Session session(seed);
    // The rules are checked after every step, so a failure names the operation that broke them;
    // the history shows what led up to it.
    for (int i = 0; i < 80; ++i) {
        session.step();
        const QString failure = session.failure();
        QVERIFY2(failure.isEmpty(),
                 qPrintable(QStringLiteral("step %1: %2\nlast operations:\n  %3")
                                .arg(i)
                                .arg(failure, session.history())));
    }
}

QTEST_MAIN(tst_SelectionSessions)
#include "tst_selectionsessions.moc"
