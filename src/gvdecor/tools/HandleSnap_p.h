// SPDX-License-Identifier: MIT
#ifndef GVDECOR_HANDLESNAP_P_H
#define GVDECOR_HANDLESNAP_P_H

// Private to the library; not installed.

#include "../styling/GuideOverlay_p.h"
#include "../transform/SnapEngine_p.h"

#include <QPointF>
#include <QSizeF>

class AbstractHandle;
class GroupDecoration;
class PointHandle;
class ScaleHandle;

namespace gvdecor::detail {

// Snapping of a tool's handle drag under its decoration's SnapSettings, with the guides it
// shows until the drag ends.
class HandleSnap
{
public:
    // The factors of a resize step about `anchor` (the decoration's coordinates), changed so
    // that the moved edges land on what they snap to. A frame turned or sheared on screen, or
    // one that the snap would flip, keeps the factors asked for.
    QSizeF snapScale(GroupDecoration *group, const ScaleHandle *handle, const QPointF &anchor,
                     const QSizeF &factor, bool uniform);
    // Moves the point handle onto what its point snaps to, within its bounds.
    void snapPoint(GroupDecoration *group, PointHandle *handle);
    // The drag ended: the guides go.
    void end();

private:
    bool isSuspended(const GroupDecoration *group, const AbstractHandle *handle) const;

    GuideOverlay m_guides;
    SnapEngine::Cache m_lines;
};

} // namespace gvdecor::detail

#endif
