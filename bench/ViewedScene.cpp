// SPDX-License-Identifier: MIT
#include "ViewedScene.h"

#include <QApplication>
#include <QMouseEvent>
#include <QScrollBar>

#include <cmath>

namespace {

// Shows one grid in four visible views and drives it through them: mouse events go to a viewport
// in pixels, and repaint() runs the event loop and counts the paints that follow. A single event
// filter on all four viewports feeds that count. One view belongs to the base class; the other
// three are owned here and go before the scene's items do. The block helpers describe the grid's
// top-left corner by its pitch, so their areas fit only while the items stand where they were
// created.
constexpr int ViewWidth = 800;
constexpr int ViewHeight = 600;
// The empty border around the grid, in scene units; margin() and farMargin() lie half-way into it.
constexpr qreal Margin = 60;

class PaintCounter : public QObject
{
public:
    explicit PaintCounter(int *paints)
        : m_paints(paints)
    {
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++*m_paints;
        // The base class returns false, so the paint is counted and still takes place.
        return QObject::eventFilter(watched, event);
    }

private:
    int *m_paints;
};

} // namespace

// The counter gets only the address of m_paints here; that member is declared later and receives
// its 0 afterwards.
ViewedScene::ViewedScene(int n, Index index)
    : ItemScene(n, index)
    , m_paintCounter(new PaintCounter(&m_paints))
{
    // A rectangle set explicitly no longer grows with the items, so a drag outwards does not
    // change what the views can scroll over.
    scene.setSceneRect(scene.itemsBoundingRect().adjusted(-Margin, -Margin, Margin, Margin));
    for (auto &view : m_more)
        view.reset(new QGraphicsView(&scene));
    const QPointF middle = centreOf(items.at(middleItem()));
    for (View which : {Overview, Working, Corner, CloseUp}) {
        QGraphicsView *v = viewAt(which);
        // Replaces the base's NoViewportUpdate, under which changes in the overview would cause no
        // paint to count.
        v->setViewportUpdateMode(QGraphicsView::MinimalViewportUpdate);
        v->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        v->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        v->resize(ViewWidth, which == Overview ? ViewWidth : ViewHeight);
        v->move(static_cast<int>(which) * 20, static_cast<int>(which) * 20);
        v->viewport()->installEventFilter(m_paintCounter.get());
        v->show();
    }
    QGraphicsView *overview = viewAt(Overview);
    overview->setDragMode(QGraphicsView::RubberBandDrag);
    // Fitting and centring depend on the viewport's size, so they come after the resizing above.
    overview->fitInView(scene.sceneRect(), Qt::KeepAspectRatio);
    viewAt(Working)->centerOn(middle);
    viewAt(Corner)->scale(0.5, 0.5);
    // At half scale the 800 x 600 view spans 1600 x 1200 scene units, so centring it on (800, 600)
    // from the corner puts the scene's corner into the view's corner.
    viewAt(Corner)->centerOn(scene.sceneRect().topLeft() + QPointF(ViewWidth, ViewHeight));
    viewAt(CloseUp)->scale(2, 2);
    // At double scale the view spans 400 x 300 units. The shift of (90, 60) keeps the middle item
    // in sight, away from the centre.
    viewAt(CloseUp)->centerOn(middle + QPointF(3 * Pitch, 2 * Pitch));
    repaint();
    settle();
}

ViewedScene::~ViewedScene()
{
    // The base's view outlives the counter and m_paints, so it must stop reporting to them.
    for (View which : {Overview, Working, Corner, CloseUp})
        viewAt(which)->viewport()->removeEventFilter(m_paintCounter.get());
    m_more = {};
    scene.clear();
}

QGraphicsView *ViewedScene::viewAt(View which) const
{
    // The enumerators after Overview are shifted by one: Working, 1, is m_more[0]. The cast lets a
    // const method hand out the base's own view for driving.
    return which == Overview ? const_cast<QGraphicsView *>(&view) : m_more.at(which - 1).get();
}

