// SPDX-License-Identifier: MIT
#ifndef GVDECOR_SIDEBYSIDE_H
#define GVDECOR_SIDEBYSIDE_H

#include <benchmark/benchmark.h>

#include <chrono>

// Times one step of ours and the same job done with Qt alone, interleaved in every iteration so
// that both see the same machine load, and reports both per iteration as the counters "ours"
// and "Qt" (µs) with their "ratio". The benchmark's own time is the whole iteration, both
// steps and whatever settles between them, so that a slow side cannot make it run for long.
class SideBySide
{
public:
    explicit SideBySide(benchmark::State &state)
        : m_state(state)
    {
    }
    ~SideBySide();

    template<typename Step>
    void ours(Step step)
    {
        m_ours += time(step);
    }

    template<typename Step>
    void qt(Step step)
    {
        m_qt += time(step);
    }

private:
    template<typename Step>
    static double time(Step step)
    {
        const auto start = std::chrono::steady_clock::now();
        step();
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }

    benchmark::State &m_state;
    double m_ours = 0;
    double m_qt = 0;
};

#endif
