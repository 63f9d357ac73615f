// SPDX-License-Identifier: MIT
#include "KeyboardEditing_p.h"
#include "ToolNotice_p.h"

#include <gvdecor/decoration/GroupDecoration.h>

#include <QGraphicsItem>
#include <QKeyEvent>
#include <QPointer>

#include <cmath>

namespace gvdecor::detail {

namespace {

// The unit screen direction of an arrow key, or a null point for any other key.
QPointF arrowDirection(int key)
{
    switch (key) {
    case Qt::Key_Left:
        return QPointF(-1, 0);
    case Qt::Key_Right:
        return QPointF(1, 0);
    case Qt::Key_Up:
        return QPointF(0, -1);
    case Qt::Key_Down:
        return QPointF(0, 1);
    default:
        return QPointF();
    }
}

} // namespace

KeyboardEditing::KeyboardEditing(GroupDecoration *group)
    : m_group(group)
{
}

bool KeyboardEditing::isEditKey(int key)
{
    return !arrowDirection(key).isNull() || key == Qt::Key_BracketLeft
        || key == Qt::Key_BracketRight;
}

bool KeyboardEditing::keyPress(QKeyEvent *event)
{
    // Ctrl and Alt with these keys stay the host's.
    const Qt::KeyboardModifiers other =
        event->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier);
    if (other != Qt::NoModifier || !isEditKey(event->key()))
        return false;
    event->accept();
    const QPointF direction = arrowDirection(event->key());
    if (!direction.isNull()) {
        // One screen pixel along the screen's axes, in the parent's coordinates.
        QPointF step = direction;
        if (const QGraphicsItem *parent = m_group->parentItem()) {
            step = parent->mapFromScene(direction) - parent->mapFromScene(QPointF());
            const qreal length = std::hypot(step.x(), step.y());
            if (!(length > 0) || !std::isfinite(length))
                return true;
            step /= length;
        }
        const qreal pixels = event->modifiers() & Qt::ShiftModifier ? 10 : 1;
        const QPointF onGrid = gridStep(direction, pixels);
        m_group->setPos(m_group->pos()
                        + (onGrid.isNull() ? step * m_group->viewScale() * pixels : onGrid));
        m_edited = true;
        return true;
    }
    const QTransform before = m_group->transform();
    // A slot may destroy the decoration, and this with it.
    const QPointer<GroupDecoration> group(m_group);
    const int steps = event->key() == Qt::Key_BracketRight ? 1 : -1;
    if (ToolNotice::send(m_group, ToolEvent::RotationStepRequested, steps))
        Q_EMIT m_group->rotationStepRequested(steps);
    if (group && group->transform() != before)
        m_edited = true;
    return true;
}

QPointF KeyboardEditing::gridStep(const QPointF &direction, qreal lines) const
{
    // With the grid on, a key takes the frame's leading corner to the next grid line, or the
    // tenth with Shift: a group that starts off the grid lands on it.
    const SnapSettings settings = m_group->snapSettings();
    const QGraphicsItem *parent = m_group->parentItem();
    if (!settings.isGridEnabled()
        || (parent && parent->sceneTransform().type() > QTransform::TxScale))
        return QPointF();
    const QRectF frame = m_group->mapRectToScene(m_group->itemsRect());
    const QSizeF spacing = settings.gridSpacing();
    const QPointF origin = settings.gridOrigin();
    const auto next = [lines](qreal edge, qreal gridOrigin, qreal gap, qreal sign) {
        const qreal index = (edge - gridOrigin) / gap;
        const qreal onLine = std::abs(index - std::round(index)) < 1e-9 ? std::round(index)
            : sign > 0                                                  ? std::floor(index)
                                                                        : std::ceil(index);
        return gridOrigin + (onLine + sign * lines) * gap - edge;
    };
    QPointF scene;
    if (direction.x() != 0)
        scene.setX(next(frame.left(), origin.x(), spacing.width(), direction.x()));
    else
        scene.setY(next(frame.top(), origin.y(), spacing.height(), direction.y()));
    if (!parent)
        return scene;
    return parent->mapFromScene(scene) - parent->mapFromScene(QPointF());
}

bool KeyboardEditing::keyRelease(QKeyEvent *event)
{
    // Whatever modifiers are held by now: the key's edit ends here.
    if (!isEditKey(event->key()))
        return false;
    event->accept();
    if (!event->isAutoRepeat())
        finish();
    return true;
}

void KeyboardEditing::finish()
{
    if (!m_edited)
        return;
    m_edited = false;
    Q_EMIT m_group->contentEdited();
}

} // namespace gvdecor::detail
