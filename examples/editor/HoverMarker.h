// SPDX-License-Identifier: MIT
#ifndef GVDECOR_EDITOR_HOVERMARKER_H
#define GVDECOR_EDITOR_HOVERMARKER_H

#include <QObject>

class QGraphicsScene;
class StylingObject;
class TargetFrameItem;

// Marks the item that a click would select: the topmost item under the mouse that takes
// presses, when it is selectable and not yet selected. It watches the scene's mouse moves.
class HoverMarker : public QObject
{
    Q_OBJECT
public:
    HoverMarker(QGraphicsScene *scene, StylingObject *styling, QObject *parent = nullptr);

    TargetFrameItem *frame() const { return m_frame; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void markAt(const QPointF &scenePos);

    QGraphicsScene *m_scene;
    // Owned by the scene.
    TargetFrameItem *m_frame;
};

#endif
