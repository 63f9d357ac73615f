// SPDX-License-Identifier: MIT
#ifndef GVDECOR_PALETTESTYLING_H
#define GVDECOR_PALETTESTYLING_H

#include <gvdecor/styling/StylingObject.h>

/// A ready look that follows the application palette at every query: frames, handle outlines
/// and marks in the highlight colour over a halo in the base colour, handles filled with the
/// base colour, guides dashed in the highlight colour, every pen cosmetic and measured in device
/// pixels. The alternate look uses the
/// link colour. A host that wants one role otherwise overrides pen() or brush() and calls this
/// class for the rest.
class GVDECOR_EXPORT PaletteStyling : public StylingObject
{
    Q_OBJECT
public:
    /// Handles 8 units across and a target cross of 9 pixels.
    explicit PaletteStyling(QObject *parent = nullptr);
    ~PaletteStyling() override;

    QBrush brush(int role, bool alternate) override;
    QPen pen(int role, bool alternate) override;
    int handleSize() override;
    int crossSize() override;
    QColor color(int role, bool alternate) override;

    /// A size below 1 is refused with a warning.
    void setHandleSize(int size);
    /// The length of the target cross's bars in device pixels; below 1 is refused with a
    /// warning.
    void setCrossSize(int size);

private:
    Q_DISABLE_COPY(PaletteStyling)

    int m_handleSize = 8;
    int m_crossSize = 9;
};

#endif
