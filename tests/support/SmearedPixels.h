// SPDX-License-Identifier: MIT
#ifndef GVDECOR_TESTS_SMEAREDPIXELS_H
#define GVDECOR_TESTS_SMEAREDPIXELS_H

#include <QImage>

// Pixels that are neither `background` nor `ink`: a line smeared between two pixels at partial
// intensity. Qt draws the corner pixel of a one-pixel outline at three quarters wherever it
// lies, so the pixel at each corner of what was painted does not count.
int smearedPixels(const QImage &image, QRgb background, QRgb ink);

#endif
