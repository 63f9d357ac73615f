// SPDX-License-Identifier: MIT
#include "FuzzSession.h"

#include "FrameSections.h"
#include "GroupScene.h"
#include "RecordingStyling.h"
#include "SceneMouse.h"
#include "TestItems.h"

#include <gvdecor/decoration/GroupDecoration.h>
#include <gvdecor/handles/AbstractHandle.h>
#include <gvdecor/handles/RotationHandle.h>
#include <gvdecor/handles/ScaleHandle.h>
#include <gvdecor/tools/PointTool.h>
#include <gvdecor/tools/RotationTool.h>
#include <gvdecor/tools/ScaleTool.h>
#include <gvdecor/tools/SizeTool.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGraphicsItemGroup>
#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QGraphicsTransform>
#include <QGraphicsWidget>
#include <QImage>
#include <QPainter>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <utility>

namespace {

// GVDECOR_FUZZ_OP_MS, or two seconds: no host call may take longer, sanitizers included.
qint64 opLimitMs()
{
    // Read once, at the first call. Unset, unparsable, zero and negative values all give the
    // default of 2000.
    static const qint64 limit = [] {
        const qint64 v = qEnvironmentVariableIntValue("GVDECOR_FUZZ_OP_MS");
        return v > 0 ? v : 2000;
    }();
    return limit;
}

// Finite, affine, well inside the doubles and far from singular: only for such a transform
// is a relative error of 1e-9 after adoption or release a fair demand.
bool isWellConditioned(const QTransform &t)
{
    // Rejected first because the six entries compared below do not describe a projective transform
    // completely.
    if (!isFinite(t) || t.type() == QTransform::TxProject)
        return false;
    const qreal entries[] = {t.m11(), t.m12(), t.m21(), t.m22(), t.dx(), t.dy()};
    // The translation is bounded too: an item shifted by more than 1e7 is left out even if it is
    // neither scaled nor rotated.
    for (qreal entry : entries) {
        if (std::abs(entry) > 1e7)
            return false;
    }
    // The determinant is the area factor. A uniform scale of 100 gives 1e4 and passes, one of 1e-4
    // gives 1e-8 and fails, and so does a flattened item with 0.
    const qreal det = std::abs(t.determinant());
    return det > 1e-6 && det < 1e6;
}

// Compares the affine entries with a tolerance relative to the largest of them in either
// transform, but at least 1. With a translation of 1000 the entries may differ by 1e-6. The
// projective entries are ignored, so callers pass transforms that isWellConditioned() accepted as
// the reference.
bool sameTransform(const QTransform &a, const QTransform &b)
{
    const qreal ea[] = {a.m11(), a.m12(), a.m21(), a.m22(), a.dx(), a.dy()};
    const qreal eb[] = {b.m11(), b.m12(), b.m21(), b.m22(), b.dx(), b.dy()};
    qreal magnitude = 1;
    for (int i = 0; i < 6; ++i)
        magnitude = std::max({magnitude, std::abs(ea[i]), std::abs(eb[i])});
    for (int i = 0; i < 6; ++i) {
        // Written as a negated "less or equal" so that a NaN difference, for which every
        // comparison is false, counts as a mismatch.
        if (!(std::abs(ea[i] - eb[i]) <= 1e-9 * magnitude))
            return false;
    }
    return true;
}

// Bit i stands for entry i of scaleSectionList(): 5 selects entries 0 and 2, and 0 gives an empty
// set.
QSet<Qt::WindowFrameSection> sectionsFrom(uint8_t bits)
{
    const QList<Qt::WindowFrameSection> all = scaleSectionList();
    QSet<Qt::WindowFrameSection> sections;
    for (int i = 0; i < all.size(); ++i) {
        if (bits & (1 << i))
            sections.insert(all.at(i));
    }
    return sections;
}

// A styling object whose frame pens are dashed, to reach Qt's dash stroker.
RecordingStyling *newStyling(QObject *owner, FuzzInput &in)
{
    auto *styling = new RecordingStyling(owner);
    // Both sizes can be 0, so handles and crosses without any extent are tried as well.
    styling->handleSizeValue = in.pick(40);
    styling->crossSizeValue = in.pick(20);
    if (in.chance(50)) {
        // The width is 0 to 3. Qt draws a pen of width 0 as a cosmetic line, one pixel wide at any
        // zoom.
        const QPen dashed(Qt::black, in.pick(4), Qt::DashLine);
        styling->pens[StylingObject::FrameOverRole] = dashed;
        styling->pens[StylingObject::FrameUnderRole] = dashed;
    }
    return styling;
}

} // namespace

// Null for a deleted handle and also for one that is half destroyed: QPointer is cleared only in
// QObject's own destructor, but by then the metaobject is no longer that of a handle and the cast
// fails.
AbstractHandle *FuzzSession::wholeHandle(const QPointer<QObject> &handle)
{
    return qobject_cast<AbstractHandle *>(handle.data());
}

// The stored pointer may dangle, so it is only looked up among the live items and handed out for
// use if it is found there.
GroupDecoration *FuzzSession::Decorated::whole() const
{
    return liveItems().contains(decoration) ? decoration : nullptr;
}

