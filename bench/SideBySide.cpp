// SPDX-License-Identifier: MIT
#include "SideBySide.h"

// Publishes the totals as µs per iteration: 0.002 s over 100 iterations gives 20. Without
// iterations or Qt time, no counters are set.
SideBySide::~SideBySide()
{
    const double iterations = static_cast<double>(m_state.iterations());
    if (iterations <= 0 || m_qt <= 0)
        return;
    m_state.counters["ours"] = m_ours / iterations * 1e6;
    m_state.counters["Qt"] = m_qt / iterations * 1e6;
    m_state.counters["ratio"] = m_ours / m_qt;
}
