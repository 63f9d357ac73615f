// SPDX-License-Identifier: MIT
#ifndef GVDECOR_TESTS_SEEDEDCHOICES_H
#define GVDECOR_TESTS_SEEDEDCHOICES_H

#include "SessionChoices.h"

#include <QRandomGenerator>
#include <QtGlobal>

// Choices from a seeded generator, so that a failing seed names its session.
class SeededChoices : public SessionChoices
{
public:
    explicit SeededChoices(quint32 seed)
        : m_rng(seed)
    {
    }

    int pick(int n) override { return int(m_rng.bounded(n)); }
    // In [low, high).
    qreal real(qreal low, qreal high) { return low + m_rng.generateDouble() * (high - low); }

private:
    QRandomGenerator m_rng;
};

#endif
