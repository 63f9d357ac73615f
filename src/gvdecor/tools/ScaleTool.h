// SPDX-License-Identifier: MIT
#ifndef GVDECOR_SCALETOOL_H
#define GVDECOR_SCALETOOL_H

#include <gvdecor/tools/AbstractTool.h>

#include <QMap>
#include <QPointF>
#include <QSizeF>
#include <QString>
#include <QTransform>

class ScaleHandle;

// Object names of the eight scale handles, by section; a host finds the handles by them.
GVDECOR_EXPORT extern const QMap<Qt::WindowFrameSection, QString> handleObjectNames;

// Eight resize handles on the sides and corners of the frame. Dragging one scales the
// decoration about the opposite handle; applyScale() is the step that subclasses replace.
class GVDECOR_EXPORT ScaleTool : public AbstractTool
{
    Q_OBJECT
public:
    enum AspectMode { IgnoreAspect = 0, KeepAspect = 1 };

    ScaleTool(const QSet<Qt::WindowFrameSection> &availableHandles, AspectMode aspectMode,
              QObject *parent = nullptr);
    ~ScaleTool() override;

    AspectMode aspectMode() const;
    // Applied at once to existing handles.
    void setAspectMode(AspectMode mode);
    QSet<Qt::WindowFrameSection> availableHandles() const;
    // Shows the handles of these sections and hides the others.
    void setAvailableHandles(const QSet<Qt::WindowFrameSection> &sections);

    void setupGroup(GroupDecoration *group) override;
    void update(const QRectF &rect) override;
    QSet<AbstractHandle *> handles() override;
    // A null styling object clears only the tool's own; the handles keep theirs.
    void setStylingObject(StylingObject *stylingObject) override;

protected:
    // `anchor` in the decoration's coordinates; `factor` along its x and y axes.
    virtual void applyScale(GroupDecoration *group, const QPointF &anchor, const QSizeF &factor);
    // The scale by `factor` about `anchor`, which applyScale() works with.
    static QTransform scaleStep(const QPointF &anchor, const QSizeF &factor);

private:
    QMap<Qt::WindowFrameSection, QPointer<ScaleHandle>> m_sectionHandles;
    QSet<Qt::WindowFrameSection> m_availableHandles;
    AspectMode m_aspectMode = IgnoreAspect;
};

#endif
