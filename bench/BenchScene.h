// SPDX-License-Identifier: MIT
#ifndef GVDECOR_BENCHSCENE_H
#define GVDECOR_BENCHSCENE_H

#include <gvdecor/decoration/GroupDecoration.h>
#include <gvdecor/styling/StylingObject.h>
#include <gvdecor/tools/RotationTool.h>
#include <gvdecor/tools/ScaleTool.h>

#include <benchmark/benchmark.h>

#include <QGraphicsScene>
#include <QList>

// The range every benchmark walks: the number of wrapped items.
void applyItemRange(benchmark::internal::Benchmark *b);
// Gives n to the complexity fit and reports wrapped items handled per second.
void recordItemCount(benchmark::State &state);

// A flat look, so that painting costs what a host's simple styling would.
class FlatStyling : public StylingObject
{
public:
    QBrush brush(int role, bool alternate) override;
    QPen pen(int role, bool alternate) override;
    int handleSize() override { return 8; }
    int crossSize() override { return 10; }
    QColor color(int role, bool alternate) override;
};

// n movable, selectable 20x20 items on a grid with gaps, a decoration with a rotation tool and
// all eight scale handles (9 handles), styled and framed. With a common parent, the items and
// the decoration sit under one parent item, so that releasing items never touches the scene's
// top-level list.
class BenchScene
{
public:
    enum Parenting { TopLevel, CommonParent };

    explicit BenchScene(int n, Parenting parenting = TopLevel);
    ~BenchScene();

    void wrap() { decoration->setItems(items); }

    // A gap between the first items, inside the frame: a press there reaches the decoration.
    QPointF gapScenePos() const;
    QGraphicsItem *handle(const QString &objectName) const;

    void press(const QPointF &scenePos);
    void move(const QPointF &scenePos);
    void release(const QPointF &scenePos);

    FlatStyling styling;
    RotationTool rotationTool;
    ScaleTool scaleTool;
    QGraphicsScene scene;
    QGraphicsItem *parent = nullptr;
    QList<QGraphicsItem *> items;
    GroupDecoration *decoration = nullptr;

private:
    Q_DISABLE_COPY(BenchScene)
};

#endif
