// SPDX-License-Identifier: MIT
#ifndef GVDECOR_TESTS_TESTITEMS_H
#define GVDECOR_TESTS_TESTITEMS_H

#include <QColor>
#include <QGraphicsObject>
#include <QList>
#include <QSizeF>

// A rectangle (0, 0, width, height) filled with one colour, whose size its subclasses change.
class FilledRect : public QGraphicsObject
{
public:
    QRectF boundingRect() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option,
               QWidget *widget = nullptr) override;

    QSizeF size() const { return m_size; }

protected:
    FilledRect(const QSizeF &size, const QColor &fill, QGraphicsItem *parent);
    void resize(const QSizeF &size);

private:
    QSizeF m_size;
    QColor m_fill;
};

// A rectangle that takes part in every optional interface a wrapped item may offer:
// "setSize(QSizeF)", "setViewScale(qreal)" and "geometryChanged()". It records the calls it
// receives.
class SizedObject : public FilledRect
{
    Q_OBJECT
public:
    explicit SizedObject(const QSizeF &size = QSizeF(100, 50), QGraphicsItem *parent = nullptr);

    QList<QSizeF> sizeCalls;
    QList<qreal> viewScaleCalls;

public Q_SLOTS:
    void setSize(const QSizeF &size);
    void setViewScale(qreal scale);

Q_SIGNALS:
    void geometryChanged();
};

// A sized object that, while it dies, still announces a geometry change and moves, as items
// that tidy up in their destructors do.
class NoisyObject : public SizedObject
{
    Q_OBJECT
public:
    using SizedObject::SizedObject;
    ~NoisyObject() override;
};

// A document item as editors make them: a rectangle with a readable and writable "size"
// property.
class Box : public FilledRect
{
    Q_OBJECT
    Q_PROPERTY(QSizeF size READ size WRITE setSize)
public:
    explicit Box(const QSizeF &size = QSizeF(100, 60), QGraphicsItem *parent = nullptr);

public Q_SLOTS:
    void setSize(const QSizeF &size);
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
