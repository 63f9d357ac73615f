// SPDX-License-Identifier: MIT
#ifndef GVDECOR_ROTATIONTOOL_H
#define GVDECOR_ROTATIONTOOL_H

#include <gvdecor/tools/AbstractTool.h>

class RotationHandle;

// Turns the decoration about its frame centre: a handle on the middle of the frame's top edge,
// with magnets at the right angles, and an angle the host can read and set. The handle is the
// decoration's child named "rotation_handle".
class GVDECOR_EXPORT RotationTool : public AbstractTool
{
    Q_OBJECT
public:
    RotationTool();
    explicit RotationTool(QObject *parent);
    ~RotationTool() override;

    // Refuses a null decoration with a warning: the handle would belong to no one.
    void setupGroup(GroupDecoration *group) override;
    void update(const QRectF &rect) override;
    QSet<AbstractHandle *> handles() override;
    void setStylingObject(StylingObject *stylingObject) override;

    // The rotation of the decoration's own transform, without its ancestors'; 0 without one.
    double angle() const;
    // Turns the decoration to `angle` about the frame centre, keeping its scale; a non-finite
    // angle is ignored.
    void setAngle(double angle);

Q_SIGNALS:
    void angleChanged();
    // A rotation is complete: after setAngle(), and at the end of a drag that moved.
    void contentEdited();

protected:
    RotationTool(QObjectPrivate &dd, QObject *parent);

private:
    void setTargetAngle(double angle);

    QPointer<RotationHandle> m_handle;
    QPointer<GroupDecoration> m_group;
};

#endif
