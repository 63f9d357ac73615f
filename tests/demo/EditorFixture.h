// SPDX-License-Identifier: MIT
#ifndef GVDECOR_TESTS_EDITORFIXTURE_H
#define GVDECOR_TESTS_EDITORFIXTURE_H

#include "EditorWindow.h"
#include "ItemState.h"
#include "ViewportDriver.h"

#include <memory>

class QAction;
class QKeySequence;

// A fresh editor window, shown offscreen, with a driver for its viewport and the checks that
// the end-to-end tests share.
class EditorFixture
{
public:
    EditorFixture();

    // Shown and active, so that the window's shortcuts reach it.
    bool show();
    // Every sample item as it stands in the scene, wrapped or not.
    QVector<ItemState> sceneState() const;
    // Clicks a toolbar button as a user would.
    void clickToolButton(QAction *action);
    // A key typed where the keyboard focus is, through the shortcut map as a user's would go.
    void press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    void press(const QKeySequence &keys);
    // Delivers what the event loop would next, the view's repaint among them; the decorator
    // follows a new zoom when the view paints.
    void settle();
    // A spot of the paper that no item covers.
    QPoint emptySpot() const;

    std::unique_ptr<EditorWindow> window;
    ViewportDriver mouse;
};

// Fails the running test when two states differ by more than 1e-9 anywhere.
void compareStates(const QVector<ItemState> &actual, const QVector<ItemState> &expected);

#endif
