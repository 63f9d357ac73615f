// SPDX-License-Identifier: MIT
#ifndef GVDECOR_DECORATORNEWS_P_H
#define GVDECOR_DECORATORNEWS_P_H

// Private to the library; not installed.

namespace gvdecor::detail {

class SelectionDecoratorPrivate;

// When the decorator's own signals go out. A slot may delete the view or the scene: inside the
// view's paint, or the scene's press or release, Qt goes on with them afterwards, so the news
// that arises there comes at the next event-loop turn, once.
class DecoratorNews
{
public:
    explicit DecoratorNews(SelectionDecoratorPrivate *d);

    // Around the view's paint and the scene's press, double-click and release; the leaving
    // calls only while the decorator lives.
    void enterPaint() { ++m_inPaint; }
    void leavePaint() { --m_inPaint; }
    void enterMouseEvent() { ++m_inMouseEvent; }
    void leaveMouseEvent() { --m_inMouseEvent; }

    // The decoration's sceneGeometryChanged(): the decorator's sceneGeometryChanged() and
    // geometryChanged().
    void geometryChanged();
    // decorationChanged() for the present decoration; inside a press or release, or while a
    // button is down, at the next turn. Later news supersedes what is held.
    void decorationChanged();
    // Inside the decorator's geometry signals, which Qt's setters reach.
    bool isInGeometrySignal() const { return m_inGeometrySignal > 0; }

private:
    // At the next turn, once however often it is asked meanwhile; `held` tells it is waiting.
    void postOnce(bool DecoratorNews::*held, void (DecoratorNews::*send)());
    void emitGeometry();
    void emitDecoration();

    SelectionDecoratorPrivate *const d;
    bool m_geometryHeld = false;
    bool m_decorationHeld = false;
    int m_inMouseEvent = 0;
    int m_inPaint = 0;
    int m_inGeometrySignal = 0;
};

} // namespace gvdecor::detail

#endif
