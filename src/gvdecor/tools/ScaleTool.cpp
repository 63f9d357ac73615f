// SPDX-License-Identifier: MIT
#include <gvdecor/tools/ScaleTool.h>

#include <gvdecor/decoration/GroupDecoration.h>
#include <gvdecor/handles/ScaleHandle.h>
#include <gvdecor/tools/ToolEvent.h>

#include "../items/ItemDataKeys_p.h"
#include "../items/ItemLife_p.h"
#include "../transform/FiniteGeometry_p.h"
#include "EditCheck_p.h"
#include "EditCursors_p.h"
#include "HandleSnap_p.h"
#include "MemberMinimums_p.h"
#include "MemberResize_p.h"
#include "ScaleLimits_p.h"

#include <cmath>
#include <limits>
#include <memory>
#include <utility>

using namespace gvdecor::detail;

namespace {

bool isUsable(const QTransform &t)
{
    return FiniteGeometry::isFinite(t) && t.isInvertible();
}

// Drags far beyond the frame multiply up without end; past a billionfold the translation
// outgrows the items' own coordinates and releasing them puts them back inexactly.
bool isTooLarge(const QTransform &t)
{
    // The length of each row is the scale along that axis, however the group is turned: a row of
    // (3e8, 4e8) counts as 5e8 and passes.
    const qreal maxScale = 1e9;
    return std::hypot(t.m11(), t.m12()) > maxScale || std::hypot(t.m21(), t.m22()) > maxScale;
}

// Zero is accepted and means no minimum; NaN and infinity are not.
bool isUsableSize(const QSizeF &size)
{
    return std::isfinite(size.width()) && std::isfinite(size.height()) && size.width() >= 0
        && size.height() >= 0;
}

// Built at its first use, so that asking for a name while libraries load is safe.
const QMap<Qt::WindowFrameSection, QString> &sectionNames()
{
    static const QMap<Qt::WindowFrameSection, QString> names = {
        {Qt::LeftSection, QStringLiteral("left_handle")},
        {Qt::TopLeftSection, QStringLiteral("top_left_handle")},
        {Qt::TopSection, QStringLiteral("top_handle")},
        {Qt::TopRightSection, QStringLiteral("top_right_handle")},
        {Qt::RightSection, QStringLiteral("right_handle")},
        {Qt::BottomRightSection, QStringLiteral("bottom_right_handle")},
        {Qt::BottomSection, QStringLiteral("bottom_handle")},
        {Qt::BottomLeftSection, QStringLiteral("bottom_left_handle")},
    };
    return names;
}

constexpr qreal Unlimited = std::numeric_limits<qreal>::infinity();

static_assert(ScaleTool::MinimumSizeKey == ItemDataKeys::MinimumSize,
              "the public key is the one the library reserves");

} // namespace

// Its own definition is no use of the old name.
QT_WARNING_PUSH
QT_WARNING_DISABLE_DEPRECATED
const QMap<Qt::WindowFrameSection, QString> handleObjectNames = sectionNames();
QT_WARNING_POP

QString ScaleTool::handleObjectName(Qt::WindowFrameSection section)
{
    return sectionNames().value(section);
}

ScaleTool::ScaleTool(const QSet<Qt::WindowFrameSection> &availableHandles, AspectMode aspectMode,
                     QObject *parent)
    : AbstractTool(parent)
    , m_maximumSize(Unlimited, Unlimited)
    , m_memberMinimums(std::make_unique<MemberMinimums>())
    , m_snap(std::make_unique<HandleSnap>())
{
    setAvailableHandles(availableHandles);
    setAspectMode(aspectMode);
}

// Defaulted here, where MemberMinimums is a complete type, as the unique_ptr needs to delete it.
ScaleTool::~ScaleTool() = default;

ScaleTool::AspectMode ScaleTool::aspectMode() const
{
    return m_aspectMode;
}

void ScaleTool::setAspectMode(AspectMode mode)
{
    m_aspectMode = mode;
    for (const QPointer<ScaleHandle> &handle : std::as_const(m_sectionHandles)) {
        if (handle)
            handle->setKeepAspectRatio(m_aspectMode == KeepAspect);
    }
}

QSet<Qt::WindowFrameSection> ScaleTool::availableHandles() const
{
    return m_availableHandles;
}

void ScaleTool::setAvailableHandles(const QSet<Qt::WindowFrameSection> &sections)
{
    m_availableHandles = sections;
    // Showing a handle that the host wrapped can reach a slot that destroys this tool.
    const QPointer<ScaleTool> self(this);
    for (auto it = m_sectionHandles.cbegin(); it != m_sectionHandles.cend(); ++it) {
        // An unavailable handle is hidden, not destroyed, so a later call can bring it back.
        if (it.value())
            it.value()->setVisible(m_availableHandles.contains(it.key()));
        if (!self)
            return;
    }
}

