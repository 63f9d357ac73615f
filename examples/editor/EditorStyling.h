// SPDX-License-Identifier: MIT
#ifndef GVDECOR_EDITOR_EDITORSTYLING_H
#define GVDECOR_EDITOR_EDITORSTYLING_H

#include <gvdecor/styling/StylingObject.h>

// The editor's look: a light halo under a thin accent line for frames, white discs with an
// accent rim for handles. The alternate look, used for target frames, is a dashed warm tone.
class EditorStyling : public StylingObject
{
public:
    explicit EditorStyling(QObject *parent = nullptr);

    QBrush brush(int role, bool alternate) override;
    QPen pen(int role, bool alternate) override;
    int handleSize() override;
    int crossSize() override;
    QColor color(int role, bool alternate) override;

    // Off, the rotation knob stands alone: without a frame or a top handle the stem would hang
    // from an empty point.
    void setStemVisible(bool visible) { m_stemVisible = visible; }
    bool isStemVisible() const { return m_stemVisible; }

private:
    bool m_stemVisible = true;
};

#endif
