// SPDX-License-Identifier: MIT
#ifndef GVDECOR_ROTATIONTOOL_H
#define GVDECOR_ROTATIONTOOL_H

#include <gvdecor/tools/AbstractTool.h>

#include <QList>

class RotationHandle;

/// Turns the decoration about its frame centre: a handle on the middle of the frame's top edge,
/// with magnets at the right angles, and an angle the host can read and set. The handle is the
/// decoration's child named "rotation_handle".
class GVDECOR_EXPORT RotationTool : public AbstractTool
{
    Q_OBJECT
public:
    RotationTool();
    /// A tool owned by `parent`.
    explicit RotationTool(QObject *parent);
    ~RotationTool() override;

    /// Refuses a null decoration with a warning: the handle would belong to no one.
    void setupGroup(GroupDecoration *group) override;
    void update(const QRectF &rect) override;
    QSet<AbstractHandle *> handles() override;
    void setStylingObject(StylingObject *stylingObject) override;

    /// The rotation of the decoration's own transform, without its ancestors'; 0 without one.
    double angle() const;
    /// Turns the decoration to `angle` about the frame centre, keeping its scale; a non-finite
    /// angle is ignored.
    void setAngle(double angle);

    /// The handle's magnets, 0, 90, 180 and 270 by default; negative angles are folded into
    /// [0, 360). A list with a non-finite angle is refused.
    void setMagnets(const QList<double> &angles);
    /// The handle's magnets, as stored.
    QList<double> magnets() const;
    /// How close a rotation must come to a magnet, the short way round, to be caught; 3 degrees
    /// by default.
    void setMagnetArea(double area);
    /// The handle's capture distance in degrees.
    double magnetArea() const;

    /// One rotation step, 15 degrees by default: what a drag with Shift held lands on when the
    /// shift step is on, and what [ and ] turn a decoration with keyboard editing by.
    void setStepAngle(double angle);
    /// One rotation step, in degrees.
    double stepAngle() const;
    /// Off by default. On, a drag with Shift held lands on whole steps instead of the magnets;
    /// read from each move, so pressing or releasing Shift mid-drag acts at the next move.
    void setShiftStepEnabled(bool enabled);
    /// Whether Shift turns drags onto whole steps.
    bool isShiftStepEnabled() const;

Q_SIGNALS:
    /// The decoration turned, by a drag step or setAngle(); the update cycle has run.
    void angleChanged();
    /// A rotation is complete: after setAngle(), and at the end of a drag that moved.
    void contentEdited();

protected:
    /// Turns by a key's steps and follows the edit cursors setting.
    bool event(QEvent *event) override;
    /// For subclasses that keep their data in a Qt private class.
    RotationTool(QObjectPrivate &dd, QObject *parent);

private:
    void setTargetAngle(double angle);
    void applyMagnets();
    void applyShiftStep();
    void applyCursors(bool enabled);

    QPointer<RotationHandle> m_handle;
    QPointer<GroupDecoration> m_group;
    QList<double> m_magnets{0, 90, 180, 270};
    double m_magnetArea = 3.0;
    double m_stepAngle = 15.0;
    bool m_shiftStepEnabled = false;
    bool m_cursorsShown = false;
};

#endif
