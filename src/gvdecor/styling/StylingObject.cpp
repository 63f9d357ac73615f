// SPDX-License-Identifier: MIT
#include <gvdecor/styling/StylingObject.h>

// Stores the pixel alignment flag for every look; changing it triggers no repaint, so it shows at
// the next paint.
StylingObject::StylingObject(QObject *parent)
    : QObject(parent)
{
}

StylingObject::StylingObject(QObjectPrivate &dd, QObject *parent)
    : QObject(dd, parent)
{
}

StylingObject::~StylingObject() = default;

void StylingObject::setPixelAligned(bool aligned)
{
    m_pixelAligned = aligned;
}

bool StylingObject::isPixelAligned() const
{
    return m_pixelAligned;
}
