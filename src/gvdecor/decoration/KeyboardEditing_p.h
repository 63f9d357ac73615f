// SPDX-License-Identifier: MIT
#ifndef GVDECOR_KEYBOARDEDITING_P_H
#define GVDECOR_KEYBOARDEDITING_P_H

// Private to the library; not installed.

#include <QPointF>

class GroupDecoration;
class QKeyEvent;

namespace gvdecor::detail {

// The keys of a decoration with keyboard editing on: arrows move the group, [ and ] ask for a
// turn. A key's edits, auto-repeat included, end in one contentEdited() at its release.
class KeyboardEditing
{
public:
    explicit KeyboardEditing(GroupDecoration *group);

    // Each returns whether the event was one of ours, and accepts it if so.
    bool keyPress(QKeyEvent *event);
    bool keyRelease(QKeyEvent *event);
    // Ends an edit whose key release will not come (focus lost, editing switched off).
    void finish();

private:
    static bool isEditKey(int key);
    // The move, in the parent's coordinates, to the grid line `lines` steps on in `direction`,
    // or null when the grid is off.
    QPointF gridStep(const QPointF &direction, qreal lines) const;

    GroupDecoration *m_group;
    bool m_edited = false;
};

} // namespace gvdecor::detail

#endif
