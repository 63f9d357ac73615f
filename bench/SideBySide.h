// SPDX-License-Identifier: MIT
#ifndef GVDECOR_SIDEBYSIDE_H
#define GVDECOR_SIDEBYSIDE_H

#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

// Times one step of ours and the same job done with Qt alone, interleaved in every iteration so
// that both see the same machine load, and reports both per iteration as the counters "ours"
// and "Qt" (µs) with their "ratio". The benchmark's own time is the whole iteration, both
// steps and whatever settles between them, so that a slow side cannot make it run for long.
class SideBySide
{
public:
    // Means suit thousands of short steps; the median of a few long ones keeps a single step
    // that the machine's load stretched out of the figure.
    enum Summary { Mean, Median };

    explicit SideBySide(benchmark::State &state, Summary summary = Mean)
        : m_state(state)
        , m_summary(summary)
    {
    }
    ~SideBySide();

    static double median(std::vector<double> samples);

    // Each timed once per iteration.
    template<typename Step>
    void ours(Step step)
    {
        m_ours.push_back(time(step));
    }

    template<typename Step>
    void qt(Step step)
    {
        m_qt.push_back(time(step));
    }

private:
    template<typename Step>
    static double time(Step step)
    {
        const auto start = std::chrono::steady_clock::now();
        step();
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }

    double summary(const std::vector<double> &samples) const;

    benchmark::State &m_state;
    Summary m_summary;
    std::vector<double> m_ours;
    std::vector<double> m_qt;
};

#endif