// GVDECOR_FUZZ_TRACE=1 prints every operation as it starts, for a crash in Qt's code.
FuzzSession::FuzzSession(const uint8_t *data, size_t size)
    : HostSession(std::make_unique<FuzzInput>(data, size), 16,
                  qEnvironmentVariableIntValue("GVDECOR_FUZZ_TRACE") != 0)
    , m_in(static_cast<FuzzInput &>(choices()))
    , m_scene(new QGraphicsScene)
    , m_otherScene(new QGraphicsScene)
    , m_owner(new QObject)
{
    // m_in refers to the very object that the base class draws its choices from, so both consume
    // one stream. The base must also be told of the scene, here and again whenever opDeleteScene()
    // replaces it.
    setScene(m_scene);
    // Gives the session an item of a foreign scene from the start, which is why several operations
    // compare scene() before they use an item.
    auto *stranger = new Tracked<SizedObject>(QSizeF(30, 30));
    m_otherScene->addItem(stranger);
    m_created << stranger;
}

FuzzSession::~FuzzSession()
{
    // Destruction in any order is safe: the host's objects or the scenes first.
    m_sceneDying = true;
    // Deletions armed by opArmDeletion() may still be connected and would fire from destructors;
    // the flag set above makes them return at once. The base class still holds the input here, so
    // a choice can be drawn.
    if (m_in.chance(50)) {
        delete m_owner;
        delete m_scene;
    } else {
        delete m_scene;
        delete m_owner;
    }
    delete m_otherScene;
}

void FuzzSession::fail(const QString &why)
{
    abortOnBrokenInvariant(why);
}

// Entries of deleted decorations stay in m_decorations, so the live ones are gathered anew for
// each choice. Callers treat null as nothing to do.
GroupDecoration *FuzzSession::anyDecoration()
{
    QList<GroupDecoration *> decorations;
    for (const Decorated &d : std::as_const(m_decorations)) {
        if (GroupDecoration *decoration = d.whole())
            decorations << decoration;
    }
    return anyOf(decorations);
}

// The result points into m_decorations and goes stale when opAddDecoration() appends to it. That
// is why callers copy the cycle counter and look the entry up again after a call into the library.
FuzzSession::Decorated *FuzzSession::decorated(GroupDecoration *decoration)
{
    for (Decorated &d : m_decorations) {
        if (d.whole() && d.decoration == decoration)
            return &d;
    }
    return nullptr;
}

// Collects what opSetTools() recorded, less the handles that are gone or being destroyed. The list
// is a snapshot: any deletion can invalidate it.
QList<AbstractHandle *> FuzzSession::liveHandles() const
{
    QList<AbstractHandle *> handles;
    for (const Decorated &d : m_decorations) {
        for (const QPointer<QObject> &handle : d.handles) {
            if (AbstractHandle *h = wholeHandle(handle))
                handles << h;
        }
    }
    return handles;
}

// The handles as items, for membership tests against pointers that come from the scene.
QSet<const QGraphicsItem *> FuzzSession::handleItems() const
{
    QSet<const QGraphicsItem *> items;
    for (AbstractHandle *handle : liveHandles())
        items.insert(handle);
    return items;
}

AbstractHandle *FuzzSession::anyHandle()
{
    return anyOf(liveHandles());
}

// Plays at most 80 operations and stops sooner when the input is used up. Each operation draws its
// own parameters from the same stream, so changing what one of them reads changes the meaning of
// existing inputs from that point on.
void FuzzSession::run()
{
    const int maxOps = 80;
    for (int i = 0; i < maxOps && !m_in.done(); ++i) {
        // Numbers that share an operation make it more frequent: adding an item has 2 of the 22,
        // adding a decoration 1. The last number, 21, reaches the default branch.
        const int op = m_in.pick(22);
        QElapsedTimer timer;
        timer.start();
        switch (op) {
        case 0:
        case 1:
            opAddItem();
            break;
        case 2:
            opAddDecoration();
            break;
        case 3:
        case 4:
            opSetItems(false);
            break;
        case 5:
            opSetItems(true);
            break;
        case 6:
            opSetTools();
            break;
        case 7:
            opViewScale();
            break;
        case 8:
            opAngle();
            break;
        case 9:
            opMagnets();
            break;
        case 10:
            opScaleSettings();
            break;
        case 11:
        case 12:
        case 13:
            // Maps 11, 12 and 13 to the targets 0, 1 and 2: a handle, a frame or an item.
            opMouse(op - 11);
            break;
        case 14:
            opDeleteNow();
            break;
        case 15:
            opArmDeletion();
            break;
        case 16:
            opStyling();
            break;
        case 17:
            opHostChange();
            break;
        case 18:
            opRender();
            break;
        case 19:
            opDeleteLater();
            break;
        case 20:
            // Losing the scene takes its items along, so it is drawn less often than the plain
            // update that shares this number.
            if (m_in.chance(20))
                opDeleteScene();
            else if (GroupDecoration *d = anyDecoration()) {
                note(QStringLiteral("updateDecoration"));
                d->updateDecoration();
            }
            break;
        default:
            opEmitScale();
            break;
        }
        // Measured before checkInvariants(), so the session's own checks do not count against the
        // limit.
        if (timer.elapsed() > opLimitMs())
            fail(QStringLiteral("the operation took %1 ms").arg(timer.elapsed()));
        // Checked after every operation, so that a failure points at the operation that was noted
        // last.
        checkInvariants();
    }
}

