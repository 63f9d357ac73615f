// SPDX-License-Identifier: MIT
#ifndef GVDECOR_ZOOMFOLLOWER_P_H
#define GVDECOR_ZOOMFOLLOWER_P_H

#include <QPointer>
#include <QtGlobal>

class GroupDecoration;
class QGraphicsView;
class QObject;
class QWidget;

namespace gvdecor::detail {

// Keeps a decoration's handles at their size on screen while the view zooms: watches the
// viewport's paints through `filter` and hands the decoration the view's scale.
class ZoomFollower
{
public:
    explicit ZoomFollower(QObject *filter);
    Q_DISABLE_COPY(ZoomFollower)

    void setView(QGraphicsView *view);
    QGraphicsView *view() const;
    QWidget *viewport() const;
    // A new decoration takes the scale at the next follow() whatever it is.
    void forget() { m_appliedZoom = 0; }
    void follow(GroupDecoration *decoration);
    // Stops watching the viewport.
    void detach();

private:
    QObject *const m_filter;
    QPointer<QGraphicsView> m_view;
    QPointer<QWidget> m_viewport;
    qreal m_appliedZoom = 0;
};

} // namespace gvdecor::detail

#endif
