// SPDX-License-Identifier: MIT
#include "SmearedPixels.h"

#include <QList>
#include <QRect>

// Counts blurred pixels in two passes: the first grows a bounding rectangle around whatever
// differs from the background, the second counts the off-colour pixels that are not at that
// rectangle's corners.
int smearedPixels(const QImage &image, QRgb background, QRgb ink)
{
    QRect painted;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixel(x, y) != background)
                painted |= QRect(x, y, 1, 1);
        }
    }
    // QRect corners are inclusive pixel positions: paint covering 10 columns from x = 3 has its
    // right corners at x = 12.
    const QList<QPoint> corners{painted.topLeft(), painted.topRight(), painted.bottomLeft(),
                                painted.bottomRight()};
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            count += p != background && p != ink && !corners.contains(QPoint(x, y));
        }
    }
    return count;
}