void FuzzSession::opAddItem()
{
    const int kind = m_in.pick(12);
    QGraphicsItem *parent = m_in.chance(20) ? anyItem() : nullptr;
    // A new child joins its parent's scene, so a parent from elsewhere is dropped and the item
    // becomes a top-level one.
    if (parent && parent->scene() != m_scene)
        parent = nullptr;
    QGraphicsItem *item = nullptr;
    // Between 1 and 200 each way, never empty. Empty sizes come later, from opHostChange().
    const QSizeF size(1 + m_in.pick(200), 1 + m_in.pick(200));
    switch (kind) {
    case 0:
        item = new Tracked<QGraphicsRectItem>(QRectF(QPointF(m_in.ordinary(50), 0), size), parent);
        break;
    case 1:
        item = new Tracked<SizedObject>(size, parent);
        break;
    case 2:
        // The rectangle starts at (-10, -10), so the item's origin is not its top left corner.
        item = new Tracked<PlainObject>(QRectF(QPointF(-10, -10), size), parent);
        break;
    case 3: {
        auto *widget = new Tracked<QGraphicsWidget>(parent);
        widget->resize(size);
        if (m_in.chance(50)) {
            // A widget child detaches itself noisily in its destructor.
            auto *child = new Tracked<QGraphicsWidget>(widget);
            child->resize(10, 10);
            m_created << child;
        }
        item = widget;
        break;
    }
    case 4: {
        // The group gets two members 30 apart, each an item of its own that other operations may
        // pick, move away or delete.
        auto *group = new Tracked<QGraphicsItemGroup>(parent);
        for (int i = 0; i < 2; ++i) {
            auto *member = new Tracked<QGraphicsRectItem>(QRectF(QPointF(30 * i, 0), size));
            m_scene->addItem(member);
            group->addToGroup(member);
            m_created << member;
        }
        item = group;
        break;
    }
    case 5: {
        auto *object = new Tracked<SizedObject>(size, parent);
        auto *rotation = new QGraphicsRotation(object);
        rotation->setAngle(m_in.ordinary(180));
        // Turning about the Y axis can make the transform projective. Such an item is not held to
        // its place by keptTransforms(), but its bounds must still stay finite.
        rotation->setAxis(m_in.chance(70) ? Qt::ZAxis : Qt::YAxis);
        auto *scale = new QGraphicsScale(object);
        // A factor of 0 flattens the item, so that its transform has no inverse; otherwise the
        // factor is 0.5 to 3.5.
        scale->setXScale(m_in.chance(10) ? 0 : 0.5 + m_in.pick(4));
        object->setTransformations({rotation, scale});
        item = object;
        break;
    }
    case 6: {
        item = new Tracked<PlainObject>(QRectF(QPointF(0, 0), size), parent);
        // Each shear is in [-2, 2). The determinant is 1 minus their product, so shears of 1 and 1
        // make a singular transform.
        item->setTransform(QTransform().shear(m_in.ordinary(2), m_in.ordinary(2)));
        break;
    }
    case 7:
        item = new Tracked<SizedObject>(size, parent);
        // (1, -1) mirrors the item and has a negative determinant, while (-1, -1) is only a half
        // turn.
        item->setTransform(QTransform::fromScale(m_in.chance(50) ? -1 : 1, -1));
        break;
    case 8:
        item = new Tracked<PlainObject>(QRectF(QPointF(0, 0), size), parent);
        // A scale of 0 leaves no inverse to map from the scene back into the item.
        item->setScale(0);
        break;
    case 9:
        item = new Tracked<SizedObject>(size, parent);
        // The determinant becomes 1e12 or 1e-12, beyond both limits of isWellConditioned(), so
        // these items test for finite results and not for precision.
        item->setScale(m_in.chance(50) ? 1e6 : 1e-6);
        break;
    case 10:
        // A nested group, as an item.
        opAddDecoration();
        // opAddDecoration() chooses its own parent, placement and flags and registers the result,
        // so nothing below applies.
        return;
    default:
        item = new Tracked<SizedObject>(size, parent);
        item->setRotation(m_in.ordinary(180));
        // With an origin off (0, 0) the rotation also shifts the item, so its position alone does
        // not tell where it is.
        item->setTransformOriginPoint(m_in.ordinaryPoint(50));
        break;
    }
    item->setPos(m_in.ordinaryPoint());
    item->setZValue(m_in.pick(3));
    item->setFlag(QGraphicsItem::ItemIsMovable, m_in.chance(30));
    item->setFlag(QGraphicsItem::ItemIsSelectable, m_in.chance(30));
    // An item with a parent is already in the parent's scene. The others go to the main scene, or
    // now and then to the other one, to be offered to decorations from a foreign scene.
    if (!parent)
        (m_in.chance(5) ? m_otherScene : m_scene)->addItem(item);
    m_created << item;
    note(QStringLiteral("add item kind %1").arg(kind));
}

void FuzzSession::opAddDecoration()
{
    QGraphicsItem *parent = m_in.chance(20) ? anyItem() : nullptr;
    if (parent && parent->scene() != m_scene)
        parent = nullptr;
    auto *decoration = new Tracked<GroupDecoration>(parent);
    if (!parent)
        m_scene->addItem(decoration);
    decoration->setPos(m_in.ordinaryPoint());
    decoration->setBoundsVisible(m_in.chance(60));
    decoration->setFlag(QGraphicsItem::ItemIsSelectable, m_in.chance(20));
    Decorated d;
    d.decoration = decoration;
    // Held by a shared pointer because both the entry and the slot below use it: the entry may
    // move when the list grows, and the decoration may die before the count is read.
    d.cycles = std::make_shared<int>(0);
    std::shared_ptr<int> cycles = d.cycles;
    // Each geometryChanged counts as one update cycle, the measure that opSetItems() and
    // opViewScale() check. With the decoration as context, the connection ends with it.
    QObject::connect(decoration, &GroupDecoration::geometryChanged, decoration,
                     [cycles]() { ++*cycles; });
    m_decorations << d;
    m_created << decoration;
    note(QStringLiteral("add decoration%1").arg(parent ? " under an item" : ""));
}

