// SPDX-License-Identifier: MIT
#ifndef GVDECOR_GUIDEOVERLAY_P_H
#define GVDECOR_GUIDEOVERLAY_P_H

// Private to the library; not installed.

#include <QGraphicsObject>
#include <QLineF>
#include <QPointer>
#include <QVector>

class QGraphicsScene;
class StylingObject;

namespace gvdecor::detail {

// The guide lines of a snap in progress, painted by a top-level item of the scene that stands
// above every other and takes no input. It exists only while lines show, so a host that lists
// the scene's items between gestures never meets it.
class GuideOverlay
{
public:
    GuideOverlay() = default;
    ~GuideOverlay();

    // Shows these lines, in scene coordinates, with the styling's GuideRole pen; none shows
    // nothing until the next lines. hide() takes the overlay out of the scene.
    // `unitsPerPixel` sizes the margin that the pen may paint beyond the lines.
    void show(QGraphicsScene *scene, const QVector<QLineF> &lines, StylingObject *styling,
              qreal unitsPerPixel);
    // No lines for now; the overlay stays in the scene for the next ones.
    void clear();
    void hide();
    bool isShown() const;
    QVector<QLineF> lines() const;

    // Whether the item is one of these overlays' own.
    static bool isGuide(const QGraphicsItem *item);

private:
    Q_DISABLE_COPY(GuideOverlay)

    // The scene deletes it with its other items.
    QPointer<QGraphicsObject> m_item;
};

} // namespace gvdecor::detail

#endif
