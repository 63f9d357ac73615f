// SPDX-License-Identifier: MIT
#ifndef GVDECOR_TESTS_EDITORFIXTURE_H
#define GVDECOR_TESTS_EDITORFIXTURE_H

#include "EditorWindow.h"
#include "ItemState.h"
#include "ViewportDriver.h"

#include <memory>

class QAction;

// A fresh editor window, shown offscreen, with a driver for its viewport and the checks that
// the end-to-end tests share.
class EditorFixture
{
public:
    EditorFixture();

    bool show();
    // Every sample item as it stands in the scene, wrapped or not.
    QVector<ItemState> sceneState() const;
    // Clicks a toolbar button as a user would.
    void clickToolButton(QAction *action);
    // A spot of the paper that no item covers.
    QPoint emptySpot() const;

    std::unique_ptr<EditorWindow> window;
    ViewportDriver mouse;
};

// Equal within 1e-9 in every entry.
bool sameTransform(const QTransform &a, const QTransform &b);
// Fails the running test when two states differ by more than 1e-9 anywhere.
void compareStates(const QVector<ItemState> &actual, const QVector<ItemState> &expected);

#endif