// Records where items are on screen before an operation that may reparent them, for checkKept() to
// compare afterwards.
QList<FuzzSession::Kept> FuzzSession::keptTransforms(const QList<QGraphicsItem *> &items) const
{
    const QSet<const QGraphicsItem *> handles = handleItems();
    QList<Kept> kept;
    for (QGraphicsItem *item : items) {
        // The list may hold null entries and pointers to deleted items, so liveness is tested
        // before the first call on the item.
        if (!item || !liveItems().contains(item))
            continue;
        // Handles and decorations are placed by the update cycles, not kept.
        QGraphicsObject *object = item->toGraphicsObject();
        if (qobject_cast<GroupDecoration *>(object) || handles.contains(item))
            continue;
        const QTransform t = item->sceneTransform();
        // Items with extreme or singular transforms are left out, because rounding alone could
        // move them by more than checkKept() allows.
        if (isWellConditioned(t))
            kept.append({item, t});
    }
    return kept;
}

// Reparenting changes an item's own position and transform, so the comparison is made in scene
// coordinates, where adoption and release must leave no trace.
void FuzzSession::checkKept(const QList<Kept> &kept, const char *op)
{
    for (const Kept &k : kept) {
        if (!liveItems().contains(k.item))
            continue;
        const QTransform now = k.item->sceneTransform();
        if (!sameTransform(now, k.sceneTransform))
            fail(QStringLiteral("%1 moved an item on screen: %2 became %3")
                     .arg(QLatin1String(op), describe(k.sceneTransform), describe(now)));
    }
}

// Tells whether one call on this decoration should run exactly one update cycle. That holds only
// if no other decoration is above it, below it or connected to it, and if its handles are its own
// children. Callers skip the count when the answer is false.
bool FuzzSession::isSimple(GroupDecoration *decoration) const
{
    // Decorations that wrap each other's parts replay their cycles.
    for (QGraphicsItem *p = decoration->parentItem(); p; p = p->parentItem()) {
        if (qobject_cast<GroupDecoration *>(p->toGraphicsObject()))
            return false;
    }
    // Nor do two that are connected to each other's cycles, as an entry of the other's
    // setItems() that it could not adopt.
    for (const Decorated &d : m_decorations) {
        // The connection is looked for in both directions: first another decoration that listens
        // to this one, then, at this decoration's own entry, any live one it listens to.
        const GroupDecoration *whole = d.whole();
        if (whole && whole != decoration && d.hears.contains(decoration))
            return false;
        if (whole == decoration) {
            for (const Decorated &other : m_decorations) {
                if (other.whole() && other.decoration != decoration
                    && d.hears.contains(other.decoration))
                    return false;
            }
        }
    }
    // Splits the live handles by owner: this decoration's must be its direct children, and none of
    // the others may be anywhere below it.
    QSet<const QGraphicsItem *> own;
    QSet<const QGraphicsItem *> others;
    for (const Decorated &d : m_decorations) {
        for (const QPointer<QObject> &handle : d.handles) {
            if (AbstractHandle *h = wholeHandle(handle))
                (d.decoration == decoration ? own : others).insert(h);
        }
    }
    for (const QGraphicsItem *handle : std::as_const(own)) {
        // A handle can be given to setItems() or reparented by the host, and then sits under
        // something else.
        if (handle->parentItem() != decoration)
            return false;
    }
    // Walks the whole subtree with a list instead of recursion, since a nested decoration or a
    // foreign handle may sit at any depth.
    QList<QGraphicsItem *> pending = decoration->childItems();
    while (!pending.isEmpty()) {
        QGraphicsItem *item = pending.takeLast();
        if (qobject_cast<GroupDecoration *>(item->toGraphicsObject()) || others.contains(item))
            return false;
        pending << item->childItems();
    }
    return true;
}

