// SPDX-License-Identifier: MIT
#include "EditorFixture.h"

#include "EditorView.h"
#include "SceneContent.h"

#include <QApplication>
#include <QKeySequence>
#include <QTest>
#include <QToolBar>

namespace {

// Drives an editor window with clicks and keys and compares the states of its items. Keys go to
// the widget that has the focus, and to the window when none has it. The near() overloads build on
// one another, from numbers to points to polygons, and compareStates() applies them with
// sameTransform() to item after item, failing the test at the first difference.
constexpr qreal Tolerance = 1e-9;

bool near(qreal a, qreal b)
{
    return qAbs(a - b) <= Tolerance;
}

bool near(const QPointF &a, const QPointF &b)
{
    return near(a.x(), b.x()) && near(a.y(), b.y());
}

bool near(const QPolygonF &a, const QPolygonF &b)
{
    // Checked first, so that the index is valid in both polygons.
    if (a.size() != b.size())
        return false;
    for (int i = 0; i < a.size(); ++i) {
        if (!near(a.at(i), b.at(i)))
            return false;
    }
    return true;
}

QByteArray describe(const ItemState &s)
{
    QString text;
    // The temporary QDebug writes its text out by the end of the statement, before the string is
    // converted.
    QDebug(&text) << s.pos << s.transform << s.size << s.vertices;
    return text.toUtf8();
}

} // namespace

// The driver is built from the window's view, so the window has to be created first; the order of
// the members ensures it.
EditorFixture::EditorFixture()
    : window(new EditorWindow)
    , mouse(window->view())
{
}

bool EditorFixture::show()
{
    window->show();
    window->activateWindow();
    return QTest::qWaitForWindowActive(window.get());
}

QVector<ItemState> EditorFixture::sceneState() const
{
    return ItemState::capture(window->content()->items());
}

void EditorFixture::clickToolButton(QAction *action)
{
    QTest::mouseClick(window->toolBar()->widgetForAction(action), Qt::LeftButton);
}

void EditorFixture::press(int key, Qt::KeyboardModifiers modifiers)
{
    QWidget *focus = QApplication::focusWidget();
    QTest::keyClick(focus ? focus : window.get(), Qt::Key(key), modifiers);
}

void EditorFixture::press(const QKeySequence &keys)
{
    QWidget *focus = QApplication::focusWidget();
    QTest::keySequence(focus ? focus : window.get(), keys);
}

void EditorFixture::settle()
{
    QCoreApplication::processEvents();
}

QPoint EditorFixture::emptySpot() const
{
    // The scene point is mapped on each call, so the result follows the current scroll and zoom.
    return mouse.toViewport(QPointF(-60, 205));
}

bool sameTransform(const QTransform &a, const QTransform &b)
{
    return near(a.m11(), b.m11()) && near(a.m12(), b.m12()) && near(a.m13(), b.m13())
        && near(a.m21(), b.m21()) && near(a.m22(), b.m22()) && near(a.m23(), b.m23())
        && near(a.m31(), b.m31()) && near(a.m32(), b.m32()) && near(a.m33(), b.m33());
}

// A failed check returns from this function alone; a caller that must stop asks
// QTest::currentTestFailed().
void compareStates(const QVector<ItemState> &actual, const QVector<ItemState> &expected)
{
    QCOMPARE(actual.size(), expected.size());
    for (int i = 0; i < actual.size(); ++i) {
        const ItemState &a = actual.at(i);
        const ItemState &e = expected.at(i);
        QCOMPARE(a.item, e.item);
        const bool same = near(a.pos, e.pos) && sameTransform(a.transform, e.transform)
            && near(a.size.width(), e.size.width()) && near(a.size.height(), e.size.height())
            && near(a.vertices, e.vertices);
        QVERIFY2(same,
                 "item " + QByteArray::number(i) + ": " + describe(a) + " instead of "
                     + describe(e));
    }
}
