// SPDX-License-Identifier: MIT
#ifndef GVDECOR_EDITOR_CARDITEM_H
#define GVDECOR_EDITOR_CARDITEM_H

#include <QGraphicsObject>
#include <QSizeF>
#include <QString>

// A note card that knows its own size: the size tool resizes it through setSize() instead of
// scaling it, so its title keeps its font size.
class CardItem : public QGraphicsObject
{
    Q_OBJECT
    // Read by the undo commands, which give a resized card its size back.
    Q_PROPERTY(QSizeF size READ size WRITE setSize NOTIFY geometryChanged)
public:
    explicit CardItem(const QString &title, const QSizeF &size, QGraphicsItem *parent = nullptr);

    QString title() const { return m_title; }
    QSizeF size() const { return m_size; }
    QRectF boundingRect() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option,
               QWidget *widget = nullptr) override;

public Q_SLOTS:
    void setSize(const QSizeF &size);

Q_SIGNALS:
    void geometryChanged();

private:
    QString m_title;
    QSizeF m_size;
};

#endif