// Gives a decoration new items, or none, and checks that nothing moved on screen and that a single
// update cycle ran. Everything to compare with is taken before the call, because slots armed by
// opArmDeletion() may delete things during it.
void FuzzSession::opSetItems(bool empty)
{
    GroupDecoration *decoration = anyDecoration();
    if (!decoration)
        return;
    QList<QGraphicsItem *> entries;
    QString kinds;
    if (!empty) {
        const int n = 1 + m_in.pick(5);
        for (int i = 0; i < n; ++i) {
            const int what = m_in.pick(10);
            // Besides ordinary items the list gets entries that a decoration cannot simply adopt:
            // null, itself, its parent, a repeated entry or a handle. A kind that is not possible
            // falls through to an ordinary item, for example a repetition when the list is still
            // empty. The letters in kinds record the mix for the trace.
            if (what == 0) {
                entries << nullptr;
                kinds += QLatin1Char('0');
            } else if (what == 1) {
                entries << decoration;
                kinds += QLatin1Char('s');
            } else if (what == 2 && decoration->parentItem()) {
                entries << decoration->parentItem();
                kinds += QLatin1Char('p');
            } else if (what == 3 && !entries.isEmpty()) {
                entries << entries.last();
                kinds += QLatin1Char('d');
            } else if (what == 4 && m_in.chance(30)) {
                entries << anyHandle();
                kinds += QLatin1Char('h');
            } else {
                entries << anyItem();
                kinds += QLatin1Char('i');
            }
        }
    }
    // The items held so far are watched too, because those that the call releases must stay in
    // place just like those it adopts.
    QList<QGraphicsItem *> watched = entries;
    watched << decoration->items();
    const bool simple = isSimple(decoration);
    // Adopted items are mapped through the decoration's own transform, so if that is extreme no
    // item can be expected to keep its place precisely.
    const QList<Kept> kept =
        isWellConditioned(decoration->sceneTransform()) ? keptTransforms(watched) : QList<Kept>();
    Decorated *d = decorated(decoration);
    std::shared_ptr<int> cycles = d ? d->cycles : nullptr;
    const int cyclesBefore = cycles ? *cycles : 0;
    const int deletionsBefore = m_deletions;
    // After the call the raw pointer may dangle; only this guard tells whether it can still be
    // used.
    const QPointer<GroupDecoration> guard(decoration);

    note(QStringLiteral("setItems [%1]").arg(kinds));
    // Gathered before the call, while all the entries are still valid. isSimple() later compares
    // these pointers without following them.
    QList<const GroupDecoration *> heard;
    for (QGraphicsItem *entry : std::as_const(entries)) {
        if (auto *other =
                qobject_cast<GroupDecoration *>(entry ? entry->toGraphicsObject() : nullptr))
            heard << other;
    }
    // Protects the items from deletion by an armed slot while they change parents. Objects are
    // held by QPointer; plain items have none and are checked against the live ones in
    // deleteSomething().
    for (QGraphicsItem *item : std::as_const(watched)) {
        if (!item)
            continue;
        if (QGraphicsObject *object = item->toGraphicsObject())
            m_reparentedObjects << object;
        else
            m_reparentedItems << item;
    }
    // An empty list and clear() must give the same result, so both go through the same checks.
    if (empty && m_in.chance(50))
        decoration->clear();
    else
        decoration->setItems(entries);
    // Emptied at once, since entries left here would keep later operations from deleting these
    // items.
    m_reparentedObjects.clear();
    m_reparentedItems.clear();
    if (guard) {
        // Replaces the earlier list, as only the entries of the latest call count.
        if (Decorated *now = decorated(decoration))
            now->hears = heard;
    }

    // A deletion during the call may rightly remove items or add update cycles, so neither check
    // would mean anything.
    if (m_deletions != deletionsBefore || !guard)
        return;
    checkKept(kept, empty ? "clear" : "setItems");
    // Asked again after the call, because the call itself can nest decorations or move handles.
    if (simple && isSimple(decoration) && cycles && *cycles - cyclesBefore != 1)
        fail(QStringLiteral("setItems ran %1 update cycles").arg(*cycles - cyclesBefore));
}

void FuzzSession::opSetTools()
{
    GroupDecoration *decoration = anyDecoration();
    if (!decoration)
        return;
    QList<AbstractTool *> tools;
    // Up to three tools. With 0 the list is empty, which leaves a decoration without tools open to
    // a later installation.
    const int n = m_in.pick(4);
    for (int i = 0; i < n; ++i) {
        AbstractTool *tool = nullptr;
        switch (m_in.pick(6)) {
        case 0: {
            auto *rotation = new RotationTool(m_owner);
            m_rotationTools << rotation;
            tool = rotation;
            break;
        }
        case 1:
        case 2: {
            const auto mode = m_in.chance(50) ? ScaleTool::KeepAspect : ScaleTool::IgnoreAspect;
            // A SizeTool is used through its ScaleTool base, so opScaleSettings() later reaches
            // both kinds. The section mask may be 0, for a tool with no sections selected.
            ScaleTool *scale = m_in.chance(50)
                ? new ScaleTool(sectionsFrom(m_in.byte()), mode, m_owner)
                : new SizeTool(sectionsFrom(m_in.byte()), mode, m_owner);
            m_scaleTools << scale;
            tool = scale;
            break;
        }
        case 3: {
            // The target may be null, when there is no item or it is not a QGraphicsObject, and
            // the bounds may be a null rectangle, so the tool is also built without either.
            QGraphicsItem *target = anyItem();
            QGraphicsObject *object = target ? target->toGraphicsObject() : nullptr;
            const QRectF bounds = m_in.chance(40)
                ? QRectF()
                : QRectF(m_in.ordinaryPoint(), QSizeF(m_in.pick(200), m_in.pick(200)));
            auto *point = new PointTool(object, bounds, m_in.ordinaryPoint(100), m_owner);
            m_pointTools << point;
            tool = point;
            break;
        }
        case 4:
            tool = nullptr;
            break;
        default:
            // Reuses an earlier tool, which may already serve another decoration or stand in this
            // very list.
            tool = anyOf(m_tools);
            break;
        }
        // A reused tool is already listed; a second entry would make it more likely to be picked.
        if (tool && !m_tools.contains(tool))
            m_tools << tool;
        tools << tool;
    }
    note(QStringLiteral("setTools with %1").arg(tools.size()));
    const QPointer<GroupDecoration> guard(decoration);
    // A decoration takes tools once. What a tool it ignores, or one that another decoration
    // set up again since, hands out are no handles of this one.
    const bool installs = decoration->tools().isEmpty();
    decoration->setTools(tools);
    if (!guard || !installs)
        return;
    if (Decorated *d = decorated(decoration)) {
        // Asks the decoration which tools it took instead of trusting the list passed in, which
        // may hold null and repeated entries.
        for (AbstractTool *tool : decoration->tools()) {
            for (AbstractHandle *handle : tool->handles()) {
                if (!d->handles.contains(handle))
                    d->handles << QPointer<QObject>(handle);
            }
        }
    }
}

