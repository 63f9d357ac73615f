// SPDX-License-Identifier: MIT
#ifndef GVDECOR_TRANSFORMHELPERS_H
#define GVDECOR_TRANSFORMHELPERS_H

#include <gvdecor/gvdecor_export.h>

#include <QPointF>
#include <QSizeF>
#include <QTransform>

/// Geometry on QTransform. Angles are degrees in the sense of QTransform::rotate (clockwise on
/// screen). The linear part of a transform is read as K * R: a scale/shear K whose first row lies
/// on the x axis, followed by the rotation R of the transformed x axis. For a scale (sx, sy > 0),
/// then a rotation, then a translation this is exact. A mirrored transform reads as a flip of the
/// y axis in K; a sheared one keeps its shear in K; one whose x axis is collapsed reads as
/// rotation 0. Every result is finite for finite input whose results are representable.
namespace Tessel {
/// The rotation, in (-180, 180]: the direction of the transformed x axis.
GVDECOR_EXPORT double ExtractRotation(const QTransform &transform);
/// The translation: where the transform maps the origin.
GVDECOR_EXPORT QPointF ExtractTranslate(const QTransform &transform);
/// The same transform with R replaced by a rotation by `angle`: K, the translation and the
/// projective terms are kept, and so is the determinant. At multiples of 90 degrees the axes come
/// out exactly aligned. A non-finite angle is refused with a warning and changes nothing.
GVDECOR_EXPORT QTransform SetRotation(const QTransform &transform, double angle);
/// Factors of a scale about `anchor` that carry `pressPoint` onto `currentPoint` on the axes that
/// `section` moves, and exactly 1 on the other axis of a side. With `keepAspect` both factors are
/// equal: a side gives both its moved axis's factor, a corner the projection of the pointer's
/// offset from the anchor onto the press point's, the uniform scale that comes closest. A move
/// that would need a zero, negative or non-finite factor, non-finite input, or a section that is
/// not a side or corner gives an invalid QSizeF. A factor below 1e-9, the pointer
/// on the anchor up to rounding, counts as zero.
GVDECOR_EXPORT QSizeF CalculateResizeFactor(QPointF anchor, QPointF pressPoint,
                                            QPointF currentPoint, bool keepAspect,
                                            Qt::WindowFrameSection section);
} // namespace Tessel

#endif