void ScaleTool::setupGroup(GroupDecoration *group)
{
    if (!group) {
        // Handles without a decoration would belong to no one.
        qWarning("ScaleTool::setupGroup: no decoration to install on");
        return;
    }
    m_group = group;
    static const Qt::WindowFrameSection creationOrder[] = {
        Qt::TopLeftSection, Qt::TopRightSection, Qt::BottomLeftSection, Qt::BottomRightSection,
        Qt::TopSection,     Qt::BottomSection,   Qt::LeftSection,       Qt::RightSection};
    for (Qt::WindowFrameSection section : creationOrder)
        m_sectionHandles.insert(section, new ScaleHandle(section, QRectF(-10, -10, 20, 20), group));

    // The handles outlive a tool that the host destroys first; their signals must then do
    // nothing, not even report an edit that never happened.
    QPointer<ScaleTool> self(this);
    // One drag at a time, on any of the handles; the connections share the check.
    const auto check = std::make_shared<EditCheck>();
    for (auto it = m_sectionHandles.cbegin(); it != m_sectionHandles.cend(); ++it) {
        ScaleHandle *handle = it.value();
        if (!handle)
            continue;
        handle->setObjectName(handleObjectName(it.key()));
        connect(handle, &ScaleHandle::scaleChanged, group,
                [self, group, check, handle](const QPointF &anchor, const QSizeF &factor) {
                    if (!self)
                        return;
                    check->step(group);
                    // The handle is the sender, alive while it emits.
                    const bool uniform = handle->keepsAspectInThisMove();
                    const QSizeF wanted =
                        self->m_snap->snapScale(group, handle, anchor, factor, uniform);
                    // The limits hold a mirrored frame's extent as they hold any other.
                    const bool flips = wanted.width() < 0 || wanted.height() < 0;
                    QSizeF limited = self->limitedFactor(
                        group,
                        flips ? QSizeF(std::abs(wanted.width()), std::abs(wanted.height()))
                              : wanted,
                        uniform);
                    if (flips)
                        limited = QSizeF(std::copysign(limited.width(), wanted.width()),
                                         std::copysign(limited.height(), wanted.height()));
                    // Held on a limit, the move leaves nothing to do.
                    if (limited == QSizeF(1, 1) && wanted != QSizeF(1, 1))
                        return;
                    self->applyScale(group, anchor, limited);
                });
        connect(handle, &AbstractHandle::grabbed, group, [self, check]() {
            check->begin();
            if (self) {
                self->m_memberMinimums->forget();
                self->m_dragging = true;
            }
        });
        connect(handle, &ScaleHandle::scalingFinished, group, [self, group, check]() {
            if (self) {
                self->m_dragging = false;
                self->m_snap->end();
            }
            if (check->finish(group) && self)
                Q_EMIT group->contentEdited();
        });
    }
    setAvailableHandles(m_availableHandles);
    setAspectMode(m_aspectMode);
    setModifiersEnabled(m_modifiersEnabled);
    m_cursorsShown = group->areEditCursorsEnabled();
    applyFlip();
}

void ScaleTool::setResizeMode(ResizeMode mode)
{
    m_resizeMode = mode;
    applyFlip();
}

ScaleTool::ResizeMode ScaleTool::resizeMode() const
{
    return m_resizeMode;
}

void ScaleTool::setFlipEnabled(bool enabled)
{
    m_flip = enabled;
    applyFlip();
}

bool ScaleTool::isFlipEnabled() const
{
    return m_flip;
}

void ScaleTool::applyFlip()
{
    // Members given sizes of their own cannot take a negative one.
    const bool flip = m_flip && m_resizeMode == ScaleGroup;
    for (const QPointer<ScaleHandle> &handle : std::as_const(m_sectionHandles)) {
        if (handle)
            handle->setFlipEnabled(flip);
    }
}

