// SPDX-License-Identifier: MIT
#include "RecordingStyling.h"

// Answers styling queries from values a test can change, and appends a line to one shared log
// before each answer. Because all five query methods write to the same log, a test can check the
// order of queries as well as their arguments.
RecordingStyling::RecordingStyling(QObject *parent)
    : StylingObject(parent)
{
}

QBrush RecordingStyling::brush(int role, bool alternate)
{
    log << QStringLiteral("brush(%1,%2)").arg(role).arg(alternate ? "true" : "false");
    // A role missing from the table gets the fallback. `alternate` reaches the log but does not
    // change the answer.
    return brushes.value(role, QBrush(Qt::white));
}

QPen RecordingStyling::pen(int role, bool alternate)
{
    log << QStringLiteral("pen(%1,%2)").arg(role).arg(alternate ? "true" : "false");
    return pens.value(role, QPen(Qt::black, 1));
}

int RecordingStyling::handleSize()
{
    log << QStringLiteral("handleSize");
    return handleSizeValue;
}

int RecordingStyling::crossSize()
{
    log << QStringLiteral("crossSize");
    return crossSizeValue;
}

QColor RecordingStyling::color(int role, bool alternate)
{
    log << QStringLiteral("color(%1,%2)").arg(role).arg(alternate ? "true" : "false");
    // Colours have no table, so the answer is black whatever the role.
    return Qt::black;
}
