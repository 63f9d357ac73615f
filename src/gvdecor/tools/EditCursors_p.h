// SPDX-License-Identifier: MIT
#ifndef GVDECOR_EDITCURSORS_P_H
#define GVDECOR_EDITCURSORS_P_H

// Private to the library; not installed.

#include <QCursor>
#include <Qt>

class QGraphicsItem;

namespace gvdecor::detail {

// The cursors of a decoration whose edit cursors are on: they say what each handle does.
namespace EditCursors {

// How far the item is turned on screen, as the scene's first view shows it (in the scene when
// there is no view), in degrees clockwise.
double screenAngle(const QGraphicsItem *item);

// The resize cursor of the direction in which the section's handle points out of the frame,
// when the frame is turned by `screenAngle` on screen.
QCursor resizeCursor(Qt::WindowFrameSection section, double screenAngle);

// A circular arrow, for the rotation knob.
QCursor rotationCursor();

} // namespace EditCursors

} // namespace gvdecor::detail

#endif
