// SPDX-License-Identifier: MIT
#include "BenchScene.h"

#include <gvdecor/handles/AbstractHandle.h>
#include <gvdecor/tools/AbstractTool.h>

#include <QApplication>
#include <QGraphicsItemGroup>
#include <QGraphicsRectItem>
#include <QGraphicsSceneMouseEvent>
#include <QPainter>

#include <cmath>
#include <utility>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace {

// Builds the grids of items that the benchmarks time and gives them input and a settled starting
// point. The base constructor fills the scene; a derived one then adds a decoration with its tools
// or an empty item group, and settles again so that the first timed step does not pay for the
// setup. Mouse input goes to the scene as synthesized events, sent synchronously, so a press, move
// or release has been handled when the call returns. Wrapping or grouping is left to the caller
// and works on `items`, while `all` also holds the unwrapped siblings of an interleaved grid.
constexpr qreal Pitch = ItemScene::Pitch;
constexpr qreal Side = ItemScene::Side;

// A QGraphicsObject, so that the decoration connects to its change signals as in a real host.
class BoxItem : public QGraphicsObject
{
public:
    QRectF boundingRect() const override { return QRectF(0, 0, Side, Side); }
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *) override
    {
        painter->fillRect(boundingRect(), Qt::darkCyan);
    }
};

void sendMouse(QGraphicsScene &scene, QEvent::Type type, const QPointF &scenePos,
               Qt::MouseButtons buttons)
{
    QGraphicsSceneMouseEvent event(type);
    event.setScenePos(scenePos);
    event.setScreenPos(scenePos.toPoint());
    // No button causes a move, so it names none here and tells only through `buttons` that the
    // left one is held. A release is the reverse: it names the left button, and its caller passes
    // none as held.
    event.setButton(type == QEvent::GraphicsSceneMouseMove ? Qt::NoButton : Qt::LeftButton);
    event.setButtons(buttons);
    QApplication::sendEvent(&scene, &event);
}

} // namespace

QBrush FlatStyling::brush(int role, bool alternate)
{
    return QBrush(color(role, alternate));
}

QPen FlatStyling::pen(int role, bool alternate)
{
    return QPen(color(role, alternate), 1);
}

// The role is ignored, so brush() and pen() give every part the same colour and only `alternate`
// makes a difference.
QColor FlatStyling::color(int role, bool alternate)
{
    Q_UNUSED(role)
    return alternate ? Qt::red : Qt::blue;
}

ItemScene::ItemScene(int n, Index index, Layout layout)
{
    // Interleaved creates two items for each one to wrap: n = 100 gives 200 items, and those at
    // even i go into `items`. With the other layouts the step is 1 and every item goes there.
    const int step = layout == Interleaved ? 2 : 1;
    n *= step;
    scene.setItemIndexMethod(index == Bsp ? QGraphicsScene::BspTreeIndex : QGraphicsScene::NoIndex);
    // Keeps the view from scheduling repaints that would land in a timed step. ViewedScene, which
    // does show its views, sets another mode.
    view.setViewportUpdateMode(QGraphicsView::NoViewportUpdate);
    view.setScene(&scene);
    // The root rounded up gives a nearly square grid: 1000 items get 32 columns and 32 rows, the
    // last row holding 8. At least 1, because middleItem() divides by it even when there are no
    // items.
    m_columns = std::max(1, static_cast<int>(std::ceil(std::sqrt(n))));
    items.reserve(n);
    for (int i = 0; i < n; ++i) {
        QGraphicsItem *item = nullptr;
        // A QGraphicsRectItem is no QGraphicsObject and has no change signals, so
        // connectAsDecorationDoes() passes over it.
        if (layout == Mixed && i % 2 == 1)
            item = new QGraphicsRectItem(0, 0, Side, Side);
        else
            item = new BoxItem;
        item->setFlags(QGraphicsItem::ItemIsMovable | QGraphicsItem::ItemIsSelectable);
        // Row by row: with 32 columns, item 33 stands in column 1 of row 1, at (30, 30).
        item->setPos((i % m_columns) * Pitch, (i / m_columns) * Pitch);
        scene.addItem(item);
        all.append(item);
        if (i % step == 0)
            items.append(item);
    }
    settle();
}

// Deletes the scene's items while the tools and the styling object are still alive.
ItemScene::~ItemScene()
{
    scene.clear();
}

void ItemScene::settle()
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    // The BSP index catches up on its next lookup.
    scene.items(QPointF(-1, -1));
#ifdef __GLIBC__
    // Tens of thousands of small blocks freed untimed (disconnections, say) wait in the
    // allocator's fast lists, and the next large allocation merges them all: whichever side
    // runs next would pay for the other's frees.
    malloc_trim(0);
#endif
}

int ItemScene::middleItem() const
{
    // Rounds the number of rows up, then takes the middle column of the middle row: 1000 items in
    // 32 columns give 16 * 32 + 16 = 528. The min() is for a short last row: three items in two
    // columns would give 3 and get 2, the last index. An empty list gives -1.
    const int rows = (static_cast<int>(items.size()) + m_columns - 1) / m_columns;
    return std::min(static_cast<int>(items.size()) - 1, rows / 2 * m_columns + m_columns / 2);
}

