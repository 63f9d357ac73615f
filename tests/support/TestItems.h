// SPDX-License-Identifier: MIT
#ifndef GVDECOR_TESTS_TESTITEMS_H
#define GVDECOR_TESTS_TESTITEMS_H

#include <QGraphicsObject>
#include <QList>
#include <QSizeF>

// A rectangle (0, 0, width, height) that takes part in every optional interface a wrapped item
// may offer: "setSize(QSizeF)", "setViewScale(qreal)" and "geometryChanged()". It records the
// calls it receives.
class SizedObject : public QGraphicsObject
{
    Q_OBJECT
public:
    explicit SizedObject(const QSizeF &size = QSizeF(100, 50), QGraphicsItem *parent = nullptr);

    QRectF boundingRect() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option,
               QWidget *widget = nullptr) override;

    QSizeF size() const { return m_size; }

    QList<QSizeF> sizeCalls;
    QList<qreal> viewScaleCalls;

public Q_SLOTS:
    void setSize(const QSizeF &size);
    void setViewScale(qreal scale);

Q_SIGNALS:
    void geometryChanged();

private:
    QSizeF m_size;
};

// A QGraphicsObject with none of the optional interface.
class PlainObject : public QGraphicsObject
{
    Q_OBJECT
public:
    explicit PlainObject(const QRectF &rect = QRectF(0, 0, 40, 30),
                         QGraphicsItem *parent = nullptr);

    QRectF boundingRect() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option,
               QWidget *widget = nullptr) override;

private:
    QRectF m_rect;
};

#endif
