// New players of the login mode at a steady 50 a second, then a burst at
// 400 a second, as the telnet unit serves them (systemd-socket-activate
// --accept --inetd, a door each) with the door's quotas raised by its own
// options. bench/new_players.py drives the callers; this starts it and
// takes its figures.
#include <benchmark/benchmark.h>

#include <optional>
#include <string>

#include "bench_options.h"
#include "python_driver.h"

namespace dw::bench {

namespace {

constexpr double kSteadyRate = 50;
constexpr double kBurstRate = 400;

void newPlayers(benchmark::State& state) {
    const BenchOptions& options = benchOptions();
    for (auto _ : state) {
        const std::optional<std::string> text = runPythonDriver(
            state,
            {DW_NEW_PLAYERS, "--door", DW_DOOR_PROGRAM, "--config", DW_SAMPLE_CONFIG, "--rate",
             std::to_string(kSteadyRate), "--seconds", std::to_string(options.newPlayerSeconds), "--burst",
             std::to_string(options.newPlayerBurst), "--burst-rate", std::to_string(kBurstRate)},
            "new_players.json");
        if (!text) break;
        state.SetIterationTime(options.newPlayerSeconds + options.newPlayerBurst / kBurstRate);
        for (const char* phase : {"steady_", "burst_"}) {
            for (const char* name : {"callers", "rate", "start_late_ms", "registered", "refused", "failed",
                                     "register_p50_ms", "register_p99_ms", "visit_p50_ms", "visit_p99_ms"}) {
                const std::string key = std::string(phase) + name;
                state.counters[key] = jsonNumber(*text, key);
            }
        }
    }
}

}  // namespace

BENCHMARK(newPlayers)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

}  // namespace dw::bench
