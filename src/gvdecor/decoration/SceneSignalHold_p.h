// SPDX-License-Identifier: MIT
#ifndef GVDECOR_SCENESIGNALHOLD_P_H
#define GVDECOR_SCENESIGNALHOLD_P_H

// Private to the library; not installed.

#include <QPointer>

class GroupDecoration;

namespace gvdecor::detail {

// Around the decoration's own calls into Qt's setters (a drag's setPos(), the turn to a lone
// member): sceneGeometryChanged() comes once they returned, never from inside them, so that a
// slot may delete the decoration. Nestable; the outermost emits.
class SceneSignalHold
{
public:
    explicit SceneSignalHold(GroupDecoration *decoration);
    ~SceneSignalHold();
    Q_DISABLE_COPY(SceneSignalHold)

private:
    QPointer<GroupDecoration> m_decoration;
};

} // namespace gvdecor::detail

#endif
