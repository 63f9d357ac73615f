// SPDX-License-Identifier: MIT
#include <gvdecor/selection/DecoratorNews_p.h>

#include <gvdecor/selection/SelectionDecoratorPrivate_p.h>
#include <gvdecor/selection/SelectionGroup_p.h>

#include <QMetaObject>
#include <QPointer>

#include <utility>

namespace gvdecor::detail {

// Sends the decorator's signals at once or, for geometry news inside a paint and decoration news
// during a press, through a queued call. A held flag for each kind keeps repeats down to one
// waiting call, which reads the decoration only when it runs.
DecoratorNews::DecoratorNews(SelectionDecoratorPrivate *d)
    : d(d)
{
}

void DecoratorNews::geometryChanged()
{
    if (m_inPaint > 0)
        postOnce(&DecoratorNews::m_geometryHeld, &DecoratorNews::emitGeometry);
    else
        emitGeometry();
}

void DecoratorNews::decorationChanged()
{
    if (m_inMouseEvent > 0 || d->gestures.buttonsDown()) {
        postOnce(&DecoratorNews::m_decorationHeld, &DecoratorNews::emitDecoration);
        return;
    }
    // A call still queued finds its flag cleared and sends nothing.
    m_decorationHeld = false;
    emitDecoration();
}

void DecoratorNews::postOnce(bool DecoratorNews::*held, void (DecoratorNews::*send)())
{
    if (std::exchange(this->*held, true))
        return;
    // With d->q as context, Qt drops the call if the decorator dies first.
    QMetaObject::invokeMethod(
        d->q,
        [this, held, send] {
            if (std::exchange(this->*held, false))
                (this->*send)();
        },
        Qt::QueuedConnection);
}

void DecoratorNews::emitDecoration()
{
    Q_EMIT d->q->decorationChanged(d->decoration());
}

void DecoratorNews::emitGeometry()
{
    SelectionDecorator *q = d->q;
    const QPointer<SelectionDecorator> self(q);
    ++m_inGeometrySignal;
    Q_EMIT q->sceneGeometryChanged();
    if (self)
        Q_EMIT q->geometryChanged();
    // A slot may have deleted the decorator, so the counter is touched only while it lives.
    if (self)
        --m_inGeometrySignal;
}

} // namespace gvdecor::detail
