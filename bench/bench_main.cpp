// dw_bench: every benchmark of the door, then one table of the figures.
// Options of its own, before Google Benchmark's:
//   --dw_window=SECONDS  each idle window (10)
//   --dw_keys=N          caller keys timed at the row prompt (1000)
//   --dw_starts=N        start-ups timed (20)
//   --dw_max_nodes=N     idle nodes at most at once (1000)
//   --dw_seeds=N         seeds of the generated door streams, 1..N (3)
//   --dw_rounds=N        alternating rounds on each door stream (7)
//   --dw_callers=N       login-mode callers at once (10000)
//   --dw_new_seconds=S   seconds of new players at 50 a second (60)
//   --dw_burst=N         new players in the burst at 400 a second (2000)
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "bench_options.h"
#include "summary_reporter.h"

namespace {

// Takes our options out of argv; true when arg was one of them.
bool takeOption(std::string_view arg, dw::bench::BenchOptions& options) {
    const auto valueOf = [arg](std::string_view name) -> const char* {
        return arg.substr(0, name.size()) == name ? arg.data() + name.size() : nullptr;
    };
    if (const char* value = valueOf("--dw_window=")) {
        options.windowSeconds = std::atof(value);
    } else if (const char* value = valueOf("--dw_keys=")) {
        options.latencyKeys = std::atoi(value);
    } else if (const char* value = valueOf("--dw_starts=")) {
        options.starts = std::atoi(value);
    } else if (const char* value = valueOf("--dw_max_nodes=")) {
        options.maxNodes = std::atol(value);
    } else if (const char* value = valueOf("--dw_seeds=")) {
        options.doorStreamSeeds = std::atoi(value);
    } else if (const char* value = valueOf("--dw_rounds=")) {
        options.doorStreamRounds = std::atoi(value);
    } else if (const char* value = valueOf("--dw_callers=")) {
        options.loginCallers = std::atoi(value);
    } else if (const char* value = valueOf("--dw_new_seconds=")) {
        options.newPlayerSeconds = std::atof(value);
    } else if (const char* value = valueOf("--dw_burst=")) {
        options.newPlayerBurst = std::atoi(value);
    } else {
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    dw::bench::BenchOptions& options = dw::bench::benchOptions();
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        if (!takeOption(argv[i], options)) argv[kept++] = argv[i];
    }
    argc = kept;
    if (options.windowSeconds <= 0 || options.latencyKeys < 1 || options.starts < 1 || options.maxNodes < 1 ||
        options.doorStreamSeeds < 1 || options.doorStreamRounds < 1 || options.loginCallers < 1 ||
        options.newPlayerSeconds <= 0 || options.newPlayerBurst < 1) {
        std::fprintf(stderr,
                     "dw_bench: --dw_window, --dw_keys, --dw_starts, --dw_max_nodes, --dw_seeds, --dw_rounds, "
                     "--dw_callers, --dw_new_seconds and --dw_burst must be positive\n");
        return 2;
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 2;
    dw::bench::SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return reporter.anyError() ? 1 : 0;
}
