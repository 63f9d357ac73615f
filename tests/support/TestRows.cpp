// SPDX-License-Identifier: MIT
#include "TestRows.h"

#include <QTest>

#include <limits>

// Adds to the data table of the running _data() function, so call it before that function adds
// rows, since columns must come first.
void addNonFiniteRows(const char *column)
{
    QTest::addColumn<double>(column);
    QTest::newRow("NaN") << std::numeric_limits<double>::quiet_NaN();
    QTest::newRow("+inf") << std::numeric_limits<double>::infinity();
    QTest::newRow("-inf") << -std::numeric_limits<double>::infinity();
}
