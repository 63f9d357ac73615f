// SPDX-License-Identifier: MIT
#ifndef GVDECOR_TESTS_GROUPTESTUTILS_H
#define GVDECOR_TESTS_GROUPTESTUTILS_H

#include "TestItems.h"

#include <QGraphicsScene>
#include <QRectF>
#include <QString>
#include <QTransform>

// Whether every entry of the two matrices agrees within `eps`.
bool fuzzyEqual(const QTransform &a, const QTransform &b, qreal eps = 1e-9);
bool fuzzyEqual(const QRectF &a, const QRectF &b, qreal eps = 1e-9);
QString describe(const QTransform &t);
// Whether every entry of the transform is finite.
bool isFinite(const QTransform &t);
bool isFinite(const QRectF &r);

class GroupDecoration;
class QGraphicsObject;

// The decoration's child object of that object name, such as "rotation_handle".
QGraphicsObject *childNamed(GroupDecoration *group, const QString &name);

// A scene with a decoration at its top level, at `decorationPos`.
struct GroupScene
{
    explicit GroupScene(const QPointF &decorationPos = QPointF());

    // A top-level SizedObject at `pos`.
    SizedObject *addObject(const QPointF &pos, const QSizeF &size = QSizeF(100, 50));

    QGraphicsScene scene;
    GroupDecoration *decoration;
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

#endif
