// SPDX-License-Identifier: MIT
#include "EditorFixture.h"

#include "EditorView.h"
#include "Geometry.h"
#include "SceneContent.h"

#include <QApplication>
#include <QKeySequence>
#include <QTest>
#include <QToolBar>

namespace {

QByteArray describe(const ItemState &s)
{
    QString text;
    // The temporary stream writes into the string and is destroyed at the end of the statement, so
    // the text is complete before it is converted.
    QDebug(&text) << s.pos << s.transform << s.size << s.vertices;
    return text.toUtf8();
}

} // namespace

// The window is declared before the driver in the class, so it exists when the driver is given its
// view.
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

// A fixed scene position. It has to stay clear of the sample items, because tests click here to
// deselect.
QPoint EditorFixture::emptySpot() const
{
    return mouse.toViewport(QPointF(-60, 205));
}

// A failed check returns from this function alone. A caller that goes on afterwards has to ask
// QTest::currentTestFailed() first. Both lists must hold the same items in the same order, as two
// calls of sceneState() on one window give.
void compareStates(const QVector<ItemState> &actual, const QVector<ItemState> &expected)
{
    QCOMPARE(actual.size(), expected.size());
    for (int i = 0; i < actual.size(); ++i) {
        const ItemState &a = actual.at(i);
        const ItemState &e = expected.at(i);
        QCOMPARE(a.item, e.item);
        const bool same = nearPoint(a.pos, e.pos) && fuzzyEqual(a.transform, e.transform)
            && nearSize(a.size, e.size) && nearPolygon(a.vertices, e.vertices);
        QVERIFY2(same,
                 "item " + QByteArray::number(i) + ": " + describe(a) + " instead of "
                     + describe(e));
    }
}
