// SPDX-License-Identifier: MIT
#include "TestRows.h"

#include <QTest>

#include <limits>

// Fills QTest data tables with rows that several tests share; each function declares its column
// before adding rows to it.
void addNonFiniteRows(const char *column)
{
    QTest::addColumn<double>(column);
    QTest::newRow("NaN") << std::numeric_limits<double>::quiet_NaN();
    QTest::newRow("+inf") << std::numeric_limits<double>::infinity();
    QTest::newRow("-inf") << -std::numeric_limits<double>::infinity();
}

void addSeedRows(const char *column)
{
    bool ok = false;
    const int n = qEnvironmentVariableIntValue("GVDECOR_RANDOM_SEEDS", &ok);
    // A value of 3 gives the seeds 1, 2 and 3; unset, "abc", 0 or -5 all give 40 rows.
    const int seeds = ok && n > 0 ? n : 40;
    QTest::addColumn<quint32>(column);
    for (int i = 1; i <= seeds; ++i)
        QTest::addRow("seed %d", i) << quint32(i);
}
