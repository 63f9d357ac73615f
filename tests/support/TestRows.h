// SPDX-License-Identifier: MIT
#ifndef GVDECOR_TESTS_TESTROWS_H
#define GVDECOR_TESTS_TESTROWS_H

// Rows shared by _data() functions of several tests.

// A double column `column` with one row per non-finite value: "NaN", "+inf", "-inf".
void addNonFiniteRows(const char *column);

// A quint32 column `column` with the seeds 1 .. N of random sessions: N is GVDECOR_RANDOM_SEEDS
// when that is a positive number, else 40.
void addSeedRows(const char *column);

#endif
