// SPDX-License-Identifier: MIT
#ifndef GVDECOR_TESTS_KNOBTURN_H
#define GVDECOR_TESTS_KNOBTURN_H

#include <QPointF>
#include <QtMath>

#include <cmath>

// A turn of a rotation knob as a user drags it: the pointer swings about the pivot, the frame
// centre, by a number of degrees from where it gripped the knob, at a fixed distance.
struct KnobTurn
{
    // Sets the pivot and reads the grip's angle as seen from it.
    void start(const QPointF &centre, const QPointF &grip)
    {
        pivot = centre;
        gripAngle = qRadiansToDegrees(std::atan2(grip.y() - pivot.y(), grip.x() - pivot.x()));
    }

    // The pointer `turn` degrees on from the grip, `radius` from the pivot.
    QPointF pointerAt(double turn, double radius = 80) const
    {
        const double r = qDegreesToRadians(gripAngle + turn);
        return pivot + radius * QPointF(std::cos(r), std::sin(r));
    }

    QPointF pivot;
    double gripAngle = 0;
};

#endif
