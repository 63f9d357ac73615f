// SPDX-License-Identifier: MIT
#include "SideBySide.h"

#include <algorithm>
#include <numeric>

// Turns the samples of both sides into counters when the object goes out of scope, so the
// benchmark state has to outlive it. After an error, without samples on either side, or with a Qt
// figure of zero, nothing is reported.
SideBySide::~SideBySide()
{
    if (m_ours.empty() || m_qt.empty() || m_state.error_occurred())
        return;
    const double ours = summary(m_ours);
    const double qt = summary(m_qt);
    if (qt <= 0)
        return;
    m_state.counters["ours"] = ours * 1e6;
    m_state.counters["Qt"] = qt * 1e6;
    m_state.counters["ratio"] = ours / qt;
}

double SideBySide::summary(const std::vector<double> &samples) const
{
    if (m_summary == Median)
        return median(samples);
    return std::accumulate(samples.cbegin(), samples.cend(), 0.0)
        / static_cast<double>(samples.size());
}

// Works on a copy, since nth_element() reorders the samples.
double SideBySide::median(std::vector<double> samples)
{
    if (samples.empty())
        return 0;
    const auto middle = samples.begin() + static_cast<std::ptrdiff_t>(samples.size() / 2);
    std::nth_element(samples.begin(), middle, samples.end());
    if (samples.size() % 2 == 1)
        return *middle;
    // Nothing before `middle` is larger than it, so the largest there is the other middle value:
    // 4, 1, 3, 2 gives (3 + 2) / 2 = 2.5.
    return (*middle + *std::max_element(samples.begin(), middle)) / 2;
}
