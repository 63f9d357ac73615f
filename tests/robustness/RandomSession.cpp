// SPDX-License-Identifier: MIT
#include "RandomSession.h"

#include "FrameSections.h"
#include "GroupScene.h"
#include "RecordingStyling.h"
#include "SceneMouse.h"

#include <gvdecor/tools/PointTool.h>
#include <gvdecor/tools/SizeTool.h>

#include <QGraphicsRectItem>
#include <QGraphicsTransform>
#include <QImage>
#include <QPainter>
#include <QVector3D>

#include <cmath>
#include <limits>
#include <memory>
#include <utility>

namespace RandomSessions {

namespace {

// Within 1e-6 relative, or within the rounding of `magnitude`, the largest coordinate the
// mapping went through: an item held far out in a decoration's coordinates cannot come back more
// exactly than a double holds that position.
bool nearTransform(const QTransform &a, const QTransform &b, qreal magnitude)
{
    // Both arrays list the matrix row by row, which puts the translation, m31 and m32, at indexes
    // 6 and 7.
    const qreal x[] = {a.m11(), a.m12(), a.m13(), a.m21(), a.m22(),
                       a.m23(), a.m31(), a.m32(), a.m33()};
    const qreal y[] = {b.m11(), b.m12(), b.m13(), b.m21(), b.m22(),
                       b.m23(), b.m31(), b.m32(), b.m33()};
    for (int i = 0; i < 9; ++i) {
        // The floor of 1 turns the relative limit into an absolute one of 1e-6 for small entries,
        // so that a rounding error next to a zero does not count as a change.
        const qreal scale = std::max({qreal(1), std::abs(x[i]), std::abs(y[i])});
        // Only the translation gets the wider limit. With a magnitude of 1e9 it is 1e-4, while an
        // entry near 1 would otherwise be held to 1e-6.
        const qreal rounding = i == 6 || i == 7 ? 1e-13 * magnitude : 0;
        // Written as a negated "<=" so that a NaN entry, for which every comparison is false,
        // counts as a difference.
        if (!(std::abs(x[i] - y[i]) <= std::max(1e-6 * scale, rounding)))
            return false;
    }
    return true;
}

// The largest offset on the way from the item to the scene.
qreal chainMagnitude(const QGraphicsItem *item)
{
    // Starts with the item's own position and climbs to the top-level item. Only translations are
    // collected; rotations and scales are left out.
    qreal magnitude = 0;
    for (; item; item = item->parentItem()) {
        magnitude = std::max({magnitude, std::abs(item->pos().x()), std::abs(item->pos().y()),
                              std::abs(item->transform().dx()), std::abs(item->transform().dy())});
    }
    return magnitude;
}

} // namespace

// The base takes ownership of the choices built from the seed, and m_rng is set from that same
// object through choices(). This works because the base is constructed before the members, and the
// cast holds because a SeededChoices was just passed in.
Session::Session(quint32 seed)
    : HostSession(std::make_unique<SeededChoices>(seed), 12)
    , m_rng(static_cast<SeededChoices &>(choices()))
{
    setScene(m_scene);
    build();
}

Session::~Session()
{
    // Destruction in any order is safe: the host's objects or the scene first.
    if (chance(50)) {
        // The tools and styling objects are children of m_owner, and it is the context of the
        // signal connections. With it gone first, decorations that die with the scene no longer
        // reach onSignal().
        delete m_owner;
        delete m_scene;
    } else {
        // In this order the decorations and handles go while the tools and the connections to
        // onSignal() still exist.
        delete m_scene;
        delete m_owner;
    }
}

// Keeps only the first failure; later calls change nothing, so the message names the earliest
// broken rule.
void Session::fail(const QString &why)
{
    if (m_failure.isEmpty())
        m_failure = why;
}

// build() records the handles as QPointers, so one that has been deleted reads as null and is
// skipped. The raw pointers returned here hold only until something is deleted, so the list is
// built anew for each use.
QList<AbstractHandle *> Session::liveHandles() const
{
    QList<AbstractHandle *> live;
    for (const Decorated &d : m_decorations) {
        for (const QPointer<AbstractHandle> &handle : d.handles) {
            if (handle)
                live << handle.data();
        }
    }
    return live;
}

// Callers test the result for null, since the session may already have deleted all the handles.
AbstractHandle *Session::anyHandle()
{
    return anyOf(liveHandles());
}

// The entries are weak pointers to decorations that may be gone, so callers check the result
// before they use it.
GroupDecoration *Session::anyDecoration()
{
    QList<QPointer<GroupDecoration>> decorations;
    for (const Decorated &d : std::as_const(m_decorations))
        decorations << d.decoration;
    return anyOf(decorations);
}

// Mostly an ordinary value in [low, high), sometimes one that no host should pass.
qreal Session::oddValue(qreal low, qreal high)
{
    // Each value upsets arithmetic in its own way: 1e300 squared overflows to infinity, 1e-300
    // squared underflows to 0, the reciprocal of denorm_min is infinite, and NaN fails ordinary
    // comparisons.
    static const qreal odd[] = {0,
                                -1,
                                std::numeric_limits<qreal>::quiet_NaN(),
                                std::numeric_limits<qreal>::infinity(),
                                -std::numeric_limits<qreal>::infinity(),
                                1e300,
                                -1e300,
                                1e-300,
                                std::numeric_limits<qreal>::max(),
                                std::numeric_limits<qreal>::denorm_min()};
    if (chance(30))
        return odd[pick(int(sizeof(odd) / sizeof(odd[0])))];
    return real(low, high);
}

// Builds the host's items first, then the decorations, then for each decoration its tools,
// handles, styling, connections and entries. The order matters: tools need the sized objects as
// targets, and entries are drawn from the items that already exist.
void Session::build()
{
    for (int i = 0; i < 2; ++i) {
        auto *styling = new RecordingStyling(m_owner);
        // Gives a size from 6 to 15.
        styling->handleSizeValue = 6 + pick(10);
        m_stylings << styling;
    }

    auto *rect = new Tracked<QGraphicsRectItem>(QRectF(-10, -5, 60, 40));
    rect->setFlag(QGraphicsItem::ItemIsMovable, chance(50));
    auto *sized = new Tracked<SizedObject>(QSizeF(80, 50));
    sized->setRotation(real(-180, 180));
    auto *plain = new Tracked<PlainObject>(QRectF(0, 0, 40, 30));
    plain->setScale(real(0.3, 3));
    // The middle of the 40 by 30 rectangle, so the scale leaves the item's centre in place.
    plain->setTransformOriginPoint(20, 15);

    // A rotated, scaled parent with two children.
    auto *parent = new Tracked<PlainObject>(QRectF(-20, -20, 40, 40));
    parent->setRotation(real(-90, 90));
    parent->setScale(real(0.5, 2));
    auto *child = new Tracked<SizedObject>(QSizeF(30, 20), parent);
    // The position is in the turned and scaled parent's coordinates, not in the scene's.
    child->setPos(point(50));
    auto *childRect = new Tracked<QGraphicsRectItem>(QRectF(0, 0, 25, 15), parent);
    childRect->setPos(point(50));
    childRect->setRotation(real(-45, 45));

    // An item moved by graphics transformations and a sheared transform. The item deletes its
    // transformations; one deleted while installed would crash Qt itself.
    auto *transformed = new Tracked<PlainObject>(QRectF(-15, -10, 30, 20));
    auto *turn = new QGraphicsRotation;
    turn->setAngle(real(-60, 60));
    auto *stretch = new QGraphicsScale;
    stretch->setXScale(real(0.5, 2));
    stretch->setYScale(real(0.5, 2));
    transformed->setTransformations({turn, stretch});
    // A shear cannot be expressed by a position, a rotation and a uniform scale, so keeping this
    // item in place while it changes parents takes a full matrix.
    transformed->setTransform(QTransform().shear(real(-0.3, 0.3), 0));

    // A decoration that the host wraps in another one.
    auto *nested = new Tracked<GroupDecoration>();
    auto *inner = new Tracked<PlainObject>(QRectF(0, 0, 20, 20));
    inner->setPos(point(100));

    // The two children are not listed, because they enter the scene with their parent. Adding them
    // on their own would take them away from it.
    for (QGraphicsItem *item :
         {static_cast<QGraphicsItem *>(rect), static_cast<QGraphicsItem *>(sized),
          static_cast<QGraphicsItem *>(plain), static_cast<QGraphicsItem *>(parent),
          static_cast<QGraphicsItem *>(transformed), static_cast<QGraphicsItem *>(nested),
          static_cast<QGraphicsItem *>(inner)}) {
        item->setPos(point(200));
        m_scene->addItem(item);
    }
    // Everything listed here is a host item that the session may wrap, change or delete. `nested`
    // is also entered as a decoration further down, so it can be picked in both roles.
    m_created << rect << sized << plain << parent << child << childRect << transformed << nested
              << inner;
    // The objects with a size of their own: they serve as targets for PointTool and for the size
    // changes in opHostChange().
    m_sized << sized << child;

    auto *top = new GroupDecoration;
    m_scene->addItem(top);
    m_decorations << Decorated{top, {}};
    if (chance(60)) {
        // A decoration under a transformed host item.
        auto *holder = new Tracked<QGraphicsRectItem>(QRectF(0, 0, 10, 10));
        holder->setPos(point(100));
        holder->setRotation(real(-180, 180));
        holder->setScale(real(0.25, 4));
        m_scene->addItem(holder);
        // The holder is an ordinary host item, so a later step may delete it, and its child
        // decoration goes with it.
        m_created << holder;
        m_decorations << Decorated{new GroupDecoration(holder), {}};
    }
    m_decorations << Decorated{nested, {}};
    // Done before the signals are connected, so this first wrapping does not reach onSignal().
    nested->setItems({inner});

    for (Decorated &d : m_decorations) {
        addTools(d.decoration);
        // Read after addTools(), because the handles come with the tools. They are kept as weak
        // pointers, since a handle can be deleted on its own.
        for (AbstractHandle *handle : handlesOf(d.decoration))
            d.handles << handle;
        // Some decorations stay without a styling object, so that case is exercised too.
        if (chance(80))
            d.decoration->setStylingObject(anyOf(m_stylings));
        d.decoration->setBoundsVisible(chance(70));
        GroupDecoration *decoration = d.decoration;
        // An update cycle may run inside a setter of a wrapped item (or of a handle the host
        // wrapped), which Qt goes on using after the signal: deleting that item there is the
        // host's fault and beyond any guard.
        QObject::connect(decoration, &GroupDecoration::geometryChanged, m_owner,
                         [this]() { onSignal(true); });
        // Passes false, so a deletion from this slot may pick anything, even the decoration that
        // is emitting the signal.
        QObject::connect(decoration, &GroupDecoration::contentEdited, m_owner,
                         [this]() { onSignal(false); });
        // `nested` keeps `inner` as its own entry. It comes last in the list, so an earlier
        // decoration may already have wrapped it by the time it gets its tools.
        if (decoration != nested)
            decoration->setItems(randomEntries(decoration));
    }
}

// Each kind of tool is optional, so a decoration may end up with none. All the tools belong to
// m_owner and not to the decoration, and they are also kept in lists by kind, from which later
// steps pick.
void Session::addTools(GroupDecoration *decoration)
{
    QList<AbstractTool *> tools;
    if (chance(80)) {
        auto *tool = new RotationTool(m_owner);
        m_rotationTools << tool;
        QObject::connect(tool, &RotationTool::angleChanged, m_owner, [this]() { onSignal(false); });
        tools << tool;
    }
    if (chance(70)) {
        const auto mode = chance(50) ? ScaleTool::KeepAspect : ScaleTool::IgnoreAspect;
        // The set may come out empty, which makes a scale tool without any section.
        QSet<Qt::WindowFrameSection> sections;
        for (Qt::WindowFrameSection section : scaleSectionList()) {
            if (chance(75))
                sections << section;
        }
        ScaleTool *tool = chance(50) ? new ScaleTool(sections, mode, m_owner)
                                     : new SizeTool(sections, mode, m_owner);
        m_scaleTools << tool;
        tools << tool;
    }
    if (chance(60)) {
        SizedObject *target = anyOf(m_sized);
        auto *tool = new PointTool(target, QRectF(0, 0, 40, 30), QPointF(10, 10), m_owner);
        QObject::connect(tool, &PointTool::positionChanged, m_owner, [this]() { onSignal(false); });
        tools << tool;
    }
    // pick(size + 1) can also return size, so the null entry may land at the end. The loop below
    // keeps it out of m_tools.
    if (chance(10))
        tools.insert(pick(tools.size() + 1), nullptr);
    for (AbstractTool *tool : std::as_const(tools)) {
        if (tool)
            m_tools << tool;
    }
    decoration->setTools(tools);
}

// Runs inside the signals of decorations and tools. It does nothing until step() has armed a
// deletion, and each arming pays for one deletion.
void Session::onSignal(bool itemSetterMayRun)
{
    if (m_armed <= 0)
        return;
    // Counted down before the deletion, because deleting something can emit further signals that
    // come back here. With one deletion armed, such a nested call sees 0 and returns.
    --m_armed;
    deleteSomething(true, itemSetterMayRun);
}

// Deletes one randomly picked object, or nothing when none of that kind is left. `fromSlot`
// affects only the log, while `itemSetterMayRun` narrows the choice.
void Session::deleteSomething(bool fromSlot, bool itemSetterMayRun)
{
    int what = pick(5);
    // Folds the five cases into two: 1 and 3 become 2, a styling object, and 0, 2 and 4 become 0,
    // a tool. Handles, host items and decorations are thus never deleted while an item's setter
    // may be running.
    if (itemSetterMayRun)
        what = what % 2 ? 2 : 0;
    switch (what) {
    case 0:
        if (AbstractTool *tool = anyOf(m_tools)) {
            // Noted before the delete, since the class name can be read only while the tool
            // exists.
            note(QStringLiteral("delete tool %1").arg(tool->metaObject()->className()));
            delete tool;
        }
        break;
    case 1:
        if (AbstractHandle *handle = anyHandle()) {
            note(QStringLiteral("delete handle %1").arg(handle->objectName()));
            delete handle;
        }
        break;
    case 2:
        if (StylingObject *styling = anyOf(m_stylings)) {
            note(QStringLiteral("delete styling object"));
            delete styling;
        }
        break;
    case 3:
        // Deleting an item deletes its children with it, so one pick can remove several host
        // items.
        if (QGraphicsItem *item = anyItem()) {
            note(QStringLiteral("delete host item %1").arg(indexOf(item)));
            delete item;
        }
        break;
    case 4: {
        if (GroupDecoration *decoration = anyDecoration()) {
            note(QStringLiteral("delete decoration"));
            delete decoration;
        }
        break;
    }
    }
    if (fromSlot)
        note(QStringLiteral("  (from a slot)"));
}

// Mixes ordinary host items with entries that setItems() has to cope with: null, the decoration
// itself, its parent, a handle and a duplicate.
QList<QGraphicsItem *> Session::randomEntries(GroupDecoration *decoration)
{
    QList<QGraphicsItem *> entries;
    for (QGraphicsItem *item : live()) {
        if (chance(35))
            entries << item;
    }
    if (chance(10))
        entries << nullptr;
    // Wrapping the decoration in itself would make it its own parent, and wrapping its parent, as
    // below, would close a loop in the item tree.
    if (chance(8))
        entries << decoration;
    if (chance(8) && decoration->parentItem())
        entries << decoration->parentItem();
    if (chance(5)) {
        if (AbstractHandle *handle = anyHandle())
            entries << handle;
    }
    if (chance(10) && !entries.isEmpty())
        entries << entries.at(pick(entries.size()));
    // Shuffled, so that parents come before and after their children.
    for (int i = entries.size() - 1; i > 0; --i)
        entries.swapItemsAt(i, pick(i + 1));
    return entries;
}

// One case in six is a point far outside the usual range and one is a handle's origin. The rest,
// and the handle case when no handle is left, fall back to an ordinary random point.
QPointF Session::mouseTarget()
{
    switch (pick(6)) {
    case 0:
        return point(1e7);
    case 1:
        if (AbstractHandle *handle = anyHandle())
            return handle->mapToScene(QPointF(0, 0));
        break;
    default:
        break;
    }
    return point();
}

Qt::MouseButton Session::button()
{
    // The left button is listed three times, so it comes up in three of five picks.
    static const Qt::MouseButton buttons[] = {Qt::LeftButton, Qt::LeftButton, Qt::LeftButton,
                                              Qt::RightButton, Qt::MiddleButton};
    return buttons[pick(5)];
}

void Session::opSetItems()
{
    GroupDecoration *decoration = anyDecoration();
    if (!decoration)
        return;
    const QList<QGraphicsItem *> entries = randomEntries(decoration);
    // The count covers null and repeated entries too. The note is written before the call, so it
    // is there even if the call does not return.
    note(QStringLiteral("setItems(%1 entries)").arg(entries.size()));
    decoration->setItems(entries);
}

// Checks that clear() hands each wrapped host item to the decoration's parent and leaves it in
// place in the scene. All that the comparison needs is recorded before the call, in three lists
// that share an index.
void Session::opClear()
{
    GroupDecoration *decoration = anyDecoration();
    if (!decoration)
        return;
    note(QStringLiteral("clear()"));
    // Host items only: a foreign handle that the host wrapped is its tool's to place.
    QList<QGraphicsItem *> wrapped;
    QList<QTransform> before;
    QList<qreal> magnitudes;
    for (QGraphicsItem *item : decoration->items()) {
        if (liveItems().contains(item)) {
            wrapped << item;
            before << item->sceneTransform();
            // Measured while the item still hangs under the decoration, because that chain of
            // offsets is what limits how exactly its place can be restored.
            magnitudes << chainMagnitude(item);
        }
    }
    QGraphicsItem *parent = decoration->parentItem();
    // Has to be found out before clear(). Afterwards the pointer might refer to a deleted item,
    // and only its address may still be looked up.
    const bool parentIsHost = parent && liveItems().contains(parent);
    // Read before the call, because onSignal() lowers the count during it: one armed deletion
    // would read as 0 afterwards, and the checks would run on a scene that a slot had changed.
    const bool wasArmed = m_armed > 0;
    decoration->clear();
    // A slot may have deleted things on the way; the check covers what is left.
    if (wasArmed)
        return;
    if (parent && parentIsHost && !liveItems().contains(parent))
        return;
    for (int i = 0; i < wrapped.size(); ++i) {
        QGraphicsItem *item = wrapped.at(i);
        // Looks the address up in the set of live items before the pointer is followed.
        if (!liveItems().contains(item))
            continue;
        // The transform is compared only when the parent is right, so a wrong parent is reported
        // as such and not as a moved item.
        if (item->parentItem() != parent)
            fail(QStringLiteral("clear() left host item %1 under another parent")
                     .arg(indexOf(item)));
        else if (!nearTransform(item->sceneTransform(), before.at(i), magnitudes.at(i)))
            fail(QStringLiteral("clear() moved host item %1: %2 became %3")
                     .arg(indexOf(item))
                     .arg(describe(before.at(i)), describe(item->sceneTransform())));
    }
}

// m_tools holds the tools of all the decorations, so a decoration may be given one that was made
// for another. The list may also be empty or hold nothing but null.
void Session::opSetTools()
{
    GroupDecoration *decoration = anyDecoration();
    if (!decoration)
        return;
    QList<AbstractTool *> tools;
    if (AbstractTool *tool = anyOf(m_tools))
        tools << tool;
    if (chance(30))
        tools << nullptr;
    note(QStringLiteral("setTools again"));
    decoration->setTools(tools);
}

void Session::opStyling()
{
    // Null is passed on purpose some of the time, and also when no styling object is left.
    StylingObject *styling = chance(25) ? nullptr : anyOf(m_stylings);
    if (chance(30)) {
        if (AbstractTool *tool = anyOf(m_tools)) {
            note(QStringLiteral("tool setStylingObject"));
            tool->setStylingObject(styling);
            // Returns only when a tool was found; otherwise the styling object goes to the
            // decorations below.
            return;
        }
    }
    for (const Decorated &d : std::as_const(m_decorations)) {
        if (d.decoration && chance(60)) {
            note(QStringLiteral("setStylingObject(%1)").arg(styling ? "live" : "null"));
            d.decoration->setStylingObject(styling);
        }
    }
}

void Session::opViewScale()
{
    for (const Decorated &d : std::as_const(m_decorations)) {
        if (d.decoration && chance(60)) {
            // Drawn separately for each decoration, so nested decorations can hold different
            // scales, including zero, negative and non-finite ones.
            const qreal s = oddValue(0.05, 20);
            note(QStringLiteral("setViewScale(%1)").arg(s));
            d.decoration->setViewScale(s);
        }
    }
}

void Session::opAngle()
{
    if (RotationTool *tool = anyOf(m_rotationTools)) {
        // The range covers two full turns each way, and the odd values include NaN and infinity.
        // checkInvariants() still expects a finite angle() after the step.
        const qreal angle = oddValue(-720, 720);
        note(QStringLiteral("setAngle(%1)").arg(angle));
        tool->setAngle(angle);
    }
}

void Session::opDragHandle()
{
    AbstractHandle *handle = anyHandle();
    if (!handle)
        return;
    // A little off the handle's origin, so the press does not always hit the same spot. The point
    // is worked out here in scene coordinates, because the handle may be deleted by a slot during
    // the drag and is not used once the press has been sent.
    const QPointF from = handle->mapToScene(QPointF(0, 0)) + point(4);
    const Qt::MouseButton pressed = button();
    const int steps = 1 + pick(6);
    note(QStringLiteral("drag %1 with button %2 in %3 moves")
             .arg(handle->objectName())
             .arg(int(pressed))
             .arg(steps));
    mouse().press(from, pressed);
    for (int i = 0; i < steps; ++i)
        mouse().move(chance(70) ? from + point(150) : mouseTarget());
    // The release may be left out, come from another button or fall back on the press point.
    // Without it, the next steps start with a drag still open.
    if (chance(85))
        mouse().release(chance(15) ? from : mouseTarget(), chance(80) ? pressed : button());
}

void Session::opDragFrame()
{
    GroupDecoration *decoration = anyDecoration();
    if (!decoration)
        return;
    const QRectF frame = decoration->itemsRect();
    // A random point within the rectangle around the items, in the decoration's own coordinates;
    // the mouse works in the scene's, hence the mapping.
    const QPointF inside(real(frame.left(), frame.right()), real(frame.top(), frame.bottom()));
    const QPointF from = decoration->mapToScene(inside);
    note(QStringLiteral("drag frame"));
    mouse().drag(from, chance(80) ? from + point(200) : mouseTarget(), 1 + pick(5), button());
}

// Sends half of a gesture: a release with no press, or a press whose end may come many steps
// later. It can also meet a drag that opDragHandle() left open.
void Session::opLoneMouseEvent()
{
    const QPointF at = mouseTarget();
    switch (pick(3)) {
    case 0:
        note(QStringLiteral("press only"));
        mouse().press(at, button());
        break;
    case 1:
        note(QStringLiteral("move only"));
        mouse().move(at);
        break;
    default:
        note(QStringLiteral("release only"));
        mouse().release(at, button());
        break;
    }
}

// Changes an item directly, as a host may do at any time, whether or not a decoration holds it at
// the moment.
void Session::opHostChange()
{
    QGraphicsItem *item = anyItem();
    if (!item)
        return;
    const int index = indexOf(item);
    switch (pick(4)) {
    case 0:
        note(QStringLiteral("host item %1 setPos").arg(index));
        item->setPos(point());
        break;
    case 1:
        note(QStringLiteral("host item %1 setRotation").arg(index));
        item->setRotation(real(-400, 400));
        break;
    case 2: {
        // A scale of 0 gives a transform that has no inverse, so mapping back into the item's
        // coordinates is not possible.
        const qreal scale = chance(25) ? 0.0 : real(0.2, 3);
        note(QStringLiteral("host item %1 setScale(%2)").arg(index).arg(scale));
        item->setScale(scale);
        break;
    }
    default:
        if (SizedObject *sized = anyOf(m_sized)) {
            // The first form has no width and a height that may be negative; in the second, either
            // side can come out below zero.
            const QSizeF size =
                chance(25) ? QSizeF(0, real(-20, 20)) : QSizeF(real(-10, 150), real(-10, 150));
            // The sized object is picked separately, so the note gives its index and not that of
            // the item chosen above.
            note(QStringLiteral("host item %1 setSize").arg(indexOf(sized)));
            sized->setSize(size);
        }
        break;
    }
}

// m_scaleTools also holds the SizeTool objects, so both kinds get the new settings. The set of
// sections may be empty, and it may drop a section whose handle is being dragged.
void Session::opScaleToolSettings()
{
    ScaleTool *tool = anyOf(m_scaleTools);
    if (!tool)
        return;
    note(QStringLiteral("scale tool settings"));
    tool->setAspectMode(chance(50) ? ScaleTool::KeepAspect : ScaleTool::IgnoreAspect);
    QSet<Qt::WindowFrameSection> sections;
    for (Qt::WindowFrameSection section : scaleSectionList()) {
        if (chance(60))
            sections << section;
    }
    tool->setAvailableHandles(sections);
}

void Session::opRender()
{
    note(QStringLiteral("render"));
    QImage image(48, 48, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined contents, so it is cleared before anything is painted over it.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    // Draws the 800 by 800 area around the scene's origin at 48 / 800 = 0.06 of its size. The
    // pixels are not examined; the point is to run the painting code in whatever state the session
    // has reached.
    m_scene->render(&painter, QRectF(0, 0, 48, 48), QRectF(-400, -400, 800, 800));
}

// Runs one random operation and then checks the invariants. Out of 17 cases, setItems has two and
// dragging a handle three, so they come up more often than the others.
void Session::step(int index)
{
    Q_UNUSED(index)
    switch (pick(17)) {
    case 0:
    case 1:
        opSetItems();
        break;
    case 2:
        opClear();
        break;
    case 3:
        opSetTools();
        break;
    case 4:
        opStyling();
        break;
    case 5:
        opViewScale();
        break;
    case 6:
        opAngle();
        break;
    case 7:
    case 8:
    case 9:
        opDragHandle();
        break;
    case 10:
        opDragFrame();
        break;
    case 11:
        opLoneMouseEvent();
        break;
    case 12:
        opHostChange();
        break;
    case 13:
        // Called from here and not from a slot, so all five kinds of object can be deleted.
        deleteSomething(false);
        break;
    case 14:
        note(QStringLiteral("arm a deletion from a slot"));
        // Nothing is deleted yet: the next connected signal does it, perhaps several steps later.
        // Arming again before that adds to the count.
        ++m_armed;
        break;
    case 15:
        opScaleToolSettings();
        break;
    default:
        opRender();
        break;
    }
    checkInvariants();
}

// Looks only at what is still alive, since earlier steps may have deleted anything. Problems go to
// fail(), which keeps the first one, so the checks simply run on after a fault.
void Session::checkInvariants()
{
    for (const Decorated &d : std::as_const(m_decorations)) {
        GroupDecoration *decoration = d.decoration;
        if (!decoration)
            continue;
        QList<AbstractHandle *> handles;
        for (const QPointer<AbstractHandle> &handle : d.handles) {
            if (handle)
                handles << handle.data();
        }
        // An empty string means that no fault was found. The live handles are passed along because
        // the session keeps its own record of them.
        const QString fault = decorationFault(decoration, handles);
        if (!fault.isEmpty())
            fail(fault);
    }
    for (const QPointer<RotationTool> &tool : std::as_const(m_rotationTools)) {
        if (tool && !std::isfinite(tool->angle()))
            fail(QStringLiteral("RotationTool::angle() is %1").arg(tool->angle()));
    }
    // Nothing the host owns leaves the scene or hangs under an item that is gone.
    QSet<const QGraphicsItem *> parents = liveItems();
    // A host item may hang under another host item, a decoration or a handle, so these join the
    // set of permitted parents.
    for (const Decorated &d : std::as_const(m_decorations)) {
        if (d.decoration)
            parents.insert(d.decoration.data());
    }
    for (const AbstractHandle *handle : liveHandles())
        parents.insert(handle);
    for (QGraphicsItem *item : live()) {
        if (item->scene() != m_scene)
            fail(QStringLiteral("host item %1 left the scene").arg(indexOf(item)));
        // Compares the parent's address with the set and does not follow the pointer, which
        // matters when the parent has been deleted.
        if (item->parentItem() && !parents.contains(item->parentItem()))
            fail(QStringLiteral("host item %1 has a parent that is gone").arg(indexOf(item)));
    }
}

} // namespace RandomSessions
