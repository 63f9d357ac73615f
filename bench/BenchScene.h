// SPDX-License-Identifier: MIT
#ifndef GVDECOR_BENCHSCENE_H
#define GVDECOR_BENCHSCENE_H

#include <gvdecor/decoration/GroupDecoration.h>
#include <gvdecor/styling/StylingObject.h>
#include <gvdecor/tools/RotationTool.h>
#include <gvdecor/tools/ScaleTool.h>

#include <QGraphicsScene>
#include <QGraphicsView>
#include <QList>
#include <QObject>

class QGraphicsItemGroup;

// A flat look, so that painting costs what a host's simple styling would.
class FlatStyling : public StylingObject
{
    Q_OBJECT
public:
    QBrush brush(int role, bool alternate) override;
    QPen pen(int role, bool alternate) override;
    int handleSize() override { return 8; }
    int crossSize() override { return 10; }
    QColor color(int role, bool alternate) override;
};

// n movable, selectable 20x20 QGraphicsObjects on a grid with gaps, at the scene's top level,
// in a scene with Qt's BSP index or with none. Interleaved, the scene holds 2n items and every
// other one is to be wrapped, each below an unwrapped sibling of its z.
class ItemScene
{
public:
    enum Index { Bsp, NoIndex };
    // Mixed: every other item a plain QGraphicsItem, as shapes beside text objects.
    enum Layout { AllWrapped, Interleaved, Mixed };

    // The grid's pitch and the items' side, in scene units.
    static constexpr qreal Pitch = 30;
    static constexpr qreal Side = 20;

    ItemScene(int n, Index index, Layout layout = AllWrapped);
    virtual ~ItemScene();

    // As the benchmarks' names spell it.
    static const char *indexName(Index index) { return index == Bsp ? "BSP" : "NoIndex"; }

    // Finishes the work Qt defers to the event loop (index updates, repaint bookkeeping), so
    // that the next timed step starts from a settled scene and does not pay for the last one.
    void settle();
    // Moves every item by (d, d), each on its own.
    void moveItems(qreal d);
    // The index of an item in the middle of the grid, far from the frame's edges.
    int middleItem() const;
    // Items per row of the grid; item i stands in column i % columns(), row i / columns().
    int columns() const { return m_columns; }

    // Scene-level left-button mouse events.
    void press(const QPointF &scenePos);
    void move(const QPointF &scenePos);
    void release(const QPointF &scenePos);

    QGraphicsScene scene;
    // As in an editor, the scene has a view, so that Qt sends its updates there instead of
    // collecting every changed rectangle for the scene's changed() signal. The view is never
    // shown and drops them: repainting is the render's part, timed on its own.
    QGraphicsView view;
    // The items to wrap or group.
    QList<QGraphicsItem *> items;
    QList<QGraphicsItem *> all;

private:
    Q_DISABLE_COPY(ItemScene)

    int m_columns;
};

// The items under a decoration with a rotation tool and all eight scale handles (9 handles),
// styled and framed.
class BenchScene : public ItemScene
{
public:
    BenchScene(int n, Index index, Layout layout = AllWrapped);
    ~BenchScene() override;

    void wrap() { decoration->setItems(items); }

    // A gap between the first items, inside the frame: a press there reaches the decoration.
    QPointF gapScenePos() const;
    QGraphicsItem *handle(const QString &objectName) const;

    FlatStyling styling;
    RotationTool rotationTool;
    ScaleTool scaleTool;
    GroupDecoration *decoration = nullptr;
};

// Receives the eight change signals a decoration listens to, and does nothing with them.
class SignalSink : public QObject
{
    Q_OBJECT
public Q_SLOTS:
    void changed() { }
};

// The eight connections a decoration makes to a wrapped object, made to `sink` instead.
void connectAsDecorationDoes(QGraphicsItem *item, SignalSink *sink);

// The same items and a QGraphicsItemGroup, for Qt's own figures beside ours.
class QtGroupScene : public ItemScene
{
public:
    QtGroupScene(int n, Index index, Layout layout = AllWrapped);

    void addToGroup();
    // addToGroup() and the eight connections a decoration makes per item.
    void addToGroupConnected();
    // Front to back, as a host's loop over childItems() would. Quadratic: Qt measures the
    // group's remaining children after every removal.
    void removeFromGroup();
    // Back to the top level, for the next round, without the cost of removeFromGroup().
    void ungroupQuickly();
    void disconnectItems();

    QGraphicsItemGroup *group = nullptr;
    SignalSink sink;
};

#endif
