// SPDX-License-Identifier: MIT
#include "MessageCounter.h"

#include <cstdio>

namespace {

// Collects Qt's messages while a counter lives. A message handler is a plain function with no
// object behind it, so this pointer leads it to the living counter's log; while it is null,
// messages are dropped.
MessageCounter::Log *currentLog = nullptr;

void countingHandler(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    if (!currentLog)
        return;
    if (type == QtWarningMsg)
        ++currentLog->warnings;
    else if (type == QtCriticalMsg || type == QtFatalMsg)
        currentLog->failures << message;
    // Qt aborts once the handler returns from a fatal message, and the log dies with the process,
    // so the text goes to stderr first.
    if (type == QtFatalMsg)
        std::fprintf(stderr, "fatal: %s\n", qPrintable(message));
}

} // namespace

MessageCounter::MessageCounter()
{
    currentLog = &log;
    m_previous = qInstallMessageHandler(countingHandler);
}

MessageCounter::~MessageCounter()
{
    qInstallMessageHandler(m_previous);
    currentLog = nullptr;
}
