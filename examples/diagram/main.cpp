// SPDX-License-Identifier: MIT
// A flowchart editor whose selection handles come from gvdecor. With --script it plays a user
// session of real mouse and key events, checks every step and exits with 0 when all passed.
#include "DiagramScript.h"
#include "DiagramWindow.h"

#include <QApplication>
#include <QCommandLineParser>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("gvdecor diagram"));

    QCommandLineParser parser;
    parser.addHelpOption();
    const QCommandLineOption script(QStringLiteral("script"),
                                    QStringLiteral("Play the scripted session and check it."));
    parser.addOption(script);
    parser.process(app);

    DiagramWindow window;
    if (parser.isSet(script))
        return DiagramScript(&window).run();
    window.show();
    return app.exec();
}
