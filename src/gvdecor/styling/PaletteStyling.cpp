// SPDX-License-Identifier: MIT
#include <gvdecor/styling/PaletteStyling.h>

#include <QGuiApplication>
#include <QPalette>

namespace {

// Answers styling queries from the application palette, with under roles in the base colour and
// the others in the highlight or link colour. pen() takes its colour from color(), so overriding
// color() changes the pens too, while brush() reads the palette itself.
bool isUnderRole(int role)
{
    return role == StylingObject::FrameUnderRole || role == StylingObject::CrossUnderRole;
}

QPen cosmeticPen(const QColor &color, qreal width, Qt::PenStyle style = Qt::SolidLine)
{
    // Being cosmetic, a pen of width 3 still covers 3 device pixels when the view is zoomed to
    // 200%.
    QPen pen(color, width, style, Qt::FlatCap, Qt::MiterJoin);
    pen.setCosmetic(true);
    return pen;
}

} // namespace

PaletteStyling::PaletteStyling(QObject *parent)
    : StylingObject(parent)
{
}

PaletteStyling::~PaletteStyling() = default;

QColor PaletteStyling::color(int role, bool alternate)
{
    // Read anew each time: the palette changes with the desktop theme while the host runs.
    const QPalette palette = QGuiApplication::palette();
    // The under stroke ignores `alternate`, so both looks share one halo.
    if (isUnderRole(role))
        return palette.color(QPalette::Base);
    return palette.color(alternate ? QPalette::Link : QPalette::Highlight);
}

QPen PaletteStyling::pen(int role, bool alternate)
{
    const QColor color = this->color(role, alternate);
    // The halo is wide enough to show one pixel on each side of the line it lies under.
    if (isUnderRole(role))
        return cosmeticPen(color, 3);
    if (role == TargetFrameRole && alternate)
        return cosmeticPen(color, 1, Qt::DashLine);
    // Dashed, so that a guide along a frame's edge still tells itself from the frame.
    if (role == GuideRole)
        return cosmeticPen(color, 1, Qt::DashLine);
    return cosmeticPen(color, 1);
}

QBrush PaletteStyling::brush(int role, bool alternate)
{
    Q_UNUSED(alternate)
    if (role == HandleRole)
        return QBrush(QGuiApplication::palette().color(QPalette::Base));
    return QBrush(Qt::NoBrush);
}

int PaletteStyling::handleSize()
{
    return m_handleSize;
}

int PaletteStyling::crossSize()
{
    return m_crossSize;
}

void PaletteStyling::setHandleSize(int size)
{
    if (size < 1) {
        qWarning("PaletteStyling::setHandleSize: ignoring %d, the size must be at least 1", size);
        // The size set before stays in force.
        return;
    }
    m_handleSize = size;
}

void PaletteStyling::setCrossSize(int size)
{
    if (size < 1) {
        qWarning("PaletteStyling::setCrossSize: ignoring %d, the size must be at least 1", size);
        return;
    }
    m_crossSize = size;
}
