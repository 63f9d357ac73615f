// SPDX-License-Identifier: MIT
#include "HandleLayer_p.h"

#include <gvdecor/decoration/GroupDecoration.h>
#include <gvdecor/handles/RotationHandle.h>
#include <gvdecor/handles/ScaleHandle.h>
#include <gvdecor/styling/DrawUtils.h>
#include <gvdecor/transform/TransformHelpers.h>

#include <QGraphicsScene>
#include <QGraphicsSceneMouseEvent>
#include <QGraphicsView>
#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <limits>

namespace gvdecor::detail {

namespace {

// Below this many handle extents on screen a frame is small: its side handles would cover
// its middle.
constexpr qreal smallFrameHandles = 2.5;
constexpr qreal frameBandPixels = 4;

qreal length(qreal x, qreal y)
{
    return std::sqrt(x * x + y * y);
}

// Which way a corner handle stands out of a small frame, in handle extents.
QPointF outwards(Qt::WindowFrameSection section)
{
    switch (section) {
    case Qt::TopLeftSection:
        return QPointF(-0.5, -0.5);
    case Qt::TopRightSection:
        return QPointF(0.5, -0.5);
    case Qt::BottomLeftSection:
        return QPointF(-0.5, 0.5);
    case Qt::BottomRightSection:
        return QPointF(0.5, 0.5);
    default:
        return QPointF();
    }
}

} // namespace

HandleLayer::HandleLayer(GroupDecoration *decoration,
                         const QVector<QPointer<AbstractHandle>> &handles)
    : m_decoration(decoration)
{
    // Above everything the host can stack, and never part of its selection.
    setZValue(std::numeric_limits<qreal>::max());
    setFlag(ItemIsSelectable, false);
    setFlag(ItemIsMovable, false);
    setAcceptedMouseButtons(Qt::LeftButton);
    // An ancestor's move must reach us; a top-level decoration has none, and the reports would
    // cost a walk over the wrapped items on each of its own moves.
    if (decoration->parentItem())
        decoration->setFlag(ItemSendsScenePositionChanges, true);
    follow();
    for (const QPointer<AbstractHandle> &handle : handles) {
        if (handle && handle->parentItem() == decoration)
            lift(handle);
    }
}

HandleLayer::~HandleLayer() = default;

void HandleLayer::lowerAll(const QVector<QPointer<AbstractHandle>> &handles)
{
    for (const QPointer<AbstractHandle> &handle : handles) {
        if (!handle || handle->parentItem() != this)
            continue;
        handle->setFlag(ItemIgnoresTransformations, false);
        handle->setParentItem(m_decoration);
        if (handle && m_hidden.removeAll(handle) > 0)
            handle->setVisible(true);
    }
    delete this;
}

void HandleLayer::setReferenceView(QGraphicsView *view)
{
    m_referenceView = view;
}

void HandleLayer::lift(AbstractHandle *handle)
{
    handle->setParentItem(this);
    handle->setFlag(ItemIgnoresTransformations, true);
}

void HandleLayer::decorationChanged(QGraphicsItem::GraphicsItemChange change)
{
    switch (change) {
    case ItemParentHasChanged:
        if (m_decoration && m_decoration->parentItem())
            m_decoration->setFlag(ItemSendsScenePositionChanges, true);
        follow();
        break;
    case ItemPositionHasChanged:
    case ItemTransformHasChanged:
    case ItemRotationHasChanged:
    case ItemScaleHasChanged:
    case ItemTransformOriginPointHasChanged:
    case ItemScenePositionHasChanged:
    case ItemVisibleHasChanged:
    case ItemSceneHasChanged:
        follow();
        break;
    default:
        break;
    }
}

QGraphicsView *HandleLayer::referenceView() const
{
    if (m_referenceView)
        return m_referenceView;
    return scene() && !scene()->views().isEmpty() ? scene()->views().first() : nullptr;
}

qreal HandleLayer::referenceZoom() const
{
    const QGraphicsView *view = referenceView();
    QTransform t = view ? view->transform() : QTransform();
    if (m_decoration && m_decoration->parentItem())
        t = m_decoration->parentItem()->sceneTransform() * t;
    const qreal zoom = std::sqrt(std::abs(t.determinant()));
    return std::isfinite(zoom) && zoom > 0 ? zoom : 1;
}

QSizeF HandleLayer::pixelsPerUnit() const
{
    const QGraphicsView *view = referenceView();
    QTransform t = m_decoration ? m_decoration->sceneTransform() : QTransform();
    if (view)
        t *= view->transform();
    return QSizeF(length(t.m11(), t.m12()), length(t.m21(), t.m22()));
}

void HandleLayer::arrange(const QVector<QPointer<AbstractHandle>> &handles, const QRectF &frame)
{
    if (!m_decoration)
        return;
    const qreal pixels = m_decoration->viewScale() * referenceZoom();
    const qreal angle = Tessel::ExtractRotation(m_decoration->sceneTransform());
    const QSizeF perUnit = pixelsPerUnit();
    const qreal width = std::abs(frame.width()) * perUnit.width();
    const qreal height = std::abs(frame.height()) * perUnit.height();
    const QPointer<HandleLayer> self(this);
    for (const QPointer<AbstractHandle> &handle : handles) {
        if (!handle || handle->parentItem() != this)
            continue;
        const qreal extent = handle->boundingRect().width() * pixels;
        const bool narrow = width < smallFrameHandles * extent;
        const bool flat = height < smallFrameHandles * extent;
        QPointF offset;
        bool shown = true;
        qreal z = 1000;
        if (const auto *scale = dynamic_cast<const ScaleHandle *>(handle.data())) {
            switch (scale->section()) {
            case Qt::TopSection:
            case Qt::BottomSection:
                shown = !flat;
                break;
            case Qt::LeftSection:
            case Qt::RightSection:
                shown = !narrow;
                break;
            default:
                if (narrow || flat)
                    offset = outwards(scale->section()) * handle->boundingRect().width();
                break;
            }
        } else if (dynamic_cast<const RotationHandle *>(handle.data())) {
            // Its whole disc takes the press, over the side handle below it.
            z = 1001;
        }
        handle->setTransform(QTransform::fromTranslate(offset.x(), offset.y())
                             * QTransform::fromScale(pixels, pixels) * QTransform().rotate(angle));
        if (handle)
            handle->setZValue(z);
        // The handle being dragged stays, however small the frame gets: hidden, it would lose
        // the mouse grab and end the drag under the pointer.
        if (handle && scene() && scene()->mouseGrabberItem() == handle.data())
            shown = true;
        // A handle its tool keeps hidden stays so; one hidden here shows again.
        if (handle && !shown && handle->isVisible()) {
            m_hidden.append(handle);
            handle->setVisible(false);
        } else if (handle && shown && m_hidden.removeAll(handle) > 0) {
            handle->setVisible(true);
        }
        if (!self)
            return;
    }
    setFrame(frame);
}

void HandleLayer::follow()
{
    GroupDecoration *decoration = m_decoration;
    if (!decoration)
        return;
    QGraphicsScene *target = decoration->scene();
    if (scene() != target) {
        if (scene())
            scene()->removeItem(this);
        if (target)
            target->addItem(this);
    }
    setTransform(decoration->sceneTransform());
    setVisible(decoration->isVisible());
    const QSizeF perUnit = pixelsPerUnit();
    const qreal unit = std::min(perUnit.width(), perUnit.height());
    const qreal margin = unit > 0 && std::isfinite(unit) ? frameBandPixels / unit : m_margin;
    if (margin != m_margin) {
        prepareGeometryChange();
        m_margin = margin;
    }
}

void HandleLayer::setFrame(const QRectF &frame)
{
    if (frame == m_frame)
        return;
    prepareGeometryChange();
    m_frame = frame;
}

QRectF HandleLayer::boundingRect() const
{
    return m_frame.normalized().adjusted(-m_margin, -m_margin, m_margin, m_margin);
}

QPainterPath HandleLayer::shape() const
{
    QPainterPath band;
    if (!m_decoration || !m_decoration->isBoundsVisible())
        return band;
    // The frame's line, a few pixels wide: inside it, presses reach what lies there.
    band.setFillRule(Qt::OddEvenFill);
    const QRectF frame = m_frame.normalized();
    band.addRect(frame.adjusted(-m_margin, -m_margin, m_margin, m_margin));
    if (frame.width() > 2 * m_margin && frame.height() > 2 * m_margin)
        band.addRect(frame.adjusted(m_margin, m_margin, -m_margin, -m_margin));
    return band;
}

void HandleLayer::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    if (!m_decoration || !m_decoration->isBoundsVisible())
        return;
    QPainterPath path;
    path.addRect(m_frame);
    paintFrameOutline(painter, path, m_decoration->stylingObject());
}