void FuzzSession::opViewScale()
{
    GroupDecoration *decoration = anyDecoration();
    if (!decoration)
        return;
    const qreal s = m_in.value();
    // Asked before the call, as the expected count depends on how the decorations are connected
    // when it starts.
    const bool simple = isSimple(decoration);
    Decorated *d = decorated(decoration);
    std::shared_ptr<int> cycles = d ? d->cycles : nullptr;
    const int cyclesBefore = cycles ? *cycles : 0;
    const int deletionsBefore = m_deletions;
    const QPointer<GroupDecoration> guard(decoration);
    note(QStringLiteral("setViewScale %1").arg(s));
    decoration->setViewScale(s);
    if (!guard || m_deletions != deletionsBefore || !simple || !cycles)
        return;
    // An accepted value must run one cycle and a refused one none. Acceptance is read back: if 2
    // is stored, one cycle is expected, while NaN equals nothing, itself included, and expects
    // none.
    const int expected = decoration->viewScale() == s ? 1 : 0;
    if (*cycles - cyclesBefore != expected)
        fail(QStringLiteral("setViewScale ran %1 update cycles").arg(*cycles - cyclesBefore));
}

void FuzzSession::opAngle()
{
    RotationTool *tool = anyOf(m_rotationTools);
    if (!tool)
        return;
    // May be infinite or NaN. checkInvariants() then demands that the tool's angle is still
    // finite.
    const qreal angle = m_in.value();
    note(QStringLiteral("setAngle %1").arg(angle));
    tool->setAngle(angle);
}

void FuzzSession::opMagnets()
{
    // Draws from all handles, so the operation does nothing whenever another kind comes up.
    RotationHandle *handle = qobject_cast<RotationHandle *>(anyHandle());
    if (!handle)
        return;
    const qreal v = m_in.value();
    note(QStringLiteral("magnet %1").arg(v));
    if (m_in.chance(50))
        handle->addMagnet(v);
    else
        handle->setMagnetArea(v);
}

void FuzzSession::opScaleSettings()
{
    ScaleTool *tool = anyOf(m_scaleTools);
    if (!tool)
        return;
    note(QStringLiteral("scale tool settings"));
    // The tool may already be installed, so its handles can change while a decoration is using
    // them.
    if (m_in.chance(50))
        tool->setAvailableHandles(sectionsFrom(m_in.byte()));
    else
        tool->setAspectMode(m_in.chance(50) ? ScaleTool::KeepAspect : ScaleTool::IgnoreAspect);
}

void FuzzSession::opMouse(int target)
{
    // Start on a handle, on a frame or on an item; go anywhere, odd values included.
    QPointF from = m_in.ordinaryPoint();
    if (target == 0) {
        // Up to 8 units off the handle's origin, so that some presses land beside it.
        if (AbstractHandle *handle = anyHandle())
            from = handle->mapToScene(QPointF(m_in.ordinary(8), m_in.ordinary(8)));
    } else if (target == 1) {
        if (GroupDecoration *decoration = anyDecoration())
            from = decoration->mapToScene(decoration->itemsRect().center());
    } else if (QGraphicsItem *item = anyItem()) {
        // An item of the other scene has no place in this one, so the random point drawn first
        // stays in use.
        if (item->scene() == m_scene)
            from = item->mapToScene(item->boundingRect().center());
    }
    // The left button is listed twice and so comes up in half of the drags.
    static const Qt::MouseButton buttons[] = {Qt::LeftButton, Qt::LeftButton, Qt::RightButton,
                                              Qt::MiddleButton};
    const Qt::MouseButton button = buttons[m_in.pick(4)];
    const int steps = m_in.pick(6);
    note(QStringLiteral("drag from (%1, %2), %3 steps, button %4")
             .arg(from.x())
             .arg(from.y())
             .arg(steps)
             .arg(int(button)));
    // While this is set, deleteSomething() spares the mouse grabber and the selected items, which
    // Qt goes on using after the signals that a mouse event causes.
    m_dragging = true;
    mouse().press(from, button);
    QPointF at = from;
    for (int i = 0; i < steps; ++i) {
        // Odd pointers only while the library holds the grab: a host's own movable item
        // follows any pointer, as Qt moves it.
        QGraphicsItem *grabber = m_scene->mouseGrabberItem();
        bool ours = grabber
            && (qobject_cast<GroupDecoration *>(grabber->toGraphicsObject())
                || handleItems().contains(grabber));
        // A host's group that handles its children's events takes their moves, ours too.
        for (QGraphicsItem *a = grabber ? grabber->parentItem() : nullptr; a && ours;
             a = a->parentItem())
            ours = !a->handlesChildEvents();
        // The choice is drawn before ours is looked at, so the input is consumed alike whoever
        // holds the grab.
        if (m_in.chance(15) && ours)
            at = QPointF(m_in.value(), m_in.value());
        else
            at += m_in.ordinaryPoint(m_in.chance(20) ? 1e6 : 60);
        mouse().move(at);
    }
    // Sometimes the release is left out, so that later operations run while an item still holds
    // the mouse.
    if (m_in.chance(90))
        mouse().release(at, button);
    if (m_in.chance(10))
        mouse().doubleClick(at, button);
    m_dragging = false;
}

