// SPDX-License-Identifier: MIT
#ifndef GVDECOR_TESTS_SELECTIONTESTUTILS_H
#define GVDECOR_TESTS_SELECTIONTESTUTILS_H

#include "SceneMouse.h"

#include <gvdecor/selection/SelectionDecorator.h>

#include <QGraphicsObject>
#include <QGraphicsScene>
#include <QSizeF>
#include <QTransform>

class QGraphicsRectItem;

// A document item as editors make them: a rectangle (0, 0, width, height) with a readable and
// writable "size" property.
class Box : public QGraphicsObject
{
    Q_OBJECT
    Q_PROPERTY(QSizeF size READ size WRITE setSize)
public:
    explicit Box(const QSizeF &size = QSizeF(100, 60), QGraphicsItem *parent = nullptr);

    QRectF boundingRect() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option,
               QWidget *widget = nullptr) override;

    QSizeF size() const { return m_size; }

public Q_SLOTS:
    void setSize(const QSizeF &size);

private:
    QSizeF m_size;
};

// The flags editors give their items.
constexpr QGraphicsItem::GraphicsItemFlags editableFlags =
    QGraphicsItem::ItemIsMovable | QGraphicsItem::ItemIsSelectable;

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

// What the user sees of an item: where its bounding rectangle's corners are in the scene.
QPolygonF sceneCorners(const QGraphicsItem *item);
bool nearPolygon(const QPolygonF &a, const QPolygonF &b, qreal tolerance = 1e-9);
QString describe(const QPolygonF &polygon);

#define COMPARE_CORNERS(actual, expected)                                                          \
    QVERIFY2(nearPolygon((actual), (expected)),                                                    \
             qPrintable(describe(actual) + QStringLiteral(" != ") + describe(expected)))

#endif
