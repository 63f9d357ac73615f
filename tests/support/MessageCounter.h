// SPDX-License-Identifier: MIT
#ifndef GVDECOR_TESTS_MESSAGECOUNTER_H
#define GVDECOR_TESTS_MESSAGECOUNTER_H

#include <QStringList>
#include <QtGlobal>

// Warnings are the library's answer to bad input and are expected by the hundred in a random
// session; a critical or fatal message is a failure. Counts the messages while it lives.
class MessageCounter
{
public:
    struct Log
    {
        int warnings = 0;
        QStringList failures;
    };

    MessageCounter();
    ~MessageCounter();
    Q_DISABLE_COPY(MessageCounter)

    Log log;

private:
    QtMessageHandler m_previous;
};

#endif
