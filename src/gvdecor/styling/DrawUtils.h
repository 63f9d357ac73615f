// SPDX-License-Identifier: MIT
#ifndef GVDECOR_DRAWUTILS_H
#define GVDECOR_DRAWUTILS_H

#include <gvdecor/gvdecor_export.h>

class QPainter;
class QPainterPath;
class QRectF;
class StylingObject;

/// The library's painters. Frames, paths and the target cross keep their pen widths in device
/// pixels whatever the painter's transform; handles are drawn in the painter's coordinates.
/// A null styling object draws nothing and a null painter is refused with a warning; the
/// painter's state is always restored.
namespace DrawUtils {
/// Outline inset by half the wider pen, so the stroke lies inside `rect`.
GVDECOR_EXPORT void paintFrame(QPainter *painter, const QRectF &rect, StylingObject *styling,
                               bool alternate = false);
/// A disc filling `rect`, with the HandleRole pen and brush.
GVDECOR_EXPORT void paintHandle(QPainter *painter, const QRectF &rect, StylingObject *styling,
                                bool alternate = false);
/// `path` stroked with the FrameUnderRole pen, then the FrameOverRole pen.
GVDECOR_EXPORT void paintPath(QPainter *painter, const QPainterPath &path, StylingObject *styling,
                              bool alternate = false);
/// A knob at the top centre of `rect` on a stem down to the middle of its bottom edge.
GVDECOR_EXPORT void paintRotationHandle(QPainter *painter, const QRectF &rect,
                                        StylingObject *styling, bool alternate = false);
/// The outline and an upright cross at the centre.
GVDECOR_EXPORT void paintTargetFrame(QPainter *painter, const QRectF &rect, StylingObject *styling,
                                     bool alternate = false);
} // namespace DrawUtils

#endif
