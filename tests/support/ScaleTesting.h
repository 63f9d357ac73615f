// SPDX-License-Identifier: MIT
#ifndef GVDECOR_TESTS_SCALETESTING_H
#define GVDECOR_TESTS_SCALETESTING_H

#include "SceneMouse.h"

#include <gvdecor/decoration/GroupDecoration.h>
#include <gvdecor/handles/ScaleHandle.h>
#include <gvdecor/tools/AbstractTool.h>

#include <QGraphicsScene>
#include <QMetaType>
#include <QPointF>
#include <QPolygonF>
#include <QRectF>
#include <QSet>
#include <QSizeF>
#include <QString>
#include <QTest>
#include <QTransform>

#include <cmath>

// Helpers shared by the tests of the scale handles and the tools that make them.

Q_DECLARE_METATYPE(Qt::WindowFrameSection)

inline bool nearPoint(const QPointF &a, const QPointF &b, qreal tolerance = 1e-9)
{
    return std::abs(a.x() - b.x()) <= tolerance && std::abs(a.y() - b.y()) <= tolerance;
}

inline bool nearSize(const QSizeF &a, const QSizeF &b, qreal tolerance = 1e-9)
{
    return std::abs(a.width() - b.width()) <= tolerance
        && std::abs(a.height() - b.height()) <= tolerance;
}

inline QString describe(const QPointF &p)
{
    return QStringLiteral("(%1, %2)").arg(p.x(), 0, 'g', 17).arg(p.y(), 0, 'g', 17);
}

inline QString describe(const QSizeF &s)
{
    return QStringLiteral("(%1 x %2)").arg(s.width(), 0, 'g', 17).arg(s.height(), 0, 'g', 17);
}

// Fails the calling test with both values printed when the points differ by more than `tolerance`.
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

// The lengths of the transformed unit x and y vectors.
inline QSizeF axisScales(const QTransform &t)
{
    return QSizeF(std::hypot(t.m11(), t.m12()), std::hypot(t.m21(), t.m22()));
}

inline Qt::WindowFrameSection oppositeSection(Qt::WindowFrameSection section)
{
    switch (section) {
    case Qt::LeftSection:
        return Qt::RightSection;
    case Qt::TopLeftSection:
        return Qt::BottomRightSection;
    case Qt::TopSection:
        return Qt::BottomSection;
    case Qt::TopRightSection:
        return Qt::BottomLeftSection;
    case Qt::RightSection:
        return Qt::LeftSection;
    case Qt::BottomRightSection:
        return Qt::TopLeftSection;
    case Qt::BottomSection:
        return Qt::TopSection;
    case Qt::BottomLeftSection:
        return Qt::TopRightSection;
    default:
        return Qt::NoSection;
    }
}

// The tool's handle for `section`, or null.
inline ScaleHandle *scaleHandle(AbstractTool *tool, Qt::WindowFrameSection section)
{
    const QSet<AbstractHandle *> handles = tool->handles();
    for (AbstractHandle *handle : handles) {
        auto *scale = qobject_cast<ScaleHandle *>(handle);
        if (scale && scale->section() == section)
            return scale;
    }
    return nullptr;
}

// Where a handle's own origin, its centre, shows in the scene.
inline QPointF sceneCentre(const QGraphicsItem *item)
{
    return item->mapToScene(QPointF(0, 0));
}

inline QSet<Qt::WindowFrameSection> allScaleSections()
{
    return {Qt::LeftSection,  Qt::TopLeftSection,     Qt::TopSection,    Qt::TopRightSection,
            Qt::RightSection, Qt::BottomRightSection, Qt::BottomSection, Qt::BottomLeftSection};
}

// A decoration at the top level of a scene, driven by scene-level mouse events. A test declares
// its tool before this fixture, so that the tool outlives the decoration.
struct DecoratedScene
{
    DecoratedScene() { scene.addItem(group); }

    // Adds the items to the scene where they are and wraps them.
    void wrap(const QList<QGraphicsItem *> &items)
    {
        for (QGraphicsItem *item : items)
            scene.addItem(item);
        group->setItems(items);
    }

    // Grabs the handle at its centre, moves in `steps` equal steps to `to`, releases there.
    void dragHandle(const QGraphicsItem *handle, const QPointF &to, int steps = 10)
    {
        mouse.drag(sceneCentre(handle), to, steps);
    }

    // The frame rectangle's corners in the scene.
    QPolygonF sceneFrame() const { return group->mapToScene(group->itemsRect()); }

    QGraphicsScene scene;
    GroupDecoration *group = new GroupDecoration;
    SceneMouse mouse{&scene};
};

// Where the frame's corners go in the scene when the decoration, mapped to the scene by
// `sceneMap`, is scaled by `factor` about `anchor` (both in its own coordinates).
inline QPolygonF scaledFrame(const QTransform &sceneMap, const QRectF &frame, const QPointF &anchor,
                             const QSizeF &factor)
{
    QPolygonF corners(frame);
    for (QPointF &corner : corners) {
        const QPointF offset = corner - anchor;
        corner = sceneMap.map(anchor
                              + QPointF(offset.x() * factor.width(), offset.y() * factor.height()));
    }
    return corners;
}

// Whether two polygons match corner by corner within `tolerance`.
inline bool nearPolygon(const QPolygonF &a, const QPolygonF &b, qreal tolerance)
{
    if (a.size() != b.size())
        return false;
    for (int i = 0; i < a.size(); ++i) {
        if (!nearPoint(a.at(i), b.at(i), tolerance))
            return false;
    }
    return true;
}

#endif
