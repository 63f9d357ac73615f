// SPDX-License-Identifier: MIT
#ifndef GVDECOR_ROTATIONHANDLE_H
#define GVDECOR_ROTATIONHANDLE_H

#include <gvdecor/handles/AbstractHandle.h>

#include <QList>

/// A knob dragged in a circle about its pivot, its transform origin point. Each move reports the
/// turn that brings the grabbed point under the pointer again, or the turn onto a magnet angle
/// when the resulting rotation comes within the magnet area of one.
class GVDECOR_EXPORT RotationHandle : public AbstractHandle
{
    Q_OBJECT
public:
    /// A knob with no magnets and a magnet area of 3 degrees; see AbstractHandle for `rect`.
    explicit RotationHandle(const QRectF &rect = QRectF(0, 0, 20, 20),
                            QGraphicsItem *parent = nullptr);
    ~RotationHandle() override;

    /// Negative angles are folded into [0, 360); non-finite ones are ignored.
    void addMagnet(double angle);
    /// Removes every magnet: the knob then turns freely.
    void clearMagnets();
    /// As stored, in the order added.
    QList<double> magnets() const;
    /// Capture distance in degrees, measured the short way round the circle: a magnet catches a
    /// rotation strictly closer than this, from either side (0 catches 358 as well as 2).
    void setMagnetArea(double area);
    /// The capture distance in degrees; 3 at construction.
    double magnetArea() const;
    /// 0 (the default) is off. Otherwise a move with Shift held turns onto the nearest whole
    /// multiple of the step, and the magnets do not act.
    void setShiftStep(double step);
    /// The step a move with Shift held lands on; 0 when off.
    double shiftStep() const;

Q_SIGNALS:
    /// A drag step: turn the group by `diff` degrees, clockwise on screen.
    void rotationChanged(double diff);
    /// A left-button drag ended away from where it was pressed.
    void rotationFinished();

protected:
    /// The knob and its stem, with DrawUtils::paintRotationHandle().
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option,
               QWidget *widget = nullptr) override;
    ///@{
    /// The left-button drag that turns the handle; other buttons are left as delivered.
    void mousePressEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent *event) override;
    ///@}

private:
    QList<double> m_magnets;
    double m_magnetArea = 3.0;
    double m_shiftStep = 0.0;
};

#endif
