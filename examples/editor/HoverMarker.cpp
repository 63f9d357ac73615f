// SPDX-License-Identifier: MIT
#include "HoverMarker.h"

#include "TargetFrameItem.h"

#include <QGraphicsScene>
#include <QGraphicsSceneMouseEvent>

// Puts one frame item into the scene, reused for every target, and watches the scene's events as a
// filter. A move with no button held looks up the items under the pointer and places or hides the
// frame; a press or a drag hides it. Events are never consumed.
HoverMarker::HoverMarker(QGraphicsScene *scene, StylingObject *styling, QObject *parent)
    : QObject(parent)
    , m_scene(scene)
    , m_frame(new TargetFrameItem(styling))
{
    m_scene->addItem(m_frame);
    m_scene->installEventFilter(this);
}

bool HoverMarker::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_scene)
        return false;
    if (event->type() == QEvent::GraphicsSceneMouseMove) {
        auto *mouse = static_cast<QGraphicsSceneMouseEvent *>(event);
        if (mouse->buttons() == Qt::NoButton)
            markAt(mouse->scenePos());
        else
            m_frame->hide();
    } else if (event->type() == QEvent::GraphicsSceneMousePress) {
        m_frame->hide();
    }
    return false;
}

void HoverMarker::markAt(const QPointF &scenePos)
{
    const QList<QGraphicsItem *> under =
        m_scene->items(scenePos, Qt::IntersectsItemShape, Qt::DescendingOrder);
    for (QGraphicsItem *item : under) {
        // A press passes through items that accept no buttons, so the search does too.
        if (!item->isVisible() || item->acceptedMouseButtons() == Qt::NoButton)
            continue;
        if (item->flags() & QGraphicsItem::ItemIsSelectable && !item->isSelected()) {
            m_frame->showFrame(item->boundingRect(), item->sceneTransform());
            return;
        }
        // The topmost item that takes presses decides. If it is selected or not selectable,
        // nothing below it is marked.
        break;
    }
    m_frame->hide();
}
