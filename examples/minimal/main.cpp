// SPDX-License-Identifier: MIT
// The smallest host: a styling object, a decoration with tools, and items under it.
#include <gvdecor/gvdecor.h>

#include <QApplication>
#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QGraphicsView>

class Styling : public StylingObject
{
public:
    QBrush brush(int, bool) override { return Qt::white; }
    QPen pen(int role, bool) override
    {
        if (role == FrameUnderRole)
            return QPen(QColor(255, 255, 255, 200), 3);
        return QPen(QColor(0, 120, 215), 1);
    }
    int handleSize() override { return 10; }
    int crossSize() override { return 9; }
    QColor color(int, bool) override { return QColor(0, 120, 215); }
};

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QGraphicsScene scene(-200, -150, 400, 300);
    auto *a = scene.addRect(-90, -40, 80, 60, QPen(Qt::black), QBrush(Qt::yellow));
    auto *b = scene.addRect(20, -10, 70, 50, QPen(Qt::black), QBrush(Qt::cyan));

    Styling styling;
    RotationTool rotation;
    ScaleTool scale(
        {Qt::TopLeftSection, Qt::TopRightSection, Qt::BottomLeftSection, Qt::BottomRightSection},
        ScaleTool::KeepAspect);

    auto *decoration = new GroupDecoration;
    scene.addItem(decoration);
    decoration->setTools({&rotation, &scale}); // first the tools,
    decoration->setStylingObject(&styling); // then the style they pass to their handles,
    decoration->setBoundsVisible(true);
    decoration->setItems({a, b}); // then the items, which stay where they are

    QGraphicsView view(&scene);
    view.show();
    return QCoreApplication::arguments().contains(QStringLiteral("--quit")) ? 0 : app.exec();
}
