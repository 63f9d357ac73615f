// SPDX-License-Identifier: MIT
#ifndef GVDECOR_VIEWEDSCENE_H
#define GVDECOR_VIEWEDSCENE_H

#include "BenchScene.h"

#include <QPainterPath>

#include <array>
#include <memory>

// The grid of ItemScene shown in four views, as an editor shows a large drawing: an overview of
// the whole scene with a rubber band, a working view at 1:1 in the middle, a half-size view of
// the top-left corner and a close-up. Mouse events go to a view's viewport as a user's do, and
// repaint() lets Qt paint every view that needs it.
class ViewedScene : public ItemScene
{
public:
    enum View { Overview, Working, Corner, CloseUp };

    ViewedScene(int n, Index index);
    ~ViewedScene() override;

    QGraphicsView *viewAt(View which) const;

    // A press and a release in one place.
    void click(View which, const QPointF &scenePos);
    // A left-button drag from one point to another in two moves, rubber band or item drag alike.
    void drag(View which, const QPointF &from, const QPointF &to);
    // Runs what Qt deferred to the event loop, the views' paints included; the paints counted.
    int repaint();

    // A point of the empty margin around the grid, left of and above the first item.
    QPointF margin() const;
    // One right of and below the last item, far from a decoration of the top-left corner and
    // from its handles, which keep their size on screen in every view.
    QPointF farMargin() const;
    // The first `columns` of the first `rows` of the grid, with the gaps around them.
    QRectF block(int columns, int rows) const;
    QPainterPath blockArea(int columns, int rows) const;
    // The first `columns` of the first `rows` of the grid in stacking order.
    QList<QGraphicsItem *> blockItems(int columns, int rows) const;
    QPointF centreOf(const QGraphicsItem *item) const;
    // The point of the overview where a rubber band from margin() must end to touch exactly the
    // block: the view rounds to pixels and widens the band by one, so the nearest pixels are
    // tried against the scene's own answer. A null point when none fits.
    QPointF rubberBandEnd(int columns, int rows) const;

private:
    Q_DISABLE_COPY(ViewedScene)

    void sendMouse(View which, int type, const QPointF &scenePos, int buttons);

    std::array<std::unique_ptr<QGraphicsView>, 3> m_more;
    std::unique_ptr<QObject> m_paintCounter;
    int m_paints = 0;
};

#endif
