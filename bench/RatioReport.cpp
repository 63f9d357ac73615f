// SPDX-License-Identifier: MIT
#include "RatioReport.h"

#include <algorithm>
#include <cstdio>
#include <ostream>

// Prints benchmark results to the console and gathers those with a ratio for Markdown tables at
// the end. ReportRuns() receives results as they come in and sorts them: a run with a "scene"
// counter becomes a row of the drawing table, one with "ours" and "Qt" a figure filed by case and
// size. Finalize() prints both tables from what was gathered, so it has to come last. Failed runs,
// aggregates and runs without a ratio appear in the console output alone.
RatioReport::RatioReport(OutputOptions options)
    : benchmark::ConsoleReporter(options)
{
}

void RatioReport::ReportRuns(const std::vector<Run> &runs)
{
    benchmark::ConsoleReporter::ReportRuns(runs);
    for (const Run &run : runs) {
        const auto ratio = run.counters.find("ratio");
        const auto scene = run.counters.find("scene");
        // Aggregates of repetitions, such as their mean, are left out, as each would add a row of
        // its own.
        if (!run.error_occurred && run.run_type == Run::RT_Iteration && scene != run.counters.end()
            && ratio != run.counters.end()) {
            DrawingRow row;
            row.name = run.run_name.function_name;
            // The argument arrives as text, "10000" for instance. std::stol throws when no number
            // leads it, so a case with a ratio needs an argument.
            row.selected = std::stol(run.run_name.args);
            // Memory cases carry oursMB and QtMB in place of ours and Qt. A counter that is
            // missing reads as 0.
            row.megabytes = run.counters.count("oursMB") > 0;
            const auto value = [&run](const char *name) {
                const auto it = run.counters.find(name);
                return it == run.counters.end() ? 0.0 : it->second.value;
            };
            row.figure.ours = row.megabytes ? value("oursMB") : value("ours");
            row.figure.qt = row.megabytes ? value("QtMB") : value("Qt");
            row.figure.ratio = ratio->second.value;
            // The table's heading names a single scene size, that of the last row gathered.
            m_drawingItems = static_cast<long>(scene->second.value);
            m_drawing.push_back(row);
            continue;
        }
        const auto ours = run.counters.find("ours");
        const auto qt = run.counters.find("Qt");
        if (run.error_occurred || run.run_type != Run::RT_Iteration || ratio == run.counters.end()
            || ours == run.counters.end() || qt == run.counters.end())
            continue;
        const std::string name = run.run_name.function_name;
        // The map sorts by name; this list keeps the order in which the cases first appeared.
        if (std::find(m_order.begin(), m_order.end(), name) == m_order.end())
            m_order.push_back(name);
        // Made on first use; a repeated run of the same case and size overwrites the earlier
        // figures.
        Figure &figure = m_figures[name][std::stol(run.run_name.args)];
        figure.ours = ours->second.value;
        figure.qt = qt->second.value;
        figure.ratio = ratio->second.value;
    }
}

void RatioReport::Finalize()
{
    benchmark::ConsoleReporter::Finalize();
    std::ostream &out = GetOutputStream();
    // Comes before the early return, so that the drawing table is printed even when nothing was
    // filed by size.
    printDrawing(out);
    if (m_order.empty())
        return;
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
            if (it == figures.end()) {
                out << " |";
                continue;
            }
            std::snprintf(cell, sizeof cell, " %.3g |", it->second.ratio);
            out << cell;
        }
        const auto small = figures.find(1000);
        const auto large = figures.find(10000);
        // Growth needs both sizes and divides by the smaller one's figures, hence the checks: 50
        // µs at 1,000 items and 500 µs at 10,000 print as 10.0.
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

void RatioReport::printDrawing(std::ostream &out) const
{
    if (m_drawing.empty())
        return;
    out << "\nA drawing of " << m_drawingItems
        << " items in four views, each step with its repaint (medians); beside it the same work "
           "without gvdecor (for *_vs_batched the same loop inside a RebuildBatch):\n\n"
        << "| case | selected | ours | beside | ratio |\n"
        << "|---|---:|---:|---:|---:|\n";
    char cell[128];
    for (const DrawingRow &row : m_drawing) {
        // Times arrive in µs; memory in MB.
        const double scale = row.megabytes ? 1 : 1e-3;
        const char *unit = row.megabytes ? "MB" : "ms";
        // A time of 2500 µs prints as 2.5 ms. The ratio has no unit and is not scaled.
        std::snprintf(cell, sizeof cell, " %ld | %.3g %s | %.3g %s | %.3g |", row.selected,
                      row.figure.ours * scale, unit, row.figure.qt * scale, unit, row.figure.ratio);
        out << "| `" << row.name << "` |" << cell << '\n';
    }
    out.flush();
}
