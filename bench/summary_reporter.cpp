/*
 * Copies the figures of each measured run into a map while the console reporter prints the runs as
 * usual, then prints the summary table from that map. ReportRuns fills what Finalize and anyError
 * read afterwards.
 */
#include "summary_reporter.h"

#include <unistd.h>

#include <ostream>
#include <string>

#include "summary_table.h"

namespace dw::bench {

SummaryReporter::SummaryReporter() : ConsoleReporter(isatty(STDOUT_FILENO) == 1 ? OO_ColorTabular : OO_Tabular) {}

void SummaryReporter::ReportRuns(const std::vector<Run>& runs) {
    for (const Run& run : runs) {
        // Aggregates such as a mean carry the same name and would overwrite the measured figures.
        if (run.run_type != Run::RT_Iteration) continue;
        const std::string& arguments = run.run_name.args;
        // Function idleNodes with argument 64 becomes idleNodes/64, the table's key; suffixes such
        // as iterations:1 stay out of it.
        Figure& figure = figures_[run.run_name.function_name + (arguments.empty() ? "" : "/" + arguments)];
        if (run.error_occurred) {
            // A benchmark this machine cannot run says so and fails nothing.
            if (run.error_message.rfind(kSkipped, 0) != 0) anyError_ = true;
            figure.error = run.error_message;
            continue;
        }
        figure.realSeconds = run.iterations > 0 ? run.real_accumulated_time / static_cast<double>(run.iterations) : 0;
        for (const auto& [name, counter] : run.counters) figure.counters[name] = counter.value;
    }
    ConsoleReporter::ReportRuns(runs);
}

void SummaryReporter::Finalize() {
    ConsoleReporter::Finalize();
    const std::string build = DW_BENCH_BUILD;
    GetOutputStream() << "\nBuilt as " << (build.empty() ? "no build type" : build)
                      << (build == "Release" ? "" : ": not a build for timing; scripts/bench makes one") << ".\n\n"
                      << summaryTable(figures_) << std::flush;
}

}  // namespace dw::bench
