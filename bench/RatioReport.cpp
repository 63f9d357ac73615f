// SPDX-License-Identifier: MIT
#include "RatioReport.h"

#include <algorithm>
#include <cstdio>
#include <ostream>

// Prints the normal console output while collecting the runs that carry the counters "ours", "Qt"
// and "ratio", then writes them as one table. ReportRuns() stores the figures by case and size,
// and Finalize() turns them into one row per case once the runs are over.
RatioReport::RatioReport(OutputOptions options)
    : benchmark::ConsoleReporter(options)
{
}

void RatioReport::ReportRuns(const std::vector<Run> &runs)
{
    benchmark::ConsoleReporter::ReportRuns(runs);
    for (const Run &run : runs) {
        const auto ratio = run.counters.find("ratio");
        const auto ours = run.counters.find("ours");
        const auto qt = run.counters.find("Qt");
        // Leaves out failed runs, aggregates such as means, and benchmarks that lack one of the
        // three counters.
        if (run.error_occurred || run.run_type != Run::RT_Iteration || ratio == run.counters.end()
            || ours == run.counters.end() || qt == run.counters.end())
            continue;
        const std::string name = run.run_name.function_name;
        // m_figures sorts by name; m_order keeps the order in which the cases first ran.
        if (std::find(m_order.begin(), m_order.end(), name) == m_order.end())
            m_order.push_back(name);
        // The argument text "1000" becomes the key 1000. It must start with a number, or stol()
        // throws. A repeated run of the same case and size overwrites the earlier figures.
        Figure &figure = m_figures[name][std::stol(run.run_name.args)];
        figure.ours = ours->second.value;
        figure.qt = qt->second.value;
        figure.ratio = ratio->second.value;
    }
}

void RatioReport::Finalize()
{
    benchmark::ConsoleReporter::Finalize();
    if (m_order.empty())
        return;
    std::ostream &out = GetOutputStream();
    const long sizes[] = {100, 1000, 10000};
    out << "\nOurs / Qt (time per operation), and each figure's growth from 1,000 to 10,000 "
           "items (10 = linear):\n\n"
        << "| case | n = 100 | n = 1,000 | n = 10,000 | ours 1k to 10k | Qt 1k to 10k |\n"
        << "|---|---:|---:|---:|---:|---:|\n";
    char cell[64];
    for (const std::string &name : m_order) {
        const std::map<long, Figure> &figures = m_figures[name];
        out << "| `" << name << "` |";
        for (long n : sizes) {
            const auto it = figures.find(n);
            // A size that was not run leaves an empty cell, so that later columns stay aligned.
            if (it == figures.end()) {
                out << " |";
                continue;
            }
            std::snprintf(cell, sizeof cell, " %.3g |", it->second.ratio);
            out << cell;
        }
        const auto small = figures.find(1000);
        const auto large = figures.find(10000);
        // Growth needs both sizes and nonzero divisors: 50 µs at 1,000 items and 600 µs at 10,000
        // print as 12.0.
        if (small != figures.end() && large != figures.end() && small->second.ours > 0
            && small->second.qt > 0) {
            std::snprintf(cell, sizeof cell, " %.1f | %.1f |",
                          large->second.ours / small->second.ours,
                          large->second.qt / small->second.qt);
            out << cell;
        } else {
            out << " | |";
        }
        out << '\n';
    }
    out.flush();
}
