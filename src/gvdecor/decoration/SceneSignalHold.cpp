// SPDX-License-Identifier: MIT
#include "SceneSignalHold_p.h"

#include <gvdecor/decoration/GroupDecoration.h>

#include <utility>

namespace gvdecor::detail {

// Counts the holds open on a decoration; when the last one ends, however many changes were held,
// one signal goes out.
SceneSignalHold::SceneSignalHold(GroupDecoration *decoration)
    : m_decoration(decoration)
{
    ++decoration->m_sceneSignalHolds;
}

SceneSignalHold::~SceneSignalHold()
{
    GroupDecoration *decoration = m_decoration;
    // The flag is cleared before the emit, as a slot may delete the decoration.
    if (!decoration || --decoration->m_sceneSignalHolds > 0
        || !std::exchange(decoration->m_sceneSignalHeld, false))
        return;
    Q_EMIT decoration->sceneGeometryChanged();
}

} // namespace gvdecor::detail