void ScaleTool::update(const QRectF &rect)
{
    // A handle that the host wrapped reports its moves to a decoration whose slots may destroy
    // this tool.
    const QPointer<ScaleTool> self(this);
    const auto place = [this, &self](Qt::WindowFrameSection section, const QPointF &pos) {
        if (!self)
            return;
        if (ScaleHandle *handle = m_sectionHandles.value(section))
            handle->setPos(pos);
    };
    const qreal midX = (rect.right() + rect.left()) * 0.5;
    const qreal midY = (rect.bottom() + rect.top()) * 0.5;
    place(Qt::TopLeftSection, rect.topLeft());
    place(Qt::TopRightSection, rect.topRight());
    place(Qt::BottomLeftSection, rect.bottomLeft());
    place(Qt::BottomRightSection, rect.bottomRight());
    place(Qt::TopSection, QPointF(midX, rect.top()));
    place(Qt::BottomSection, QPointF(midX, rect.bottom()));
    place(Qt::LeftSection, QPointF(rect.left(), midY));
    place(Qt::RightSection, QPointF(rect.right(), midY));
    if (!self)
        return;

    static const Qt::WindowFrameSection pairs[][2] = {{Qt::BottomRightSection, Qt::TopLeftSection},
                                                      {Qt::BottomLeftSection, Qt::TopRightSection},
                                                      {Qt::BottomSection, Qt::TopSection},
                                                      {Qt::RightSection, Qt::LeftSection}};
    for (const auto &pair : pairs) {
        ScaleHandle *a = m_sectionHandles.value(pair[0]);
        ScaleHandle *b = m_sectionHandles.value(pair[1]);
        if (!a || !b)
            continue;
        b->setTransformOriginPoint(b->mapFromParent(a->pos()));
        a->setTransformOriginPoint(a->mapFromParent(b->pos()));
    }
    // Turned with the group, the handles point elsewhere on screen after every cycle.
    applyCursors(m_cursorsShown);
}

bool ScaleTool::event(QEvent *event)
{
    if (event->type() == ToolEvent::eventType() && m_group) {
        const auto *notice = static_cast<ToolEvent *>(event);
        if (notice->kind() == ToolEvent::EditCursorsChanged)
            applyCursors(notice->enabled());
    }
    return AbstractTool::event(event);
}

void ScaleTool::applyCursors(bool enabled)
{
    if (!enabled && !m_cursorsShown)
        return;
    m_cursorsShown = enabled;
    for (auto it = m_sectionHandles.cbegin(); it != m_sectionHandles.cend(); ++it) {
        ScaleHandle *handle = it.value();
        if (!handle)
            continue;
        if (enabled) {
            // Turned with the group, a handle points another way on screen.
            const QCursor resize =
                EditCursors::resizeCursor(it.key(), EditCursors::screenAngle(handle));
            handle->setCursors(resize, resize);
        } else {
            handle->setCursors(Qt::OpenHandCursor, Qt::ClosedHandCursor);
        }
    }
}

QSet<AbstractHandle *> ScaleTool::handles()
{
    QSet<AbstractHandle *> set;
    for (const QPointer<ScaleHandle> &handle : std::as_const(m_sectionHandles)) {
        if (handle)
            set.insert(handle.data());
    }
    return set;
}

void ScaleTool::setStylingObject(StylingObject *stylingObject)
{
    AbstractTool::setStylingObject(stylingObject);
    // A null object reaches the base class only; the handles keep the styling they have.
    if (!stylingObject)
        return;
    for (const QPointer<ScaleHandle> &handle : std::as_const(m_sectionHandles)) {
        if (handle)
            handle->setStylingObject(stylingObject);
    }
}

void ScaleTool::applyScale(GroupDecoration *group, const QPointF &anchor, const QSizeF &factor)
{
    if (!group)
        return;
    const QTransform next = scaleStep(anchor, factor) * group->transform();
    // The handles never report such a step; a subclass or a direct caller might. A far-out
    // anchor leaves a transform that is finite but moves the group past every finite scene
    // position.
    if (!isUsable(next) || !FiniteGeometry::isUsable(anchor)
        || !FiniteGeometry::isUsable(QPointF(next.dx(), next.dy()))) {
        qWarning("ScaleTool::applyScale: ignoring a step that would leave the decoration with a "
                 "singular or non-finite transform");
        return;
    }
    if (isTooLarge(next)) {
        qWarning("ScaleTool::applyScale: ignoring a step that would scale the decoration more "
                 "than a billionfold");
        return;
    }
    if (m_resizeMode == ResizeMembers) {
        if (factor.width() > 0 && factor.height() > 0)
            MemberResize::apply(group, scaleStep(anchor, factor));
        return;
    }
    group->setGroupTransform(next);
}

// Scales about the anchor, which stays fixed. Each call on a QTransform acts ahead of the earlier
// ones, so the last translation is applied first: with the anchor at x 100 and a factor of 2, 100
// stays and 60 goes to 20.
QTransform ScaleTool::scaleStep(const QPointF &anchor, const QSizeF &factor)
{
    QTransform step;
    step.translate(anchor.x(), anchor.y());
    step.scale(factor.width(), factor.height());
    step.translate(-anchor.x(), -anchor.y());
    return step;
}

