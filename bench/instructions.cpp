// SPDX-License-Identifier: MIT
// A driver for valgrind's callgrind: adopts n items, lists them ten times and releases them,
// each step in a function of its own, so that scripts/count-instructions.sh can count the
// instructions of one step at a time. Counts, unlike times, do not depend on the caches.
#include <gvdecor/decoration/GroupDecoration.h>
#include <gvdecor/tools/RotationTool.h>
#include <gvdecor/tools/ScaleTool.h>

#include <QApplication>
#include <QGraphicsObject>
#include <QGraphicsScene>

#include <cstdio>
#include <cstdlib>

namespace {

class Square : public QGraphicsObject
{
public:
    QRectF boundingRect() const override { return QRectF(0, 0, 20, 20); }
    void paint(QPainter *, const QStyleOptionGraphicsItem *, QWidget *) override { }
};

} // namespace

// Not inlined and with C names, so that callgrind's --toggle-collect finds them.
extern "C" __attribute__((noinline)) void
gvdecor_count_setItems(GroupDecoration *decoration, const QList<QGraphicsItem *> *items)
{
    decoration->setItems(*items);
}

extern "C" __attribute__((noinline)) int gvdecor_count_items(GroupDecoration *decoration)
{
    int total = 0;
    for (int i = 0; i < 10; ++i)
        total += decoration->items().size();
    return total;
}

extern "C" __attribute__((noinline)) void gvdecor_count_clear(GroupDecoration *decoration)
{
    decoration->clear();
}

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const int n = argc > 1 ? std::atoi(argv[1]) : 1024;
    QGraphicsScene scene;
    QList<QGraphicsItem *> items;
    for (int i = 0; i < n; ++i) {
        auto *square = new Square;
        square->setPos((i % 64) * 30, (i / 64) * 30);
        scene.addItem(square);
        items.append(square);
    }
    RotationTool rotation;
    ScaleTool scale({Qt::TopLeftSection, Qt::BottomRightSection}, ScaleTool::IgnoreAspect);
    auto *decoration = new GroupDecoration;
    scene.addItem(decoration);
    decoration->setTools({&rotation, &scale});

    gvdecor_count_setItems(decoration, &items);
    const int listed = gvdecor_count_items(decoration);
    gvdecor_count_clear(decoration);
    return listed == 10 * n ? 0 : 1;
}
