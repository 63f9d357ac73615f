// SPDX-License-Identifier: MIT
#ifndef GVDECOR_TESTS_VIEWFIXTURE_H
#define GVDECOR_TESTS_VIEWFIXTURE_H

#include <QGraphicsScene>
#include <QGraphicsView>

class QGraphicsItem;

// A scene in a real view, shown on the offscreen platform, for end-to-end drags through the
// viewport with real QMouseEvents. The scene rectangle is fixed so that the mapping between
// scene and viewport does not change while items move.
class ViewFixture
{
public:
    explicit ViewFixture(const QRectF &sceneRect = QRectF(-400, -300, 800, 600));

    // Shows the view and waits until it is exposed.
    bool show();

    QPoint toViewport(const QPointF &scenePos) const;
    // The viewport position of an item's point given in the item's coordinates.
    QPoint toViewport(const QGraphicsItem *item, const QPointF &itemPos = QPointF()) const;

    void press(const QPoint &pos, Qt::MouseButton button = Qt::LeftButton,
               Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    void move(const QPoint &pos, Qt::MouseButtons buttons = Qt::LeftButton);
    void release(const QPoint &pos, Qt::MouseButton button = Qt::LeftButton,
                 Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    // The second press of a double-click, as the platform reports it after a press and a
    // release at the same place; a release follows it as usual.
    void doubleClick(const QPoint &pos, Qt::MouseButton button = Qt::LeftButton);
    // Press at `from`, `steps` moves ending at `to`, release at `to`.
    void drag(const QPoint &from, const QPoint &to, int steps = 10);

    QGraphicsScene scene;
    QGraphicsView view;
};

#endif
