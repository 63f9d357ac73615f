// SPDX-License-Identifier: MIT
#include "SelectionScene.h"

#include <QGraphicsRectItem>

// Fills the scenes of the selection tests with items. Both fixtures' addBox() end in this
// function, which sets flags and position before the item joins the scene; from then on the scene
// owns it.
Box *addBox(QGraphicsScene *scene, const QPointF &pos, const QSizeF &size,
            QGraphicsItem::GraphicsItemFlags flags)
{
    auto *box = new Box(size);
    box->setFlags(flags);
    box->setPos(pos);
    scene->addItem(box);
    return box;
}

ViewedSelection::ViewedSelection()
    : decorator(new SelectionDecorator(&scene, &view, &scene))
{
}

Box *ViewedSelection::addBox(const QPointF &pos, const QSizeF &size,
                             QGraphicsItem::GraphicsItemFlags flags)
{
    // The leading :: is needed: a plain addBox would find this member, which takes no scene.
    return ::addBox(&scene, pos, size, flags);
}

SelectionScene::SelectionScene()
    : scene(-400, -300, 800, 600)
    , decorator(new SelectionDecorator(&scene, &scene))
{
}

Box *SelectionScene::addBox(const QPointF &pos, const QSizeF &size,
                            QGraphicsItem::GraphicsItemFlags flags)
{
    return ::addBox(&scene, pos, size, flags);
}

QGraphicsRectItem *SelectionScene::addRect(const QPointF &pos, const QSizeF &size,
                                           QGraphicsItem::GraphicsItemFlags flags)
{
    // The rectangle starts at the item's origin, so pos() alone says where it lies.
    auto *rect = new QGraphicsRectItem(QRectF(QPointF(0, 0), size));
    rect->setFlags(flags);
    rect->setPos(pos);
    scene.addItem(rect);
    return rect;
}

void SelectionScene::select(const QList<QGraphicsItem *> &items)
{
    scene.clearSelection();
    // Each call changes the selection by itself, so a listener sees it grow item by item. An item
    // without ItemIsSelectable stays unselected.
    for (QGraphicsItem *item : items)
        item->setSelected(true);
}
