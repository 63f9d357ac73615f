// SPDX-License-Identifier: MIT
#include "ViewFixture.h"

#include <QApplication>
#include <QGraphicsItem>
#include <QMouseEvent>
#include <QTest>

// Sets up a view in which one scene unit is one pixel and sends it mouse events through its
// viewport. View and scene rectangle have the same size, with no frame or scroll bars to take
// space, so by default the scene's origin shows at (400, 300). drag() chains press(), move() and
// release().
ViewFixture::ViewFixture(const QRectF &sceneRect)
    : view(&scene)
{
    scene.setSceneRect(sceneRect);
    view.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view.setFrameShape(QFrame::NoFrame);
    view.setAlignment(Qt::AlignCenter);
    view.resize(sceneRect.size().toSize());
}

bool ViewFixture::show()
{
    view.show();
    // False when the window is not exposed before the wait runs out, so a test checks it before it
    // sends input.
    return QTest::qWaitForWindowExposed(&view);
}

QPoint ViewFixture::toViewport(const QPointF &scenePos) const
{
    // Rounds to whole pixels, so a fraction in the scene position is lost.
    return view.mapFromScene(scenePos);
}

QPoint ViewFixture::toViewport(const QGraphicsItem *item, const QPointF &itemPos) const
{
    return view.mapFromScene(item->mapToScene(itemPos));
}

void ViewFixture::press(const QPoint &pos, Qt::MouseButton button, Qt::KeyboardModifiers modifiers)
{
    QTest::mousePress(view.viewport(), button, modifiers, pos);
}

void ViewFixture::move(const QPoint &pos, Qt::MouseButtons buttons)
{
    // Sent by hand: the buttons held must travel with the move for the view to drag.
    QMouseEvent event(QEvent::MouseMove, pos, view.viewport()->mapToGlobal(pos), Qt::NoButton,
                      buttons, Qt::NoModifier);
    // sendEvent() delivers at once: the view has handled the move when this returns.
    QApplication::sendEvent(view.viewport(), &event);
}

void ViewFixture::release(const QPoint &pos, Qt::MouseButton button,
                          Qt::KeyboardModifiers modifiers)
{
    QTest::mouseRelease(view.viewport(), button, modifiers, pos);
}

void ViewFixture::doubleClick(const QPoint &pos, Qt::MouseButton button)
{
    // By hand: QTest's double-click adds a press and a release of its own.
    QMouseEvent event(QEvent::MouseButtonDblClick, pos, view.viewport()->mapToGlobal(pos), button,
                      button, Qt::NoModifier);
    QApplication::sendEvent(view.viewport(), &event);
}

void ViewFixture::drag(const QPoint &from, const QPoint &to, int steps)
{
    press(from);
    // Starts at 1, as the press already stands at `from`; the last factor is 1 and lands on `to`.
    // Five steps from x 0 to 10 visit 2, 4, 6, 8 and 10.
    for (int i = 1; i <= steps; ++i)
        move(from + (to - from) * (qreal(i) / steps));
    release(to);
}