void ScaleTool::setModifiersEnabled(bool enabled)
{
    m_modifiersEnabled = enabled;
    for (const QPointer<ScaleHandle> &handle : std::as_const(m_sectionHandles)) {
        if (handle)
            handle->setModifiersEnabled(enabled);
    }
}

bool ScaleTool::areModifiersEnabled() const
{
    return m_modifiersEnabled;
}

// Together with setMaximumSize() this keeps the minimum no larger than the maximum on either side.
// The size is just stored: a frame outside it is not resized, and the next step is the first to be
// measured against it.
void ScaleTool::setMinimumSize(const QSizeF &size)
{
    if (!isUsableSize(size) || size.width() > m_maximumSize.width()
        || size.height() > m_maximumSize.height()) {
        qWarning("ScaleTool::setMinimumSize: ignoring %g x %g, the size must be finite, not "
                 "negative and within the maximum size",
                 size.width(), size.height());
        return;
    }
    m_minimumSize = size;
}

QSizeF ScaleTool::minimumSize() const
{
    return m_minimumSize;
}

// The sizes are tested with negated comparisons so that NaN is refused as well, while infinity
// passes. One side may be limited and the other left infinite.
void ScaleTool::setMaximumSize(const QSizeF &size)
{
    // Infinite stands for no limit.
    if (!(size.width() > 0) || !(size.height() > 0) || size.width() < m_minimumSize.width()
        || size.height() < m_minimumSize.height()) {
        qWarning("ScaleTool::setMaximumSize: ignoring %g x %g, the size must be positive and "
                 "within reach of the minimum size",
                 size.width(), size.height());
        return;
    }
    m_maximumSize = size;
}

QSizeF ScaleTool::maximumSize() const
{
    return m_maximumSize;
}

void ScaleTool::setItemMinimumSize(QGraphicsItem *item, const QSizeF &size)
{
    if (!item || !isUsableSize(size)) {
        qWarning("ScaleTool::setItemMinimumSize: ignoring %s, the size must be finite and not "
                 "negative",
                 item ? "a size" : "a null item");
        return;
    }
    // The minimum travels with the item and not with the tool. During a drag that has already read
    // its list, a new value waits for the next grab or a change of the children.
    item->setData(MinimumSizeKey, size);
}

QSizeF ScaleTool::itemMinimumSize(const QGraphicsItem *item)
{
    if (!item)
        return QSizeF(0, 0);
    // An item without this data gives an invalid variant, which cannot be converted and so ends as
    // a zero size, no limit.
    const QVariant value = item->data(MinimumSizeKey);
    const QSizeF size = value.canConvert<QSizeF>() ? value.value<QSizeF>() : QSizeF(0, 0);
    // A host's data of another kind, or a size no item can keep, is no limit.
    return isUsableSize(size) ? size : QSizeF(0, 0);
}

QSizeF ScaleTool::limitedFactor(GroupDecoration *group, const QSizeF &factor, bool uniform) const
{
    if (!group)
        return factor;
    ScaleLimits limits;
    const QTransform toParent = group->transform();
    if (m_minimumSize != QSizeF(0, 0) || std::isfinite(m_maximumSize.width())
        || std::isfinite(m_maximumSize.height())) {
        const QRectF frame = group->itemsRect();
        limits.add(QPointF(frame.width(), 0), toParent, m_minimumSize.width(),
                   m_maximumSize.width());
        limits.add(QPointF(0, frame.height()), toParent, m_minimumSize.height(),
                   m_maximumSize.height());
    }
    // A drag reads the members' minimums at its first step; a call of its own reads them now.
    MemberMinimums fresh;
    MemberMinimums &minimums = m_dragging ? *m_memberMinimums : fresh;
    for (const MemberMinimums::Member &member : minimums.of(group)) {
        const QGraphicsItem *item = member.item;
        // One in its destructor still counts among the children until its base part ends.
        if (ItemLife::isBeingDestroyed(item))
            continue;
        const QTransform t = item->itemTransform(group);
        const QSizeF size = item->boundingRect().size();
        limits.add(QPointF(t.m11(), t.m12()) * size.width(), toParent, member.minimum.width(),
                   Unlimited);
        limits.add(QPointF(t.m21(), t.m22()) * size.height(), toParent, member.minimum.height(),
                   Unlimited);
    }
    return limits.clamp(factor, uniform);
}
