// SPDX-License-Identifier: MIT
#ifndef GVDECOR_SIZETOOL_H
#define GVDECOR_SIZETOOL_H

#include <gvdecor/tools/ScaleTool.h>

/// The scale tool for a decoration wrapping exactly one QGraphicsObject with a
/// "setSize(QSizeF)" slot, or else a writable QSizeF "size" property (QGraphicsWidget,
/// QGraphicsProxyWidget): the item is resized through it and moved to stay attached to the
/// anchor, and the decoration's transform is left alone. Any other content is not changed, and
/// a drag on it reports no edit.
class GVDECOR_EXPORT SizeTool : public ScaleTool
{
    Q_OBJECT
public:
    /// As ScaleTool's.
    SizeTool(const QSet<Qt::WindowFrameSection> &availableHandles, ScaleTool::AspectMode aspectMode,
             QObject *parent = nullptr);
    ~SizeTool() override;

protected:
    void applyScale(GroupDecoration *group, const QPointF &anchor, const QSizeF &factor) override;
    /// The limits bound the size the item is given, in its own coordinates.
    QSizeF limitedFactor(GroupDecoration *group, const QSizeF &factor, bool uniform) const override;
};

#endif