void paintFrameOutline(QPainter *painter, QPainterPath path, StylingObject *styling)
{
    // Qt's dash stroker walks the whole outline, billions of device pixels of it for a frame
    // zoomed far in: only what can show is drawn, with a margin of a whole view around it.
    const QRectF device(0, 0, painter->device()->width(), painter->device()->height());
    bool invertible = false;
    const QTransform toItem = painter->deviceTransform().inverted(&invertible);
    if (invertible) {
        QRectF visible = toItem.mapRect(device);
        if (painter->hasClipping())
            visible &= painter->clipBoundingRect();
        visible.adjust(-visible.width(), -visible.height(), visible.width(), visible.height());
        if (!visible.contains(path.boundingRect())) {
            QPainterPath clip;
            clip.addRect(visible);
            path = path.intersected(clip);
        }
    }
    DrawUtils::paintPath(painter, path, styling, false);
}

void HandleLayer::forward(QGraphicsSceneMouseEvent *event)
{
    // Our coordinates are the decoration's: the event means the same to it.
    if (m_decoration && scene())
        scene()->sendEvent(m_decoration, event);
    else
        event->ignore();
}

void HandleLayer::mousePressEvent(QGraphicsSceneMouseEvent *event)
{
    forward(event);
}

void HandleLayer::mouseMoveEvent(QGraphicsSceneMouseEvent *event)
{
    forward(event);
}

void HandleLayer::mouseReleaseEvent(QGraphicsSceneMouseEvent *event)
{
    forward(event);
}

} // namespace gvdecor::detail
