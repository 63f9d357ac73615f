// SPDX-License-Identifier: MIT
#ifndef GVDECOR_SELECTIONGROUP_P_H
#define GVDECOR_SELECTIONGROUP_P_H

#include <gvdecor/decoration/GroupDecoration.h>

#include <QHash>

namespace gvdecor::detail {

class SelectionDecoratorPrivate;

// The decoration a SelectionDecorator builds: it takes its members' mouse buttons and
// movability while they are wrapped and gives both back whenever a member leaves, by release()
// or because the host took it out. It tells its decorator when it dies.
class SelectionGroup : public GroupDecoration
{
    Q_OBJECT
public:
    SelectionGroup(SelectionDecoratorPrivate *decorator, QGraphicsItem *parent);
    ~SelectionGroup() override;

    // Parent of the tools, which die with the decoration.
    QObject *toolOwner();
    void wrap(const QList<QGraphicsItem *> &items);
    // Gives every member back, with its own buttons and movability; restores nothing for an
    // item that is dying.
    void giveBackMembers();
    // The member takes its own mouse buttons again until it leaves, and stays not movable.
    // False when it had none.
    bool passButtons(QGraphicsItem *member);
    bool isMember(const QGraphicsItem *item) const;
    // Whether the item moves on its own: for a member, as it did before it was wrapped.
    bool isMovable(const QGraphicsItem *item) const;
    // The decorator no longer hears of this decoration.
    void detach();
    using GroupDecoration::siblingAboveItems;
    // The decorator that built it, until detached.
    SelectionDecoratorPrivate *decorator() const;

protected:
    QVariant itemChange(GraphicsItemChange change, const QVariant &value) override;
    // A press on an unselected item that shows inside the frame and can be selected or moved
    // goes on to that item.
    void mousePressEvent(QGraphicsSceneMouseEvent *event) override;

private:
    struct Input
    {
        bool movable;
        Qt::MouseButtons buttons;
    };

    void restoreInput(QGraphicsItem *item, const Input &input);
    void memberLeft(QGraphicsItem *item);
    // The topmost item at the press that takes it and is none of ours, if it shows there and
    // lies inside the frame.
    QGraphicsItem *unselectedItemAt(const QGraphicsSceneMouseEvent *event) const;
    // After a member left, once the walk or destructor that took it is over.
    void followLeave();

    SelectionDecoratorPrivate *m_decorator;
    QObject m_toolOwner;
    QHash<QGraphicsItem *, Input> m_saved;
    bool m_releasing = false;
};

} // namespace gvdecor::detail

#endif
