// SPDX-License-Identifier: MIT
// The demo editor. With --screenshots DIR it plays a scripted session and saves pictures.
#include "EditorWindow.h"
#include "ScreenshotSession.h"

#include <QApplication>
#include <QByteArray>
#include <QCommandLineParser>

#include <cstring>

namespace {

// The scripted session needs no screen: without a display it runs on the offscreen platform,
// unless the user chose a platform.
void preferOffscreenForScreenshots(int argc, char *argv[])
{
    if (qEnvironmentVariableIsSet("QT_QPA_PLATFORM") || qEnvironmentVariableIsSet("DISPLAY")
        || qEnvironmentVariableIsSet("WAYLAND_DISPLAY"))
        return;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--screenshots", 13) == 0) {
            qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("offscreen"));
            return;
        }
    }
}

} // namespace

int main(int argc, char *argv[])
{
    preferOffscreenForScreenshots(argc, argv);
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
