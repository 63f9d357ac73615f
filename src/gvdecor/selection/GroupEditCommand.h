// SPDX-License-Identifier: MIT
#ifndef GVDECOR_GROUPEDITCOMMAND_H
#define GVDECOR_GROUPEDITCOMMAND_H

#include <gvdecor/gvdecor_export.h>

#include <QList>
#include <QPointer>
#include <QUndoCommand>

#include <memory>

class QGraphicsItem;

namespace gvdecor::detail {
class EditRecorder;
struct GroupState;
} // namespace gvdecor::detail

/// One finished edit of a decorated selection, as a SelectionDecorator pushes it onto the host's
/// undo stack: "Move", "Rotate" or "Resize". Undo and redo select the edited items again and put
/// them and the frame's orientation back exactly. The first redo(), from QUndoStack::push(),
/// finds the edit done and changes nothing. Items deleted since are skipped, and so are items
/// that can no longer be selected or now sit under another parent: they stay where the host
/// put them. A step recorded by a decorator the host replaced goes through the one that wraps
/// its items now.
class GVDECOR_EXPORT GroupEditCommand : public QUndoCommand
{
public:
    /// The QGraphicsItem::data() key under which an edited item that is no QGraphicsObject
    /// carries the number that tells it from any later item at the same address. Reserved for
    /// the library, as are the other keys from 0x67760001 on: hosts keep their own data clear of
    /// them, and a host that copies or saves an item's data leaves this key out.
    static constexpr int ItemIdentityKey = 0x67760002;

    ~GroupEditCommand() override;

    /// Selects the edited items again and puts them and the frame back as before the edit.
    void undo() override;
    /// Puts them back as after the edit; nothing the first time, the edit being done.
    void redo() override;

    /// The edited items that still exist in the scene.
    QList<QGraphicsItem *> items() const;

private:
    friend class gvdecor::detail::EditRecorder;
    GroupEditCommand(gvdecor::detail::EditRecorder *recorder,
                     const gvdecor::detail::GroupState &before,
                     const gvdecor::detail::GroupState &after, QUndoCommand *parent = nullptr);
    Q_DISABLE_COPY(GroupEditCommand)

    void apply(const gvdecor::detail::GroupState &state);

    QPointer<gvdecor::detail::EditRecorder> m_recorder;
    std::unique_ptr<gvdecor::detail::GroupState> m_before;
    std::unique_ptr<gvdecor::detail::GroupState> m_after;
    bool m_done = true;
};

#endif
