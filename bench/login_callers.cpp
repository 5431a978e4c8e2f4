// Login-mode callers at once, as the telnet unit serves them
// (systemd-socket-activate --accept --inetd, a door for each connection):
// each logs in and types at the row prompt, and cat started the same way is
// the echo of the run. bench/login_callers.py drives the callers; this
// starts it, bounds it in time and memory, and takes its figures.
#include <benchmark/benchmark.h>
#include <sys/wait.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>

#include "bench_figures.h"
#include "bench_options.h"
#include "harness/child_process.h"

namespace dw::bench {

namespace {

namespace fs = std::filesystem;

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

// The number after "name": in the JSON text; 0 when it is not there.
double jsonNumber(const std::string& text, const std::string& name) {
    const std::regex pattern("\"" + name + "\": (-?[0-9.eE+-]+)");
    std::smatch found;
    return std::regex_search(text, found, pattern) ? std::stod(found[1].str()) : 0.0;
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
        const fs::path out = fs::path(DW_STREAM_CACHE).parent_path() / "login_callers.json";
        fs::remove(out);
        harness::Launch launch;
        launch.command = {"python3",   DW_LOGIN_CALLERS,
                          "--door",    DW_DOOR_PROGRAM,
                          "--config",  DW_SAMPLE_CONFIG,
                          "--callers", std::to_string(callers),
                          "--spread",  std::to_string(spread),
                          "--settle",  std::to_string(settle),
                          "--hold",    std::to_string(hold),
                          "--gap",     "2",
                          "--out",     out.string()};
        launch.folder = out.parent_path().string();
        launch.console = false;
        launch.errorPath = out.string() + ".log";
        try {
            harness::ChildProcess driver(launch);
            const auto status = driver.wait();
            std::ifstream in(out);
            const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
            if (status && WIFEXITED(*status) && WEXITSTATUS(*status) == 77) {
                state.SkipWithError((std::string(kSkipped) + "systemd-socket-activate is not installed").c_str());
                break;
            }
            if (!status || !WIFEXITED(*status) || WEXITSTATUS(*status) != 0 || text.empty()) {
                state.SkipWithError(("login_callers.py failed (see " + out.string() + ".log)").c_str());
                break;
            }
            state.SetIterationTime(spread + settle + hold);
            for (const char* name : {"callers", "logged_in", "refused", "doors_measured", "pss_kb_per_door",
                                     "pss_anon_kb_per_door", "pss_file_kb_per_door", "login_p50_ms", "login_p99_ms",
                                     "keys", "key_p50_us", "key_p99_us", "echo_keys", "echo_p50_us", "echo_p99_us"}) {
                state.counters[name] = jsonNumber(text, name);
            }
        } catch (const std::exception& error) {
            state.SkipWithError(error.what());
            break;
        }
    }
}

}  // namespace

BENCHMARK(loginCallers)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

}  // namespace dw::bench
