// SPDX-License-Identifier: MIT
#ifndef GVDECOR_MAGNETANGLES_P_H
#define GVDECOR_MAGNETANGLES_P_H

// Private to the library; not installed.

#include <cmath>

namespace gvdecor::detail {

namespace MagnetAngles {

// A magnet as it is stored: negative angles folded into [0, 360) in one step, since adding 360
// in a loop never ends for huge magnitudes. False for an angle that cannot be stored.
inline bool fold(double *angle)
{
    if (!std::isfinite(*angle))
        return false;
    if (*angle < 0) {
        *angle = std::fmod(*angle, 360.0) + 360.0;
        if (*angle >= 360.0)
            *angle -= 360.0;
    }
    return true;
}

// How far apart two directions are, the short way round: in [0, 180].
inline double distance(double a, double b)
{
    const double d = std::fmod(std::abs(a - b), 360.0);
    return d > 180.0 ? 360.0 - d : d;
}

} // namespace MagnetAngles

} // namespace gvdecor::detail

#endif
