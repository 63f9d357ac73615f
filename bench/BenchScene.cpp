// SPDX-License-Identifier: MIT
#include "BenchScene.h"

#include <QApplication>
#include <QGraphicsRectItem>
#include <QGraphicsSceneMouseEvent>
#include <QPainter>

#include <cmath>

namespace {

constexpr qreal Pitch = 30;
constexpr qreal Side = 20;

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
    event.setButton(type == QEvent::GraphicsSceneMouseMove ? Qt::NoButton : Qt::LeftButton);
    event.setButtons(buttons);
    QApplication::sendEvent(&scene, &event);
}

} // namespace

void applyItemRange(benchmark::internal::Benchmark *b)
{
    b->RangeMultiplier(4)->Range(16, 4096)->Complexity()->Unit(benchmark::kMicrosecond);
}

void recordItemCount(benchmark::State &state)
{
    state.SetComplexityN(state.range(0));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

QBrush FlatStyling::brush(int role, bool alternate)
{
    return QBrush(color(role, alternate));
}

QPen FlatStyling::pen(int role, bool alternate)
{
    return QPen(color(role, alternate), 1);
}

QColor FlatStyling::color(int role, bool alternate)
{
    Q_UNUSED(role)
    return alternate ? Qt::red : Qt::blue;
}

BenchScene::BenchScene(int n, Parenting parenting)
    : scaleTool({Qt::LeftSection, Qt::TopLeftSection, Qt::TopSection, Qt::TopRightSection,
                 Qt::RightSection, Qt::BottomRightSection, Qt::BottomSection,
                 Qt::BottomLeftSection},
                ScaleTool::IgnoreAspect)
{
    if (parenting == CommonParent) {
        parent = new QGraphicsRectItem(QRectF(0, 0, 1, 1));
        scene.addItem(parent);
    }
    const int columns = std::max(1, static_cast<int>(std::ceil(std::sqrt(n))));
    items.reserve(n);
    for (int i = 0; i < n; ++i) {
        auto *item = new BoxItem;
        item->setFlags(QGraphicsItem::ItemIsMovable | QGraphicsItem::ItemIsSelectable);
        item->setPos((i % columns) * Pitch, (i / columns) * Pitch);
        if (parent)
            item->setParentItem(parent);
        else
            scene.addItem(item);
        items.append(item);
    }
    decoration = new GroupDecoration(parent);
    if (!parent)
        scene.addItem(decoration);
    decoration->setTools({&rotationTool, &scaleTool});
    decoration->setStylingObject(&styling);
    decoration->setBoundsVisible(true);
}

// Deletes the scene's items while the tools and the styling object are still alive.
BenchScene::~BenchScene()
{
    scene.clear();
}

QPointF BenchScene::gapScenePos() const
{
    return items.first()->mapToScene(QPointF(Side + (Pitch - Side) / 2, Side / 2));
}

QGraphicsItem *BenchScene::handle(const QString &objectName) const
{
    for (QGraphicsItem *child : decoration->childItems()) {
        const QGraphicsObject *object = child->toGraphicsObject();
        if (object && object->objectName() == objectName)
            return child;
    }
    return nullptr;
}

void BenchScene::press(const QPointF &scenePos)
{
    sendMouse(scene, QEvent::GraphicsSceneMousePress, scenePos, Qt::LeftButton);
}

void BenchScene::move(const QPointF &scenePos)
{
    sendMouse(scene, QEvent::GraphicsSceneMouseMove, scenePos, Qt::LeftButton);
}

void BenchScene::release(const QPointF &scenePos)
{
    sendMouse(scene, QEvent::GraphicsSceneMouseRelease, scenePos, Qt::NoButton);
}