// Deletes at most one random thing, either between operations or from inside a signal. A victim
// that is in use is not replaced by another; the call then deletes nothing.
void FuzzSession::deleteSomething(const QGraphicsItem *emitter)
{
    // Counted even if nothing gets deleted in the end. That costs the caller a check but never
    // causes a false failure.
    ++m_deletions;
    // Never the emitter or its ancestors from a Qt signal: Qt goes on with the emitting item
    // after its signal, as it does for any item.
    QList<const QGraphicsItem *> busy;
    if (emitter)
        busy << emitter;
    // The item that opHostChange() or opDeleteLater() is working on at the moment.
    if (m_busy)
        busy << m_busy;
    for (const QPointer<QGraphicsObject> &object : std::as_const(m_reparentedObjects)) {
        if (object)
            busy << object.data();
    }
    for (const QGraphicsItem *item : std::as_const(m_reparentedItems)) {
        if (liveItems().contains(item))
            busy << item;
    }
    if (m_dragging) {
        if (QGraphicsItem *grabber = m_scene->mouseGrabberItem())
            busy << grabber;
        for (QGraphicsItem *selected : m_scene->selectedItems())
            busy << selected;
    }
    // Deleting an item deletes its children, so the ancestors of a busy item are refused as well.
    // If a decorated item is busy, its decoration must stay, but a sibling may go.
    const auto allowed = [&busy](const QGraphicsItem *victim) {
        for (const QGraphicsItem *item : std::as_const(busy)) {
            if (victim == item || victim->isAncestorOf(item))
                return false;
        }
        return true;
    };
    switch (m_in.pick(6)) {
    case 0:
        if (QGraphicsItem *item = anyItem()) {
            if (allowed(item)) {
                note(QStringLiteral("  delete an item"));
                delete item;
            }
        }
        break;
    case 1:
        if (AbstractHandle *handle = anyHandle()) {
            if (allowed(handle)) {
                note(QStringLiteral("  delete a handle"));
                delete handle;
            }
        }
        break;
    case 2:
        // Tools and styling objects are not graphics items, so the list of busy items does not
        // concern them.
        if (AbstractTool *tool = anyOf(m_tools)) {
            note(QStringLiteral("  delete a tool"));
            delete tool;
        }
        break;
    case 3:
        if (StylingObject *styling = anyOf(m_stylings)) {
            note(QStringLiteral("  delete a styling object"));
            delete styling;
        }
        break;
    // Two of the six numbers lead here, which makes decorations the most frequent victims.
    default:
        if (GroupDecoration *decoration = anyDecoration()) {
            if (allowed(decoration)) {
                note(QStringLiteral("  delete a decoration"));
                delete decoration;
            }
        }
        break;
    }
}

void FuzzSession::opDeleteNow()
{
    note(QStringLiteral("delete now"));
    deleteSomething(nullptr);
}

void FuzzSession::opArmDeletion()
{
    // One deletion from inside the next emission of a signal.
    auto connection = std::make_shared<QMetaObject::Connection>();
    const auto fire = [this, connection](const QGraphicsItem *emitter) {
        // Comes first, because the deletion below can emit the same signal again and would
        // otherwise re-enter this slot.
        QObject::disconnect(*connection);
        // Destructors of a dying scene's items emit signals too, and deleting further items from
        // there would interfere with the scene's own cleanup.
        if (m_sceneDying)
            return;
        note(QStringLiteral("  (from a signal)"));
        deleteSomething(emitter);
    };
    const int source = m_in.pick(5);
    note(QStringLiteral("arm a deletion on signal source %1").arg(source));
    if (source <= 1) {
        GroupDecoration *decoration = anyDecoration();
        if (!decoration)
            return;
        // No emitter is passed for the library's signals, so the slot may delete the very
        // decoration that is emitting. The library has to survive that, unlike Qt with its own
        // items.
        if (source == 0)
            *connection = QObject::connect(decoration, &GroupDecoration::geometryChanged,
                                           decoration, [fire]() { fire(nullptr); });
        else
            *connection = QObject::connect(decoration, &GroupDecoration::contentEdited, decoration,
                                           [fire]() { fire(nullptr); });
    } else if (source == 2) {
        QGraphicsItem *item = anyItem();
        QGraphicsObject *object = item ? item->toGraphicsObject() : nullptr;
        // Plain items have no signals to connect to.
        if (!object)
            return;
        switch (m_in.pick(4)) {
        case 0:
            *connection = QObject::connect(object, &QGraphicsObject::xChanged, object,
                                           [fire, object]() { fire(object); });
            break;
        case 1:
            *connection = QObject::connect(object, &QGraphicsObject::parentChanged, object,
                                           [fire, object]() { fire(object); });
            break;
        case 2:
            *connection = QObject::connect(object, &QGraphicsObject::enabledChanged, object,
                                           [fire, object]() { fire(object); });
            break;
        default:
            *connection = QObject::connect(object, &QGraphicsObject::visibleChanged, object,
                                           [fire, object]() { fire(object); });
            break;
        }
    } else if (source == 3) {
        // Nothing is armed when no such tool is left.
        if (PointTool *tool = anyOf(m_pointTools))
            *connection = QObject::connect(tool, &PointTool::positionChanged, tool,
                                           [fire]() { fire(nullptr); });
    } else if (RotationTool *tool = anyOf(m_rotationTools)) {
        *connection =
            QObject::connect(tool, &RotationTool::angleChanged, tool, [fire]() { fire(nullptr); });
    }
}

void FuzzSession::opStyling()
{
    GroupDecoration *decoration = anyDecoration();
    if (!decoration)
        return;
    StylingObject *styling = nullptr;
    // 0 sets a new styling object, 1 an earlier one that another decoration may share, and 2 sets
    // null.
    const int what = m_in.pick(3);
    if (what == 0) {
        styling = newStyling(m_owner, m_in);
        m_stylings << styling;
    } else if (what == 1) {
        styling = anyOf(m_stylings);
    }
    note(QStringLiteral("setStylingObject %1").arg(what));
    decoration->setStylingObject(styling);
}

