// SPDX-License-Identifier: MIT
#include "SelectionTestUtils.h"

#include <gvdecor/decoration/GroupDecoration.h>
#include <gvdecor/handles/AbstractHandle.h>
#include <gvdecor/selection/SelectionDecorator.h>
#include <gvdecor/tools/RotationTool.h>

#include <QGraphicsRectItem>
#include <QHash>
#include <QRandomGenerator>
#include <QStringList>
#include <QTest>
#include <QUndoStack>

#include <cmath>

namespace {

// A scene that a user and a host edit at random, through the decorator, with undo.
class Session
{
public:
    explicit Session(quint32 seed)
        : m_random(seed)
    {
        // QUndoStack accepts a limit only while it is empty, so this precedes any edit. With 20
        // commands kept, a longer session also destroys old ones along the way.
        m_stack.setUndoLimit(20);
        m_decorator = new SelectionDecorator(&m_scene, &m_scene);
        m_decorator->setUndoStack(&m_stack);
        for (int i = 0; i < 6; ++i)
            addItem();
    }

    ~Session()
    {
        // Commands go first, while the items they may refer to still exist. Items taken out of the
        // scene belong to no scene and are deleted here; the others die with m_scene.
        m_stack.clear();
        qDeleteAll(m_removed);
    }

    // Performs one random operation and logs it. The caller runs failure() after each step, so an
    // operation has to leave m_items and m_original without dead pointers.
    void step()
    {
        // Draws 0 to 15: the values 0 to 14 have their own case and 15 falls to the default.
        switch (m_random.bounded(16)) {
        case 0: {
            m_scene.clearSelection();
            // With six items this is 0 to 6. The picks may repeat, so fewer items than the logged
            // count can end up selected.
            const int count = m_random.bounded(m_items.size() + 1);
            for (int i = 0; i < count; ++i)
                pick()->setSelected(true);
            log(QStringLiteral("select %1").arg(count));
            break;
        }
        case 1:
            pick()->setSelected(!pick()->isSelected());
            log(QStringLiteral("toggle"));
            break;
        case 2: {
            const bool control = m_random.bounded(2);
            const QPointF at = inside(pick());
            const Qt::KeyboardModifiers modifiers = control ? Qt::ControlModifier : Qt::NoModifier;
            m_mouse.press(at, Qt::LeftButton, modifiers);
            m_mouse.release(at, Qt::LeftButton, modifiers);
            log(QStringLiteral("click%1").arg(control ? QStringLiteral(" with control")
                                                      : QString()));
            break;
        }
        case 3:
            m_mouse.drag(inside(pick()), inside(pick()) + delta(), 3);
            log(QStringLiteral("drag an item"));
            break;
        case 4:
            // There is no handle when nothing is decorated; the step then does nothing and leaves
            // no log entry.
            if (QGraphicsItem *handle = anyHandle()) {
                const QPointF at = handle->mapToScene(handle->boundingRect().center());
                m_mouse.drag(at, at + delta(), 3);
                log(QStringLiteral("drag a handle"));
            }
            break;
        case 5: {
            const QPointF at = inside(pick());
            m_mouse.press(at);
            m_mouse.release(at);
            // Qt delivers the second press of a double-click as a double-click event, so a press,
            // a release, this and another release make up the full gesture.
            m_mouse.doubleClick(at);
            m_mouse.release(at);
            log(QStringLiteral("double-click"));
            break;
        }
        case 6:
            // Keeps at least two items: with three one may go, with two none.
            if (m_items.size() > 2) {
                QGraphicsItem *victim = pick();
                // Forgotten before it is deleted, because failure() dereferences each key of
                // m_original.
                forget(victim);
                delete victim;
                log(QStringLiteral("delete"));
            }
            break;
        case 7: {
            QGraphicsItem *item = pick();
            // The item may be wrapped or selected at this moment. It stays in both records, so the
            // next check expects it to be either properly wrapped or fully released.
            m_scene.removeItem(item);
            m_scene.addItem(item);
            log(QStringLiteral("remove and add back"));
            break;
        }
        case 8:
            // The command may concern items that the host has deleted or removed since the edit
            // was made.
            m_stack.undo();
            log(QStringLiteral("undo"));
            break;
        case 9:
            m_stack.redo();
            log(QStringLiteral("redo"));
            break;
        case 10:
            pick()->setZValue(m_random.bounded(5) - 2);
            log(QStringLiteral("z"));
            break;
        case 11:
            m_decorator->rebuild();
            log(QStringLiteral("rebuild"));
            break;
        case 12:
            m_decorator->setEnabled(!m_decorator->isEnabled());
            log(QStringLiteral("enabled %1").arg(m_decorator->isEnabled()));
            break;
        case 13:
            addItem();
            log(QStringLiteral("add"));
            break;
        case 14:
            if (RotationTool *rotation = m_decorator->tool<RotationTool>()) {
                rotation->setAngle(m_random.bounded(360) - 180);
                log(QStringLiteral("angle"));
            }
            break;
        default: {
            // Leaves the item out of the scene for a while, as a host's Delete does.
            QGraphicsItem *item = pick();
            forget(item);
            m_scene.removeItem(item);
            // Kept alive outside the scene, since undo commands may still refer to it. Without its
            // entry in m_original it is not checked any more, and the destructor deletes it.
            m_removed << item;
            log(QStringLiteral("remove"));
            break;
        }
        }
        // The default case has no lower limit, so it can take the last item, and pick() needs a
        // list that is not empty.
        if (m_items.isEmpty())
            addItem();
    }

