// Login-mode callers at once, as the telnet unit serves them
// (systemd-socket-activate --accept --inetd, a door for each connection):
// each logs in and types at the row prompt, and cat started the same way is
// the echo of the run. bench/login_callers.py drives the callers; this
// starts it, bounds it in time and memory, and takes its figures.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <fstream>
#include <optional>
#include <string>

#include "bench_figures.h"
#include "bench_options.h"
#include "python_driver.h"

namespace dw::bench {

namespace {

// What each door costs the machine, with margin: its own pages (PSS about
// 400 kB; most of its resident set is shared), its page tables, socket
// and kernel structures. The run takes at most half of the free memory.
constexpr long long kResidentBytesPerDoor = 1LL << 20;

long long availableBytes() {
    std::ifstream meminfo("/proc/meminfo");
    std::string label;
    long long kilobytes = 0;
    std::string unit;
    while (meminfo >> label >> kilobytes >> unit) {
        if (label == "MemAvailable:") return kilobytes * 1024;
    }
    return -1;
}

void loginCallers(benchmark::State& state) {
    const int callers = benchOptions().loginCallers;
    for (auto _ : state) {
        if (const long long available = availableBytes();
            available >= 0 && available / 2 < callers * kResidentBytesPerDoor) {
            state.SkipWithError((std::string(kSkipped) + std::to_string(callers) + " callers need " +
                                 std::to_string(callers * kResidentBytesPerDoor >> 20) + " MB, half of what is free")
                                    .c_str());
            break;
        }
        // A connection a 5 ms apart at most, 200 a second: each login's hash is 15 ms of a core.
        const double spread = std::max(1.0, callers / 200.0);
        const double settle = std::min(10.0, 2.0 + callers / 1000.0);
        const double hold = std::min(10.0, 2.0 + callers / 100.0);
        const std::optional<std::string> text =
            runPythonDriver(state,
                            {DW_LOGIN_CALLERS, "--door", DW_DOOR_PROGRAM, "--config", DW_SAMPLE_CONFIG, "--callers",
                             std::to_string(callers), "--spread", std::to_string(spread), "--settle",
                             std::to_string(settle), "--hold", std::to_string(hold), "--gap", "2"},
                            "login_callers.json");
        if (!text) break;
        state.SetIterationTime(spread + settle + hold);
        for (const char* name : {"callers", "logged_in", "refused", "doors_measured", "pss_kb_per_door",
                                 "pss_anon_kb_per_door", "pss_file_kb_per_door", "login_p50_ms", "login_p99_ms", "keys",
                                 "key_p50_us", "key_p99_us", "echo_keys", "echo_p50_us", "echo_p99_us"}) {
            state.counters[name] = jsonNumber(*text, name);
        }
    }
}

}  // namespace

BENCHMARK(loginCallers)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

}  // namespace dw::bench
