#pragma once
// The Python drivers of the login-mode benchmarks (bench/*.py): started as
// a child that writes one JSON object to a file, and their figures read back.
#include <benchmark/benchmark.h>

#include <optional>
#include <string>
#include <vector>

namespace dw::bench {

// Runs python3 with arguments and "--out" a file named after out in the
// benchmarks' build folder; the JSON it wrote, or none after marking state
// skipped (no systemd-socket-activate) or failed (see the file's .log).
std::optional<std::string> runPythonDriver(benchmark::State& state, std::vector<std::string> arguments,
                                           const std::string& out);

// The number after "name": in the JSON text; 0 when it is not there.
double jsonNumber(const std::string& text, const std::string& name);

}  // namespace dw::bench
