// SPDX-License-Identifier: MIT
#ifndef GVDECOR_RATIOREPORT_H
#define GVDECOR_RATIOREPORT_H

#include <benchmark/benchmark.h>

#include <map>
#include <string>

// The console output, and at the end a Markdown table of every "ratio" counter by case and
// number of items, with the growth of both figures from 1,000 to 10,000 items (10 is linear),
// and one of the rows on a whole drawing (those with a "scene" counter), row by row.
class RatioReport : public benchmark::ConsoleReporter
{
public:
    explicit RatioReport(OutputOptions options);

    void ReportRuns(const std::vector<Run> &runs) override;
    void Finalize() override;

private:
    struct Figure
    {
        double ours = 0; // µs per iteration
        double qt = 0;
        double ratio = 0;
    };
    struct DrawingRow
    {
        std::string name;
        long selected = 0;
        Figure figure;
        bool megabytes = false;
    };
    void printDrawing(std::ostream &out) const;

    // Case name, then number of items.
    std::map<std::string, std::map<long, Figure>> m_figures;
    std::vector<std::string> m_order;
    std::vector<DrawingRow> m_drawing;
    long m_drawingItems = 0;
};

#endif
