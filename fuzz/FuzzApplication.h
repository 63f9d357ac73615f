// SPDX-License-Identifier: MIT
#ifndef GVDECOR_FUZZ_FUZZAPPLICATION_H
#define GVDECOR_FUZZ_FUZZAPPLICATION_H

#include <QApplication>

#include <cstdio>
#include <cstdlib>

// What every fuzz target's LLVMFuzzerInitialize does: an offscreen application for all inputs,
// and a message handler for which warnings are the library's answer to bad input (they come by
// the thousand) while anything worse is a finding.
inline int initializeFuzzing(int *argc, char ***argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &, const QString &message) {
        if (type == QtDebugMsg || type == QtInfoMsg || type == QtWarningMsg)
            return;
        std::fprintf(stderr, "gvdecor fuzz: %s\n", qPrintable(message));
        std::abort();
    });
    static QApplication app(*argc, *argv);
    return 0;
}

#endif
