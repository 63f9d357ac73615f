// SPDX-License-Identifier: MIT
#ifndef GVDECOR_TESTS_GEOMETRY_H
#define GVDECOR_TESTS_GEOMETRY_H

#include <QList>
#include <QPointF>
#include <QPolygonF>
#include <QRectF>
#include <QSet>
#include <QSizeF>
#include <QString>
#include <QTest>
#include <QTransform>

class QGraphicsItem;

// Comparisons and descriptions of geometry shared by the tests, the sessions and the fuzzer.
// Every "near" is absolute, and a NaN is near nothing.

// Whether every entry of the two matrices agrees within `eps`.
bool fuzzyEqual(const QTransform &a, const QTransform &b, qreal eps = 1e-9);
bool fuzzyEqual(const QRectF &a, const QRectF &b, qreal eps = 1e-9);
bool nearPoint(const QPointF &a, const QPointF &b, qreal tolerance = 1e-9);
bool nearSize(const QSizeF &a, const QSizeF &b, qreal tolerance = 1e-9);
// Whether two polygons match corner by corner within `tolerance`.
bool nearPolygon(const QPolygonF &a, const QPolygonF &b, qreal tolerance = 1e-9);

// Whether every coordinate or entry is finite.
bool isFinite(const QTransform &t);
bool isFinite(const QRectF &r);
bool isFinite(const QPointF &p);

QString describe(const QTransform &t);
QString describe(const QPointF &p);
QString describe(const QSizeF &s);
QString describe(const QPolygonF &polygon);

// The distance between two angles the short way round the circle, in degrees: 0 to 180.
double angleDistance(double a, double b);

// The lengths of the transformed unit x and y vectors.
QSizeF axisScales(const QTransform &t);

// What the user sees of an item: where its bounding rectangle's corners are in the scene.
QPolygonF sceneCorners(const QGraphicsItem *item);
// The centre of the item's bounding rectangle, in scene coordinates: a point a click hits it at.
QPointF inside(const QGraphicsItem *item);

QSet<QGraphicsItem *> asSet(const QList<QGraphicsItem *> &items);

// Fail the calling test with both values printed when they differ by more than the tolerance.
#define COMPARE_POINT(actual, expected, tolerance)                                                 \
    QVERIFY2(nearPoint((actual), (expected), (tolerance)),                                         \
             qPrintable(describe(actual) + QStringLiteral(" != ") + describe(expected)))

#define COMPARE_SIZE(actual, expected, tolerance)                                                  \
    QVERIFY2(nearSize((actual), (expected), (tolerance)),                                          \
             qPrintable(describe(actual) + QStringLiteral(" != ") + describe(expected)))

// Fails the calling test unless the rectangles' corners agree within 1e-9.
#define COMPARE_RECT(actual, expected)                                                             \
    do {                                                                                           \
        const QRectF actualRect = (actual);                                                        \
        const QRectF expectedRect = (expected);                                                    \
        COMPARE_POINT(actualRect.topLeft(), expectedRect.topLeft(), 1e-9);                         \
        COMPARE_POINT(actualRect.bottomRight(), expectedRect.bottomRight(), 1e-9);                 \
    } while (false)

#define COMPARE_CORNERS(actual, expected)                                                          \
    QVERIFY2(nearPolygon((actual), (expected)),                                                    \
             qPrintable(describe(actual) + QStringLiteral(" != ") + describe(expected)))

#endif
