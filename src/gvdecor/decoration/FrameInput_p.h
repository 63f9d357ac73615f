// SPDX-License-Identifier: MIT
#ifndef GVDECOR_FRAMEINPUT_P_H
#define GVDECOR_FRAMEINPUT_P_H

// Private to the library; not installed.

#include "FrameAids_p.h"
#include "KeyboardEditing_p.h"

#include <QPointF>

#include <memory>

class GroupDecoration;
class QFocusEvent;
class QGraphicsSceneMouseEvent;
class QKeyEvent;

namespace gvdecor::detail {

// What the user does to the frame itself: drags it as Qt moves items, with the wrapped items
// only as its children; edits it with keys; sees the edit cursor on it. It dies with its
// decoration, which a host slot may destroy during any event.
class FrameInput
{
public:
    explicit FrameInput(GroupDecoration *group);
    ~FrameInput();

    void mousePress(QGraphicsSceneMouseEvent *event);
    void mouseMove(QGraphicsSceneMouseEvent *event);
    void mouseRelease(QGraphicsSceneMouseEvent *event);

    void setEditCursorsEnabled(bool enabled);
    bool areEditCursorsEnabled() const { return m_editCursors; }

    void setKeyboardEditingEnabled(bool enabled);
    bool isKeyboardEditingEnabled() const { return bool(m_keyboard); }
    // Each returns whether the event was a key edit's, and accepts it if so.
    bool keyPress(QKeyEvent *event);
    bool keyRelease(QKeyEvent *event);
    // Ends a key edit that loses the focus before its release.
    void focusOut();

    // Snapping, axis lock and the readout of the frame's gestures.
    FrameAids &aids() { return m_aids; }
    const FrameAids &aids() const { return m_aids; }

private:
    GroupDecoration *m_group;
    // Where a left-button press found the decoration: a release elsewhere is an edit.
    QPointF m_pressPos;
    bool m_editCursors = false;
    // Present while keyboard editing is on.
    std::unique_ptr<KeyboardEditing> m_keyboard;
    FrameAids m_aids;
};

} // namespace gvdecor::detail

#endif
