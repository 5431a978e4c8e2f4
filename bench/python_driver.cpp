/*
 * Runs a Python script as a child process and hands back the JSON text it left in a file.
 * runPythonDriver builds the command, waits for the exit and reads the file; a non-zero exit or an
 * empty file marks the benchmark state and yields no text. Single figures are then picked out of
 * that text with jsonNumber.
 */
#include "python_driver.h"

#include <sys/wait.h>

#include <exception>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>

#include "bench_figures.h"
#include "harness/child_process.h"

namespace dw::bench {

namespace fs = std::filesystem;

std::optional<std::string> runPythonDriver(benchmark::State& state, std::vector<std::string> arguments,
                                           const std::string& out) {
    const fs::path path = fs::path(DW_STREAM_CACHE).parent_path() / out;
    // Without this, a file left by an earlier run could be read as this run's result.
    fs::remove(path);
    harness::Launch launch;
    launch.command = {"python3"};
    launch.command.insert(launch.command.end(), arguments.begin(), arguments.end());
    launch.command.insert(launch.command.end(), {"--out", path.string()});
    launch.folder = path.parent_path().string();
    launch.console = false;
    launch.errorPath = path.string() + ".log";
    try {
        harness::ChildProcess driver(launch);
        const auto status = driver.wait();
        std::ifstream in(path);
        std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        // Tested ahead of the general failure below, which would also catch 77, so that it counts
        // as a skip.
        if (status && WIFEXITED(*status) && WEXITSTATUS(*status) == 77) {
            state.SkipWithError((std::string(kSkipped) + "systemd-socket-activate is not installed").c_str());
            return std::nullopt;
        }
        if (!status || !WIFEXITED(*status) || WEXITSTATUS(*status) != 0 || text.empty()) {
            state.SkipWithError((arguments.front() + " failed (see " + path.string() + ".log)").c_str());
            return std::nullopt;
        }
        return text;
    } catch (const std::exception& error) {
        state.SkipWithError(error.what());
        return std::nullopt;
    }
}

double jsonNumber(const std::string& text, const std::string& name) {
    // Exactly one space must follow the colon; the first match wins.
    const std::regex pattern("\"" + name + "\": (-?[0-9.eE+-]+)");
    std::smatch found;
    return std::regex_search(text, found, pattern) ? std::stod(found[1].str()) : 0.0;
}

}  // namespace dw::bench
