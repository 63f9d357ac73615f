// SPDX-License-Identifier: MIT
#ifndef GVDECOR_POINTTOOL_H
#define GVDECOR_POINTTOOL_H

#include <gvdecor/tools/AbstractTool.h>

#include <QGraphicsObject>
#include <QPointF>

#include <memory>

class PointHandle;

namespace gvdecor::detail {
class HandleSnap;
}

/// Lets the user drag one point of a wrapped item (the target) within an allowed rectangle, both
/// in the target's coordinates. The tool changes nothing itself: each new point is reported
/// through positionChanged(QPointF) for the host to apply. A destroyed target makes it inert.
/// The handle is the decoration's child named "point_handle".
class GVDECOR_EXPORT PointTool : public AbstractTool
{
    Q_OBJECT
public:
    /// A tool for `point` of `target`, held inside `bounds`, both in the target's coordinates.
    /// The target stays the host's.
    PointTool(QGraphicsObject *target, const QRectF &bounds, const QPointF &point,
              QObject *parent = nullptr);
    ~PointTool() override;

    void setupGroup(GroupDecoration *group) override;
    void update(const QRectF &rect) override;
    QSet<AbstractHandle *> handles() override;
    void setStylingObject(StylingObject *stylingObject) override;

    /// The point, in the target's coordinates.
    QPointF point() const;

Q_SIGNALS:
    /// The user dragged the point to `point`, in the target's coordinates; an update cycle
    /// follows once the host's slots return.
    void positionChanged(const QPointF &point);

private:
    void onHandleMoved(GroupDecoration *group);

    QRectF m_bounds;
    QPointF m_point;
    QPointer<QGraphicsObject> m_target;
    QPointer<PointHandle> m_handle;
    std::unique_ptr<gvdecor::detail::HandleSnap> m_snap;
};

#endif
