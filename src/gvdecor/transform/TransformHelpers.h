// SPDX-License-Identifier: MIT
#ifndef GVDECOR_TRANSFORMHELPERS_H
#define GVDECOR_TRANSFORMHELPERS_H

#include <gvdecor/gvdecor_export.h>

#include <QPointF>
#include <QSizeF>
#include <QTransform>

// Geometry on QTransform. Angles are degrees in the sense of QTransform::rotate (clockwise on
// screen). A transform is read as a scale/shear part K followed by a rotation R and a translation.
namespace Tessel {
// The rotation, in (-180, 180]: the direction of the transformed x axis.
GVDECOR_EXPORT double ExtractRotation(const QTransform &transform);
GVDECOR_EXPORT QPointF ExtractTranslate(const QTransform &transform);
// The same transform with its rotation replaced by `angle`; scale, shear and translation kept.
GVDECOR_EXPORT QTransform SetRotation(const QTransform &transform, double angle);
// Factors of a scale about `anchor` that carry `pressPoint` onto `currentPoint` on the axes that
// `section` moves (1 on the other axis of a side; equal factors with `keepAspect`). A move that
// would need a zero, negative or non-finite factor gives an invalid QSizeF; a factor below 1e-9,
// the pointer on the anchor up to rounding, counts as zero.
GVDECOR_EXPORT QSizeF CalculateResizeFactor(QPointF anchor, QPointF pressPoint,
                                            QPointF currentPoint, bool keepAspect,
                                            Qt::WindowFrameSection section);
} // namespace Tessel

#endif