    // Returns the first broken rule as text, or an empty string when all of them hold. It compares
    // each item with the values saved in m_original, then the decorator's own list with the
    // selection.
    QString failure() const
    {
        // Gestures end within one step, so between steps no item may still hold the mouse.
        if (m_scene.mouseGrabberItem())
            return QStringLiteral("a mouse grab outlived its gesture");
        GroupDecoration *decoration = m_decorator->decoration();
        QSet<QGraphicsItem *> selected;
        for (auto it = m_original.cbegin(); it != m_original.cend(); ++it) {
            QGraphicsItem *item = it.key();
            const Original &original = it.value();
            // Items are added without a parent, so the current decoration is the one parent they
            // may have; any other is a leftover.
            const bool wrapped = decoration && item->parentItem() == decoration;
            if (item->isSelected())
                selected.insert(item);
            if (!wrapped && item->parentItem())
                return QStringLiteral("an item was left inside a stale decoration");
            if (wrapped && (item->flags() & QGraphicsItem::ItemIsMovable))
                return QStringLiteral("a wrapped item is movable");
            // Two states are allowed while wrapped: no buttons at all, or exactly those the host
            // had set.
            if (wrapped && item->acceptedMouseButtons() != Qt::NoButton
                && item->acceptedMouseButtons() != original.buttons)
                return QStringLiteral("a wrapped item takes other buttons");
            // A released item must match its saved state in full, including a missing
            // ItemIsMovable if it was created without it.
            if (!wrapped
                && (item->flags() != original.flags
                    || item->acceptedMouseButtons() != original.buttons))
                return QStringLiteral("a released item lost its flags or buttons");
            const QPolygonF corners = sceneCorners(item);
            // A NaN or infinity that enters a transform shows up in the mapped corners.
            for (const QPointF &p : corners) {
                if (!std::isfinite(p.x()) || !std::isfinite(p.y()))
                    return QStringLiteral("an item left the finite plane");
            }
        }
        const QList<QGraphicsItem *> decorated = m_decorator->decoratedItems();
        const QSet<QGraphicsItem *> wrapped(decorated.cbegin(), decorated.cend());
        // Comparing sets catches missed and surplus items alike and ignores order. While the
        // decorator is disabled the selection may differ, and only the absence of a decoration is
        // required.
        if (m_decorator->isEnabled() && wrapped != selected)
            return QStringLiteral("the decoration wraps %1 items, %2 are selected")
                .arg(wrapped.size())
                .arg(selected.size());
        if (!m_decorator->isEnabled() && decoration)
            return QStringLiteral("a paused decorator decorates");
        return QString();
    }