void ViewedScene::sendMouse(View which, int type, const QPointF &scenePos, int buttons)
{
    QGraphicsView *v = viewAt(which);
    QWidget *viewport = v->viewport();
    // Rounds to whole pixels. With 40,000 items the overview fits 6110 scene units into about 800
    // pixels, so one pixel covers more than 7 units there.
    const QPoint local = v->mapFromScene(scenePos);
    const auto eventType = static_cast<QEvent::Type>(type);
    QMouseEvent event(eventType, QPointF(local), QPointF(viewport->mapTo(v->window(), local)),
                      QPointF(viewport->mapToGlobal(local)),
                      eventType == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                      Qt::MouseButtons(buttons), Qt::NoModifier);
    QApplication::sendEvent(viewport, &event);
}

void ViewedScene::click(View which, const QPointF &scenePos)
{
    sendMouse(which, QEvent::MouseButtonPress, scenePos, Qt::LeftButton);
    sendMouse(which, QEvent::MouseButtonRelease, scenePos, Qt::NoButton);
}

void ViewedScene::drag(View which, const QPointF &from, const QPointF &to)
{
    sendMouse(which, QEvent::MouseButtonPress, from, Qt::LeftButton);
    sendMouse(which, QEvent::MouseMove, (from + to) / 2, Qt::LeftButton);
    sendMouse(which, QEvent::MouseMove, to, Qt::LeftButton);
    sendMouse(which, QEvent::MouseButtonRelease, to, Qt::NoButton);
}

int ViewedScene::repaint()
{
    const int before = m_paints;
    // The scene posts its pass over dirty items, which posts the views' update requests.
    for (int turn = 0; turn < 3; ++turn) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
    // m_paints runs on for the scene's whole life and also counts paints during settle(), so only
    // the difference belongs to this call.
    return m_paints - before;
}

QPointF ViewedScene::margin() const
{
    return QPointF(-Margin / 2, -Margin / 2);
}

QPointF ViewedScene::farMargin() const
{
    return scene.sceneRect().bottomRight() - QPointF(Margin / 2, Margin / 2);
}

QRectF ViewedScene::block(int columns, int rows) const
{
    // Ends in the middle of the gap behind the last column and row: ten columns end at 10 * 30 - 5
    // = 295, past the tenth item's edge at 290 and short of the next item at 300.
    return QRectF(margin(),
                  QPointF(columns * Pitch - (Pitch - Side) / 2, rows * Pitch - (Pitch - Side) / 2));
}

QPainterPath ViewedScene::blockArea(int columns, int rows) const
{
    QPainterPath path;
    path.addRect(block(columns, rows));
    return path;
}

QList<QGraphicsItem *> ViewedScene::blockItems(int columns, int rows) const
{
    QList<QGraphicsItem *> result;
    for (int row = 0; row < rows; ++row) {
        // The parameter hides the method columns(), hence `this->`: the grid's full width leads
        // from one row to the next. The block must lie within the grid, as at() does not accept an
        // index past the end.
        for (int column = 0; column < columns; ++column)
            result.append(items.at(row * this->columns() + column));
    }
    return result;
}

QPointF ViewedScene::centreOf(const QGraphicsItem *item) const
{
    return item->mapToScene(QPointF(Side / 2, Side / 2));
}

QPointF ViewedScene::rubberBandEnd(int columns, int rows) const
{
    const QGraphicsView *overview = viewAt(Overview);
    const QPoint from = overview->mapFromScene(margin());
    const QPoint guess = overview->mapFromScene(block(columns, rows).bottomRight());
    // Tries sixteen end pixels, the unshifted guess first.
    for (int dy : {0, -1, 1, -2}) {
        for (int dx : {0, -1, 1, -2}) {
            const QPoint to = guess + QPoint(dx, dy);
            const QPolygonF band = overview->mapToScene(QRect(from, to).normalized());
            QPainterPath path;
            path.addPolygon(band);
            // Intersecting shapes is also the default selection mode of a view's rubber band, so
            // this query finds what the real band would select.
            const QList<QGraphicsItem *> hit = scene.items(path, Qt::IntersectsItemShape);
            if (hit.size() == columns * rows && hit.contains(items.at(0)))
                return overview->mapToScene(to);
        }
    }
    return QPointF();
}
