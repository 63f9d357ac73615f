// SPDX-License-Identifier: MIT
#ifndef GVDECOR_STYLINGOBJECT_H
#define GVDECOR_STYLINGOBJECT_H

#include <gvdecor/gvdecor_export.h>

#include <QBrush>
#include <QColor>
#include <QObject>
#include <QPen>

/// The host's look for everything the library paints: pens and brushes by role, and two sizes.
/// The host owns it; every holder in the library keeps it in a QPointer, so destroying it
/// simply makes decorations paint nothing. PaletteStyling is a ready one.
class GVDECOR_EXPORT StylingObject : public QObject
{
    Q_OBJECT
public:
    /// What a pen or brush is asked for. Frames and crosses are drawn twice, the under pen
    /// first, so that they show on any background.
    enum StyleRole {
        HandleRole = 0, ///< Handle discs: outline pen and fill brush.
        RotationStemRole = 1, ///< The stem from the frame to the rotation knob.
        FrameUnderRole = 2, ///< The frame's under stroke, drawn first.
        FrameOverRole = 3, ///< The frame's line, drawn over the under stroke.
        TargetFrameRole = 7, ///< The outline that DrawUtils::paintTargetFrame() draws.
        CrossUnderRole = 9, ///< The target cross's under stroke, drawn first.
        CrossOverRole = 10, ///< The target cross's line.
        GuideRole = 11 ///< Guide lines along the edges and centres that a snap aligned.
    };

    /// A styling object; the host keeps it alive as long as it wants things painted.
    explicit StylingObject(QObject *parent = nullptr);
    ~StylingObject() override;

    /// Asked anew on every paint; `alternate` selects a second look of the host's choosing.
    virtual QBrush brush(int role, bool alternate) = 0;
    /// The pen for `role`; cosmetic pens keep their width on screen at any zoom.
    virtual QPen pen(int role, bool alternate) = 0;
    /// Diameter of a handle disc, in handle units. Handles take presses on a 20 x 20 square; a
    /// disc wider than 10 overlaps the rotation knob with the top resize handle.
    virtual int handleSize() = 0;
    /// Length of each bar of the target cross, in device pixels.
    virtual int crossSize() = 0;
    /// For the host's own drawing; the library never calls it.
    virtual QColor color(int role, bool alternate) = 0;

    /// Off by default. On, the DrawUtils painters stroke frames, paths and target crosses that
    /// stand axis-aligned on screen on whole device pixels, so that no line is smeared over two
    /// pixels at half intensity when the frame sits at a fractional position or zoom.
    void setPixelAligned(bool aligned);
    /// Whether axis-aligned strokes snap to whole device pixels.
    bool isPixelAligned() const;

protected:
    /// For subclasses that keep their data in a Qt private class.
    StylingObject(QObjectPrivate &dd, QObject *parent = nullptr);

private:
    Q_DISABLE_COPY(StylingObject)

    bool m_pixelAligned = false;
};

#endif
