// SPDX-License-Identifier: MIT
// libFuzzer entry: each input is one host session (see FuzzSession).
#include "FuzzSession.h"

#include <QApplication>

#include <cstdlib>

namespace {

// Warnings are the library's answer to bad input and come by the thousand; anything worse is
// a finding.
void quietHandler(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    if (type == QtDebugMsg || type == QtInfoMsg || type == QtWarningMsg)
        return;
    std::fprintf(stderr, "gvdecor fuzz: %s\n", qPrintable(message));
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler(quietHandler);
    static QApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzSession session(data, size);
    session.run();
    return 0;
}