void FuzzSession::opHostChange()
{
    QGraphicsItem *item = anyItem();
    if (!item)
        return;
    const int what = m_in.pick(8);
    note(QStringLiteral("host change %1").arg(what));
    // The setters below emit signals, such as xChanged from setPos(), and Qt still works on the
    // item afterwards, so an armed slot must not delete it.
    m_busy = item;
    switch (what) {
    case 0:
        item->setPos(m_in.ordinaryPoint(m_in.chance(10) ? 1e6 : 300));
        break;
    case 1:
        item->setRotation(m_in.ordinary(360));
        break;
    case 2:
        // Either 0, which makes the item singular, or 0.25 to 2 in steps of a quarter.
        item->setScale(m_in.chance(10) ? 0 : 0.25 + m_in.pick(8) * 0.25);
        break;
    case 3:
        item->setEnabled(m_in.chance(50));
        break;
    case 4:
        item->setVisible(m_in.chance(50));
        break;
    case 5:
        item->setZValue(m_in.pick(5) - 2);
        break;
    case 6:
        // Only items of this type can be resized here. Width and height may be 0.
        if (auto *sized = dynamic_cast<SizedObject *>(item))
            sized->setSize(QSizeF(m_in.pick(300), m_in.pick(300)));
        break;
    default:
        if (QGraphicsItem *parent = anyItem()) {
            // Excludes the item itself and its descendants, which would form a cycle, and parents
            // in another scene, which would move the item there.
            if (parent != item && !item->isAncestorOf(parent) && parent->scene() == item->scene())
                item->setParentItem(parent);
        }
        break;
    }
    m_busy = nullptr;
}

void FuzzSession::opRender()
{
    QImage image(48, 32, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    // From 1e-12 to 1e12 in powers of ten. At the highest zoom the image shows 4.8e-11 scene units
    // across, at the lowest 4.8e13.
    const qreal zoom = std::pow(10.0, m_in.pick(25) - 12);
    const QPointF at = m_in.ordinaryPoint();
    note(QStringLiteral("render at zoom %1").arg(zoom));
    m_scene->render(&painter, QRectF(0, 0, 48, 32), QRectF(at, QSizeF(48 / zoom, 32 / zoom)));
}

void FuzzSession::opDeleteLater()
{
    QGraphicsItem *item = anyItem();
    QGraphicsObject *object = item ? item->toGraphicsObject() : nullptr;
    note(QStringLiteral("deleteLater"));
    if (object) {
        // Only counted when something is really scheduled, since a plain item cannot be deleted
        // this way.
        ++m_deletions;
        object->deleteLater();
    }
    // Its destructor's signals reach the armed slots: deleting it or an ancestor there would
    // delete it twice, in Qt as with any item.
    m_busy = item;
    // Delivers the deletion now, as no event loop runs between the operations.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    m_busy = nullptr;
}

void FuzzSession::opDeleteScene()
{
    note(QStringLiteral("delete the scene"));
    ++m_deletions;
    // Keeps armed slots quiet while the scene deletes its items. It is reset straight afterwards,
    // so that slots on surviving objects can fire again.
    m_sceneDying = true;
    delete m_scene;
    m_sceneDying = false;
    m_scene = new QGraphicsScene;
    setScene(m_scene);
}

void FuzzSession::opEmitScale()
{
    // A host that emits a scale handle's signal itself, with any values.
    auto *handle = qobject_cast<ScaleHandle *>(anyHandle());
    if (!handle)
        return;
    // Each of the four numbers may be huge, infinite or NaN, which dragging a handle would hardly
    // produce.
    const QPointF anchor(m_in.value(), m_in.value());
    const QSizeF factor(m_in.value(), m_in.value());
    note(QStringLiteral("emit scaleChanged (%1, %2) x (%3, %4)")
             .arg(anchor.x())
             .arg(anchor.y())
             .arg(factor.width())
             .arg(factor.height()));
    Q_EMIT handle->scaleChanged(anchor, factor);
}

void FuzzSession::checkInvariants()
{
    for (const Decorated &d : std::as_const(m_decorations)) {
        GroupDecoration *decoration = d.whole();
        if (!decoration)
            continue;
        // Built per decoration, because decorationFault() is to judge each one with its own
        // surviving handles.
        QList<AbstractHandle *> handles;
        for (const QPointer<QObject> &pointer : d.handles) {
            if (AbstractHandle *handle = wholeHandle(pointer))
                handles << handle;
        }
        const QString fault = decorationFault(decoration, handles);
        if (!fault.isEmpty())
            fail(fault);
    }
    for (const QPointer<RotationTool> &tool : std::as_const(m_rotationTools)) {
        // Deleted tools stay in the list as null pointers and are skipped.
        if (tool && !std::isfinite(tool->angle()))
            fail(QStringLiteral("rotation tool angle not finite"));
    }
    for (const QPointer<PointTool> &tool : std::as_const(m_pointTools)) {
        if (tool && !isFinite(tool->point()))
            fail(QStringLiteral("point tool point not finite"));
    }
    // Covers all live items, decorated or not, since one bad transform in a parent shows up in the
    // scene bounds of its children.
    for (QGraphicsItem *item : live()) {
        if (!isFinite(item->sceneBoundingRect()))
            fail(QStringLiteral("an item's scene bounding rect is not finite"));
    }
}