    QString history() const
    {
        // Keeps the last 12 entries: with 50 logged it starts at 38, with 5 the difference is -7
        // and is raised to 0. The cast gives both arguments of std::max the same type.
        return m_history.mid(std::max(0, int(m_history.size()) - 12)).join(QStringLiteral("\n  "));
    }

private:
    struct Original
    {
        QGraphicsItem::GraphicsItemFlags flags;
        Qt::MouseButtons buttons;
    };

    void addItem()
    {
        const QPointF pos(m_random.bounded(600) - 300, m_random.bounded(400) - 200);
        const QSizeF size(20 + m_random.bounded(100), 20 + m_random.bounded(80));
        QGraphicsItem::GraphicsItemFlags flags = QGraphicsItem::ItemIsSelectable;
        // Nonzero in three draws out of four, so about a quarter of the items are selectable but
        // not movable.
        if (m_random.bounded(4))
            flags |= QGraphicsItem::ItemIsMovable;
        QGraphicsItem *item;
        if (m_random.bounded(2)) {
            auto *box = new Box(size);
            item = box;
        } else {
            item = new QGraphicsRectItem(QRectF(QPointF(0, 0), size));
        }
        item->setFlags(flags);
        if (m_random.bounded(3) == 0)
            item->setAcceptedMouseButtons(Qt::LeftButton);
        item->setRotation(m_random.bounded(4) * 15);
        item->setPos(pos);
        m_scene.addItem(item);
        m_items << item;
        // Saved before the item is ever selected, so these are the host's own values and not those
        // set by wrapping.
        m_original.insert(item, {item->flags(), item->acceptedMouseButtons()});
    }

    void forget(QGraphicsItem *item)
    {
        m_items.removeAll(item);
        m_original.remove(item);
    }

    // Needs a non-empty m_items; step() ensures that by adding an item when the list runs out.
    QGraphicsItem *pick() { return m_items.at(m_random.bounded(m_items.size())); }

    QPointF delta() { return QPointF(m_random.bounded(120) - 60, m_random.bounded(120) - 60); }

    static QPointF inside(const QGraphicsItem *item)
    {
        return item->mapToScene(item->boundingRect().center());
    }

    QGraphicsItem *anyHandle()
    {
        GroupDecoration *decoration = m_decorator->decoration();
        if (!decoration)
            return nullptr;
        QList<QGraphicsItem *> handles;
        const QList<QGraphicsItem *> children = decoration->childItems();
        for (QGraphicsItem *child : children) {
            // toGraphicsObject() gives null for a plain item, and dynamic_cast passes null
            // through, so the wrapped items without handle type are skipped along with other
            // children.
            if (dynamic_cast<AbstractHandle *>(child->toGraphicsObject()))
                handles << child;
        }
        return handles.isEmpty() ? nullptr : handles.at(m_random.bounded(handles.size()));
    }

    void log(const QString &operation) { m_history << operation; }

    // Declaration order matters: the scene must exist before m_mouse takes its address, and it is
    // destroyed before m_stack, which the destructor has emptied by then.
    QRandomGenerator m_random;
    QUndoStack m_stack;
    // A fixed scene rectangle does not grow as items are added or dragged away.
    QGraphicsScene m_scene{-500, -400, 1000, 800};
    SceneMouse m_mouse{&m_scene};
    SelectionDecorator *m_decorator = nullptr;
    QList<QGraphicsItem *> m_items;
    QList<QGraphicsItem *> m_removed;
    QHash<QGraphicsItem *, Original> m_original;
    QStringList m_history;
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
    QTest::addColumn<quint32>("seed");
    // The variable sets the number of rows, and seeds run from 1 to that number. Text that is not
    // a number reads as 0 and gives no rows.
    const int seeds = qEnvironmentVariableIsSet("GVDECOR_RANDOM_SEEDS")
        ? qEnvironmentVariableIntValue("GVDECOR_RANDOM_SEEDS")
        : 40;
    for (int i = 1; i <= seeds; ++i)
        QTest::addRow("seed %d", i) << quint32(i);
}

void tst_SelectionSessions::keepsItemsWholeThroughRandomSessions()
{
    QFETCH(quint32, seed);
    Session session(seed);
    // Checks after each of the 80 steps, so a failure is reported at the operation that exposed it
    // and the seed in the row name repeats the same draws.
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
