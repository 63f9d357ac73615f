// SPDX-License-Identifier: MIT
#ifndef GVDECOR_TESTS_SELECTIONSCENE_H
#define GVDECOR_TESTS_SELECTIONSCENE_H

#include "Geometry.h"
#include "SceneMouse.h"
#include "TestItems.h"
#include "ViewFixture.h"

#include <gvdecor/selection/SelectionDecorator.h>

#include <QGraphicsItem>
#include <QGraphicsScene>
#include <QSizeF>

class QGraphicsRectItem;

// The flags editors give their items.
constexpr QGraphicsItem::GraphicsItemFlags editableFlags =
    QGraphicsItem::ItemIsMovable | QGraphicsItem::ItemIsSelectable;

// A Box at `pos` in the scene, with those flags.
Box *addBox(QGraphicsScene *scene, const QPointF &pos, const QSizeF &size = QSizeF(100, 60),
            QGraphicsItem::GraphicsItemFlags flags = editableFlags);

// A scene with a decorator following its selection, driven by scene-level mouse events.
struct SelectionScene
{
    SelectionScene();

    Box *addBox(const QPointF &pos, const QSizeF &size = QSizeF(100, 60),
                QGraphicsItem::GraphicsItemFlags flags = editableFlags);
    QGraphicsRectItem *addRect(const QPointF &pos, const QSizeF &size = QSizeF(100, 60),
                               QGraphicsItem::GraphicsItemFlags flags = editableFlags);
    // Clears the selection and selects exactly these.
    void select(const QList<QGraphicsItem *> &items);

    QGraphicsScene scene;
    SceneMouse mouse{&scene};
    SelectionDecorator *decorator;
};

// A decorator following the selection of a scene shown in a real view, driven through the
// viewport.
struct ViewedSelection : ViewFixture
{
    ViewedSelection();

    Box *addBox(const QPointF &pos, const QSizeF &size = QSizeF(100, 60),
                QGraphicsItem::GraphicsItemFlags flags = editableFlags);

    SelectionDecorator *decorator;
};

#endif