void ItemScene::moveItems(qreal d)
{
    for (QGraphicsItem *item : std::as_const(items))
        item->moveBy(d, d);
}

BenchScene::BenchScene(int n, Index index, Layout layout)
    : ItemScene(n, index, layout)
    , scaleTool({Qt::LeftSection, Qt::TopLeftSection, Qt::TopSection, Qt::TopRightSection,
                 Qt::RightSection, Qt::BottomRightSection, Qt::BottomSection,
                 Qt::BottomLeftSection},
                ScaleTool::IgnoreAspect)
{
    // The scene takes over the decoration and deletes it in clear(). The tools and the styling are
    // members handed over by address, so they have to outlive it.
    decoration = new GroupDecoration;
    scene.addItem(decoration);
    decoration->setTools({&rotationTool, &scaleTool});
    decoration->setStylingObject(&styling);
    decoration->setBoundsVisible(true);
    settle();
}

BenchScene::~BenchScene()
{
    // The tools and the styling are destroyed before the base destructor runs, so the decoration
    // that uses them has to go here. The base's own clear() then finds an empty scene.
    scene.clear();
}

QPointF BenchScene::gapScenePos() const
{
    // Half-way across the gap and at half the item's height: (25, 10) in the first item's
    // coordinates. Mapping through the item keeps the point beside it after a move or transform.
    // Needs a first item, and a wrapped one to its right for the point to lie inside the frame.
    return items.first()->mapToScene(QPointF(Side + (Pitch - Side) / 2, Side / 2));
}

// Returns the first match in the order of the tools, or null when no handle has that name.
QGraphicsItem *BenchScene::handle(const QString &objectName) const
{
    // Through the tools: on top, handles are no children of the decoration.
    for (AbstractTool *tool : decoration->tools()) {
        for (AbstractHandle *handle : tool->handles()) {
            if (handle->objectName() == objectName)
                return handle;
        }
    }
    return nullptr;
}

// The scene remembers which item accepted the press and sends it the moves until the release, so
// the three calls belong in this order.
void ItemScene::press(const QPointF &scenePos)
{
    sendMouse(scene, QEvent::GraphicsSceneMousePress, scenePos, Qt::LeftButton);
}

void ItemScene::move(const QPointF &scenePos)
{
    sendMouse(scene, QEvent::GraphicsSceneMouseMove, scenePos, Qt::LeftButton);
}

void ItemScene::release(const QPointF &scenePos)
{
    sendMouse(scene, QEvent::GraphicsSceneMouseRelease, scenePos, Qt::NoButton);
}

QtGroupScene::QtGroupScene(int n, Index index, Layout layout)
    : ItemScene(n, index, layout)
    , group(new QGraphicsItemGroup)
{
    // The scene owns the group from here on and deletes it, with any items still in it, in the
    // base destructor's clear().
    scene.addItem(group);
    settle();
}

void QtGroupScene::addToGroup()
{
    for (QGraphicsItem *item : std::as_const(items))
        group->addToGroup(item);
}

void connectAsDecorationDoes(QGraphicsItem *item, SignalSink *sink)
{
    QGraphicsObject *object = item->toGraphicsObject();
    if (!object)
        return;
    // connect() does not look for an earlier connection, so a second round without
    // disconnectItems() in between would call the slot twice per change.
    QObject::connect(object, &QGraphicsObject::enabledChanged, sink, &SignalSink::changed);
    QObject::connect(object, &QGraphicsObject::opacityChanged, sink, &SignalSink::changed);
    QObject::connect(object, &QGraphicsObject::rotationChanged, sink, &SignalSink::changed);
    QObject::connect(object, &QGraphicsObject::scaleChanged, sink, &SignalSink::changed);
    QObject::connect(object, &QGraphicsObject::visibleChanged, sink, &SignalSink::changed);
    QObject::connect(object, &QGraphicsObject::xChanged, sink, &SignalSink::changed);
    QObject::connect(object, &QGraphicsObject::yChanged, sink, &SignalSink::changed);
    QObject::connect(object, &QGraphicsObject::zChanged, sink, &SignalSink::changed);
}

void QtGroupScene::addToGroupConnected()
{
    for (QGraphicsItem *item : std::as_const(items)) {
        // Grouped first, so that no signal the new parent causes reaches the sink.
        group->addToGroup(item);
        connectAsDecorationDoes(item, &sink);
    }
}

void QtGroupScene::removeFromGroup()
{
    // A list of its own, because each removal changes the group's children while the loop runs.
    const QList<QGraphicsItem *> children = group->childItems();
    for (QGraphicsItem *item : children)
        group->removeFromGroup(item);
}

void QtGroupScene::ungroupQuickly()
{
    // The group sits untransformed at the origin, so positions stay as they are.
    for (QGraphicsItem *item : std::as_const(items))
        item->setParentItem(nullptr);
}

void QtGroupScene::disconnectItems()
{
    for (QGraphicsItem *item : std::as_const(items)) {
        // The null signal and slot act as wildcards: one call cuts all eight connections to the
        // sink and leaves those to other receivers alone.
        if (QGraphicsObject *object = item->toGraphicsObject())
            QObject::disconnect(object, nullptr, &sink, nullptr);
    }
}
