#pragma once
// The console output of Google Benchmark, then the summary table; keeps
// every run's figures and whether any benchmark failed.
#include <benchmark/benchmark.h>

#include "bench_figures.h"

namespace dw::bench {

class SummaryReporter : public benchmark::ConsoleReporter {
public:
    // Colours only on a terminal.
    SummaryReporter();

    void ReportRuns(const std::vector<Run>& runs) override;
    void Finalize() override;

    bool anyError() const { return anyError_; }

private:
    Figures figures_;
    bool anyError_ = false;
};

}  // namespace dw::bench
