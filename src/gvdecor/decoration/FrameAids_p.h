// SPDX-License-Identifier: MIT
#ifndef GVDECOR_FRAMEAIDS_P_H
#define GVDECOR_FRAMEAIDS_P_H

// Private to the library; not installed.

#include <gvdecor/decoration/EditReadout.h>
#include <gvdecor/transform/SnapSettings.h>

#include "../styling/GuideOverlay_p.h"
#include "../transform/SnapEngine_p.h"

#include <QRectF>

class GroupDecoration;
class QGraphicsItem;
class QGraphicsSceneMouseEvent;

namespace gvdecor::detail {

// The editing aids of a decoration's frame drag (axis lock, snapping with its guides) and the
// readout of any of its gestures.
class FrameAids
{
public:
    explicit FrameAids(GroupDecoration *group);

    SnapSettings snapSettings;
    bool axisLock = false;

    // A gesture begins: the frame's corner now is where the readout's delta counts from.
    void begin(const QRectF &frame);
    // Before Qt moves the group by the pointer's travel: what to add to the event's scene
    // position so that the move is held to one axis and snapped, as the settings and the
    // event's modifiers ask. `pressPos` is where the group stood at the press.
    // `layer` lifts the handles above every item, or is null.
    QPointF moveCorrection(QGraphicsSceneMouseEvent *event, const QPointF &pressPos,
                           const QRectF &frame, const QGraphicsItem *layer);
    // The gesture ended: the guides go.
    void end();
    // Whether a gesture of the frame or of one of its handles, the decoration's children or
    // those of the `layer` that lifts them, holds the mouse.
    bool isTracking(const QGraphicsItem *layer) const;
    EditReadout readout(const QRectF &frame) const;
    const GuideOverlay &guides() const { return m_guides; }

private:
    GroupDecoration *m_group;
    QPointF m_startCorner;
    bool m_started = false;
    GuideOverlay m_guides;
    SnapEngine::Cache m_lines;
};

} // namespace gvdecor::detail

#endif
