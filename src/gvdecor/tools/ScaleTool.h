// SPDX-License-Identifier: MIT
#ifndef GVDECOR_SCALETOOL_H
#define GVDECOR_SCALETOOL_H

#include <gvdecor/tools/AbstractTool.h>

#include <QMap>
#include <QPointF>
#include <QSizeF>
#include <QString>
#include <QTransform>

#include <memory>

class QGraphicsItem;
class ScaleHandle;

namespace gvdecor::detail {
class HandleSnap;
class MemberMinimums;
} // namespace gvdecor::detail

/// Object names of the eight scale handles, by section. Kept for one release: use
/// ScaleTool::handleObjectName(), which reads no global object's state while libraries load.
Q_DECL_DEPRECATED GVDECOR_EXPORT extern const QMap<Qt::WindowFrameSection, QString>
    handleObjectNames;

/// Eight resize handles on the sides and corners of the frame. Dragging one scales the
/// decoration about the opposite handle; applyScale() is the step that subclasses replace.
class GVDECOR_EXPORT ScaleTool : public AbstractTool
{
    Q_OBJECT
public:
    /// Whether a drag keeps the group's proportions.
    enum AspectMode {
        IgnoreAspect = 0, ///< Each axis follows the pointer; a side moves one axis only.
        KeepAspect = 1 ///< Both axes scale by the same factor.
    };

    /// What a drag changes.
    enum ResizeMode {
        ScaleGroup = 0, ///< The decoration's transform: everything in the group scales with it.
        ResizeMembers = 1 ///< Each member's own size and place; text and pens keep their size.
    };

    /// Shows the handles of `availableHandles`; the handles of all eight sections are created
    /// in setupGroup() all the same.
    ScaleTool(const QSet<Qt::WindowFrameSection> &availableHandles, AspectMode aspectMode,
              QObject *parent = nullptr);
    ~ScaleTool() override;

    /// The object name of the scale handle of `section` ("top_left_handle", ...), by which a
    /// host finds it; empty for a section that has no handle.
    static QString handleObjectName(Qt::WindowFrameSection section);

    /// The mode given at construction or by setAspectMode().
    AspectMode aspectMode() const;
    /// Applied at once to existing handles.
    void setAspectMode(AspectMode mode);
    /// The sections whose handles show.
    QSet<Qt::WindowFrameSection> availableHandles() const;
    /// Shows the handles of these sections and hides the others.
    void setAvailableHandles(const QSet<Qt::WindowFrameSection> &sections);

    /// Off by default. On, Shift held during a move toggles keep-aspect and Alt scales about the
    /// frame centre instead of the opposite handle; read from each move, so a key pressed or
    /// released mid-drag acts at the next move.
    void setModifiersEnabled(bool enabled);
    /// Whether Shift and Alt change a drag.
    bool areModifiersEnabled() const;

    /// ScaleGroup by default. ResizeMembers gives each member that stands upright in the
    /// decoration and can take a size (a "setSize(QSizeF)" slot, a writable QSizeF "size"
    /// property, or a QGraphicsRectItem, QGraphicsEllipseItem or QGraphicsPolygonItem, whose
    /// outline is resized under the same pen) the scaled share of the frame, and moves every other
    /// member with the frame; the decoration's transform is left alone. A SizeTool keeps its own
    /// way.
    void setResizeMode(ResizeMode mode);
    /// How a drag changes the group.
    ResizeMode resizeMode() const;

    /// Off by default. On, dragging a handle past the opposite side mirrors the group on that
    /// axis instead of stopping there; the frame keeps at least one handle unit of extent, so the
    /// transform is never singular. Only a ScaleGroup drag flips.
    void setFlipEnabled(bool enabled);
    /// Whether a drag past the opposite side mirrors the group.
    bool isFlipEnabled() const;

    /// The frame's smallest and largest size, in the decoration's parent coordinates; a SizeTool
    /// limits the size its item is given instead. None by default: (0, 0) and infinite. A move
    /// that would cross a limit stops on it with the anchor where it is, and a move that the
    /// limits leave nothing of changes nothing.
    void setMinimumSize(const QSizeF &size);
    /// The frame's smallest size; (0, 0) when none.
    QSizeF minimumSize() const;
    /// The frame's largest size, as for setMinimumSize().
    void setMaximumSize(const QSizeF &size);
    /// The frame's largest size; infinite when none.
    QSizeF maximumSize() const;

    /// Any wrapped item's own minimum size, kept in QGraphicsItem::data() under MinimumSizeKey
    /// (a QSizeF along the item's own axes, in the decoration's parent coordinates; a SizeTool
    /// reads it as the size the item is given). No drag takes the item below it.
    static constexpr int MinimumSizeKey = 0x67760001;
    /// Stores `item`'s own minimum size under MinimumSizeKey.
    static void setItemMinimumSize(QGraphicsItem *item, const QSizeF &size);
    /// (0, 0) for an item without one.
    static QSizeF itemMinimumSize(const QGraphicsItem *item);

    void setupGroup(GroupDecoration *group) override;
    void update(const QRectF &rect) override;
    QSet<AbstractHandle *> handles() override;
    /// A null styling object clears only the tool's own; the handles keep theirs.
    void setStylingObject(StylingObject *stylingObject) override;

protected:
    /// Follows the edit cursors setting.
    bool event(QEvent *event) override;
    /// `anchor` in the decoration's coordinates; `factor` along its x and y axes.
    virtual void applyScale(GroupDecoration *group, const QPointF &anchor, const QSizeF &factor);
    /// The scale by `factor` about `anchor`, which applyScale() works with.
    static QTransform scaleStep(const QPointF &anchor, const QSizeF &factor);
    /// A handle's factors held within the limits of the frame and of every wrapped item, before
    /// they reach applyScale(); `uniform` for a move that keeps the aspect.
    virtual QSizeF limitedFactor(GroupDecoration *group, const QSizeF &factor, bool uniform) const;

private:
    void applyCursors(bool enabled);
    void applyFlip();

    QMap<Qt::WindowFrameSection, QPointer<ScaleHandle>> m_sectionHandles;
    QSet<Qt::WindowFrameSection> m_availableHandles;
    AspectMode m_aspectMode = IgnoreAspect;
    bool m_modifiersEnabled = false;
    QSizeF m_minimumSize{0, 0};
    QSizeF m_maximumSize;
    QPointer<GroupDecoration> m_group;
    bool m_cursorsShown = false;
    // Read once per drag; see limitedFactor().
    std::unique_ptr<gvdecor::detail::MemberMinimums> m_memberMinimums;
    bool m_dragging = false;
    ResizeMode m_resizeMode = ScaleGroup;
    bool m_flip = false;
    std::unique_ptr<gvdecor::detail::HandleSnap> m_snap;
};

#endif
