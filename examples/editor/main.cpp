// SPDX-License-Identifier: MIT
// The demo editor. With --screenshots DIR it plays a scripted session and saves pictures.
#include "EditorWindow.h"
#include "ScreenshotSession.h"

#include <QApplication>
#include <QCommandLineParser>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("gvdecor editor"));

    QCommandLineParser parser;
    parser.addHelpOption();
    const QCommandLineOption screenshots(
        QStringLiteral("screenshots"),
        QStringLiteral("Play a scripted session and save one picture per step into <dir>."),
        QStringLiteral("dir"));
    parser.addOption(screenshots);
    parser.process(app);

    EditorWindow window;
    if (parser.isSet(screenshots))
        return ScreenshotSession(&window, parser.value(screenshots)).run();
    window.show();
    return app.exec();
}
