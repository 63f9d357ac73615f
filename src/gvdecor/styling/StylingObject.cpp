// SPDX-License-Identifier: MIT
#include <gvdecor/styling/StylingObject.h>

StylingObject::StylingObject(QObject *parent)
    : QObject(parent)
{
}

StylingObject::StylingObject(QObjectPrivate &dd, QObject *parent)
    : QObject(dd, parent)
{
}

StylingObject::~StylingObject() = default;
