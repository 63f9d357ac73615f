// SPDX-License-Identifier: MIT
#ifndef GVDECOR_TESTS_TESTROWS_H
#define GVDECOR_TESTS_TESTROWS_H

// Rows shared by _data() functions of several tests.

// A double column `column` with one row per non-finite value: "NaN", "+inf", "-inf".
void addNonFiniteRows(const char *column);

#endif
