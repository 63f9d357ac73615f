// SPDX-License-Identifier: MIT
#ifndef GVDECOR_EDITOR_SCREENSHOTSESSION_H
#define GVDECOR_EDITOR_SCREENSHOTSESSION_H

#include "ViewportDriver.h"

#include <QString>
#include <QStringList>

class EditorWindow;

// A scripted session of real mouse and key events on the editor: select, turn to a magnet,
// resize from a corner, resize the card, drag a vertex, undo. After each step it checks the
// outcome and saves a picture of the window as DIR/NN-step.png, printing its path. The
// pictures mark where the pointer was last, so a reader sees what was dragged.
class ScreenshotSession
{
public:
    ScreenshotSession(EditorWindow *window, const QString &directory);

    // The file names the session writes, in order.
    static QStringList fileNames();
    // 0 when every step did what it should and every picture was written.
    int run();

private:
    bool waitForExposure();
    QString runStep(int index);
    bool save(const QString &fileName);

    EditorWindow *m_window;
    QString m_directory;
    ViewportDriver m_mouse;
};

#endif
