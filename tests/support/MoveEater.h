// SPDX-License-Identifier: MIT
#ifndef GVDECOR_TESTS_MOVEEATER_H
#define GVDECOR_TESTS_MOVEEATER_H

#include <QEvent>
#include <QObject>

// Installed on a scene, takes every mouse move before the scene sees it, as a host's own
// handling of a drag (a connector tool, say) would.
class MoveEater : public QObject
{
public:
    explicit MoveEater(QObject *watched) { watched->installEventFilter(this); }

    int eaten = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::GraphicsSceneMouseMove)
            return QObject::eventFilter(watched, event);
        ++eaten;
        return true;
    }
};

#endif
