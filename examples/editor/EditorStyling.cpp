// SPDX-License-Identifier: MIT
#include "EditorStyling.h"

namespace {
const QColor Accent(0x2f, 0x6f, 0xeb);
const QColor AlternateAccent(0xf0, 0x8a, 0x24);
const QColor Halo(255, 255, 255, 210);
} // namespace

EditorStyling::EditorStyling(QObject *parent)
    : StylingObject(parent)
{
    // Crisp frame lines at any zoom and position.
    setPixelAligned(true);
}

QBrush EditorStyling::brush(int role, bool alternate)
{
    Q_UNUSED(alternate)
    if (role == HandleRole)
        return Qt::white;
    return Qt::NoBrush;
}

QPen EditorStyling::pen(int role, bool alternate)
{
    const QColor accent = color(role, alternate);
    switch (role) {
    case HandleRole:
        return QPen(accent, 1.5);
    case RotationStemRole:
        if (!m_stemVisible)
            return Qt::NoPen;
        // Heavier than the frame line, so the knob reads as on a stalk, apart from the top
        // edge's handle.
        return QPen(accent, 2, Qt::SolidLine, Qt::FlatCap);
    case FrameUnderRole:
    case CrossUnderRole:
        return QPen(Halo, 3);
    case TargetFrameRole: {
        QPen pen(accent, 1, alternate ? Qt::DashLine : Qt::SolidLine);
        pen.setCosmetic(true);
        return pen;
    }
    case FrameOverRole:
    case CrossOverRole:
    default:
        return QPen(accent, 1);
    }
}

int EditorStyling::handleSize()
{
    // Small enough that the rotation knob's stem shows between it and the top edge's handle.
    return 8;
}

int EditorStyling::crossSize()
{
    return 11;
}

QColor EditorStyling::color(int role, bool alternate)
{
    Q_UNUSED(role)
    return alternate ? AlternateAccent : Accent;
}
