// The real program in its own process: what it costs while it waits, how
// fast it answers a key, how long it takes to start. Each beside a trivial
// program measured the same way in the same run.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "bench_options.h"
#include "door_setups.h"
#include "harness/monotonic_nanos.h"
#include "node_process.h"
#include "quantile.h"
#include "scripted_answers.h"
#include "trivial_greeting.h"

namespace dw::bench {

namespace {

constexpr int kAnswerTimeoutMillis = 2'000;
// A caller types keys, not a stream: the door is back asleep for each one.
constexpr auto kKeyGap = std::chrono::milliseconds(2);
// Time for the door to paint the console and fall asleep after its last answer.
constexpr auto kSettle = std::chrono::milliseconds(300);

// The echo program answering with the door's own answers, one write each.
NodeProcess::Setup oneWriteSetup(const std::vector<std::string>& answers) {
    std::string file;
    for (const std::string& answer : answers) file += std::to_string(answer.size()) + "\n" + answer;
    return {DW_ECHO_PROGRAM, {"ANSWERS"}, {{"ANSWERS", file}}};
}

// Starts the door and types keys, each after the answer to the one before.
void typeKeys(NodeProcess& door, const ScriptedCall& script, const std::vector<std::string>& keys) {
    door.readUntil(endOf(script.startScreen), kStartTimeoutMillis);
    for (std::size_t i = 0; i < keys.size(); ++i) {
        door.send(keys[i]);
        door.readUntil(endOf(script.answers[i]), kStartTimeoutMillis);
    }
}

// Where the timed keys are typed: the keys that lead there, then the keys.
enum class Prompt { Row, Column };

struct PromptKeys {
    std::vector<std::string> before;
    std::vector<std::string> timed;
};

// At the row prompt a mix of rows, columns and refusals, each with its own
// answer; at the column prompt an invalid key again and again, each answered
// with the prompt's complaint.
PromptKeys promptKeys(Prompt prompt, int count) {
    if (prompt == Prompt::Row) return {{"3"}, rowPromptKeys(count)};
    return {{"3", "A"}, std::vector<std::string>(static_cast<std::size_t>(count), "Q")};
}

// The door's answers to the keys that lead to the prompt and then to the timed ones.
ScriptedCall promptCall(const PromptKeys& keys) {
    std::vector<std::string> script = keys.before;
    script.insert(script.end(), keys.timed.begin(), keys.timed.end());
    return scriptAnswers(socketCallerNode(), script);
}

// The door asleep where the keys left it, for one window: CPU and wake-ups.
void idle(benchmark::State& state, const std::vector<std::string>& keys) {
    for (auto _ : state) {
        try {
            const ScriptedCall script = scriptAnswers(socketCallerNode(), keys);
            NodeProcess door(doorSetup());
            typeKeys(door, script, keys);
            std::this_thread::sleep_for(kSettle);
            const harness::ProcessCounters before = door.counters();
            const std::int64_t from = harness::monotonicNanos();
            std::this_thread::sleep_for(std::chrono::duration<double>(benchOptions().windowSeconds));
            const harness::ProcessCounters after = door.counters();
            const double seconds = static_cast<double>(harness::monotonicNanos() - from) / 1e9;
            state.SetIterationTime(seconds);
            state.counters["cpu_percent"] = static_cast<double>(after.cpuNanos - before.cpuNanos) / 1e7 / seconds;
            // Every switch away from the door ends in a wake-up, whether it slept or was preempted.
            state.counters["wakeups_per_s"] =
                static_cast<double>(after.voluntarySwitches + after.involuntarySwitches - before.voluntarySwitches -
                                    before.involuntarySwitches) /
                seconds;
            state.counters["preempted_per_s"] =
                static_cast<double>(after.involuntarySwitches - before.involuntarySwitches) / seconds;
        } catch (const std::exception& error) {
            state.SkipWithError(error.what());
            break;
        }
    }
}

// Keys and their answers: microseconds from each key's byte to the answer's last byte.
struct Timings {
    std::vector<double> micros;
    int differing = 0;  // answers not byte for byte what was expected
};

void reportLatency(benchmark::State& state, const Timings& timings) {
    const double median = quantile(timings.micros, 0.5);
    state.SetIterationTime(median / 1e6);
    state.counters["keys"] = static_cast<double>(timings.micros.size());
    state.counters["p50_us"] = median;
    state.counters["p99_us"] = quantile(timings.micros, 0.99);
    state.counters["max_us"] = quantile(timings.micros, 1.0);
}

void keyLatencyDoor(benchmark::State& state, Prompt prompt) {
    for (auto _ : state) {
        try {
            const PromptKeys script = promptKeys(prompt, benchOptions().latencyKeys);
            const std::vector<std::string>& keys = script.timed;
            const ScriptedCall call = promptCall(script);
            NodeProcess door(doorSetup());
            typeKeys(door, call, script.before);
            Timings timings;
            const std::size_t first = script.before.size();
            const harness::ProcessCounters before = door.counters();
            for (std::size_t i = 0; i < keys.size(); ++i) {
                std::this_thread::sleep_for(kKeyGap);
                const std::string& expected = call.answers[first + i];
                const std::int64_t sent = door.send(keys[i]);
                const NodeProcess::Answer answer = door.readUntil(endOf(expected), kAnswerTimeoutMillis);
                timings.micros.push_back(static_cast<double>(answer.lastByteNanos - sent) / 1e3);
                if (answer.bytes != expected) ++timings.differing;
            }
            // The console's paint a moment after each answer is among the
            // writes and the waits; the caller's path is one of each.
            std::this_thread::sleep_for(kKeyGap);
            const harness::ProcessCounters after = door.counters();
            const auto perKey = [&keys](std::int64_t count) { return static_cast<double>(count) / keys.size(); };
            state.counters["reads_per_key"] = perKey(after.readCalls - before.readCalls);
            state.counters["writes_per_key"] = perKey(after.writeCalls - before.writeCalls);
            state.counters["sleeps_per_key"] = perKey(after.voluntarySwitches - before.voluntarySwitches);
            reportLatency(state, timings);
            double sends = 0;
            for (std::size_t i = first; i < call.answerSends.size(); ++i) sends += call.answerSends[i];
            state.counters["sends_per_answer"] = sends / static_cast<double>(keys.size());
            if (timings.differing > 0) {
                state.SkipWithError("answers differ from what the simulated door sends");
                break;
            }
        } catch (const std::exception& error) {
            state.SkipWithError(error.what());
            break;
        }
    }
}

// Times each key against the answer expected for it from a trivial program.
void timeTrivialAnswers(benchmark::State& state, const NodeProcess::Setup& setup, const std::vector<std::string>& keys,
                        const std::vector<std::string>& answers) {
    NodeProcess peer(setup);
    peer.readUntil(kTrivialGreeting, kStartTimeoutMillis);
    Timings timings;
    for (std::size_t i = 0; i < keys.size(); ++i) {
        std::this_thread::sleep_for(kKeyGap);
        const std::int64_t sent = peer.send(keys[i]);
        const NodeProcess::Answer answer = peer.readUntil(endOf(answers[i]), kAnswerTimeoutMillis);
        timings.micros.push_back(static_cast<double>(answer.lastByteNanos - sent) / 1e3);
    }
    reportLatency(state, timings);
}

// The baseline: a program that sends each byte straight back.
void keyLatencyEcho(benchmark::State& state) {
    for (auto _ : state) {
        try {
            const std::vector<std::string> keys = rowPromptKeys(benchOptions().latencyKeys);
            timeTrivialAnswers(state, echoSetup(), keys, keys);
        } catch (const std::exception& error) {
            state.SkipWithError(error.what());
            break;
        }
    }
}

// What the door would get if each answer left in one write: the door's
// bytes, sent by the trivial program.
void keyLatencyOneWrite(benchmark::State& state) {
    for (auto _ : state) {
        try {
            const PromptKeys script = promptKeys(Prompt::Row, benchOptions().latencyKeys);
            const std::vector<std::string>& keys = script.timed;
            const ScriptedCall call = promptCall(script);
            const std::vector<std::string> answers(call.answers.begin() + 1, call.answers.end());
            timeTrivialAnswers(state, oneWriteSetup(answers), keys, answers);
        } catch (const std::exception& error) {
            state.SkipWithError(error.what());
            break;
        }
    }
}

// What is started: the door in a node where a caller has played before
// (DUCTW.DAT there), the door in a new node (it makes DUCTW.DAT and
// flushes it first), and the trivial programs.
enum class Program { Door, DoorFirstCall, Echo, True };

// DUCTW.DAT as the door leaves it after its start in a new node.
std::string firstDataFile(const std::string& startEnd) {
    NodeProcess door(doorSetup());
    door.readUntil(startEnd, kStartTimeoutMillis);
    std::ifstream file(door.folder() + "/DUCTW.DAT", std::ios::binary);
    std::stringstream bytes;
    bytes << file.rdbuf();
    if (bytes.str().empty()) throw std::runtime_error("the door made no DUCTW.DAT at its start");
    return bytes.str();
}

NodeProcess::Setup startSetup(Program program, const std::string& dataFile) {
    switch (program) {
        case Program::Door: return doorSetup({{"DUCTW.DAT", dataFile}});
        case Program::DoorFirstCall: return doorSetup();
        case Program::Echo: return echoSetup();
        case Program::True: break;
    }
    return {"/bin/true", {}, {}};
}

// Milliseconds from the fork and exec of a fresh start to the last byte
// of what the program sends first (for /bin/true: to its exit).
double startMillis(Program program, const std::string& dataFile, const std::string& end) {
    NodeProcess started(startSetup(program, dataFile));
    const std::int64_t done =
        program == Program::True ? started.waitForExit() : started.readUntil(end, kStartTimeoutMillis).lastByteNanos;
    return static_cast<double>(done - started.startedNanos()) / 1e6;
}

void countStarts(benchmark::State& state, const std::string& prefix, const std::vector<double>& millis) {
    state.counters[prefix + "median_ms"] = quantile(millis, 0.5);
    state.counters[prefix + "min_ms"] = quantile(millis, 0.0);
    state.counters[prefix + "max_ms"] = quantile(millis, 1.0);
}

// A number of fresh starts of the program. The door where a caller has
// played before takes turns with the trivial program, which sends "Your
// Choice ?", so that both meet the machine's load alike.
void startUp(benchmark::State& state, Program program) {
    for (auto _ : state) {
        try {
            const bool door = program == Program::Door || program == Program::DoorFirstCall;
            const std::string end =
                door ? endOf(scriptAnswers(socketCallerNode(), {}).startScreen) : std::string(kTrivialGreeting);
            const std::string dataFile = program == Program::Door ? firstDataFile(end) : std::string();
            std::vector<double> millis;
            std::vector<double> trivialMillis;
            for (int start = 0; start < benchOptions().starts; ++start) {
                millis.push_back(startMillis(program, dataFile, end));
                if (program == Program::Door) {
                    trivialMillis.push_back(startMillis(Program::Echo, {}, std::string(kTrivialGreeting)));
                }
            }
            state.SetIterationTime(quantile(millis, 0.5) / 1e3);
            state.counters["starts"] = static_cast<double>(millis.size());
            countStarts(state, "", millis);
            if (!trivialMillis.empty()) countStarts(state, "trivial_", trivialMillis);
        } catch (const std::exception& error) {
            state.SkipWithError(error.what());
            break;
        }
    }
}

}  // namespace

BENCHMARK_CAPTURE(idle, main_menu, std::vector<std::string>{})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(idle, key_wait, std::vector<std::string>{"1"})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(idle, row_prompt, std::vector<std::string>{"3"})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(keyLatencyDoor, row_prompt, Prompt::Row)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(keyLatencyDoor, column_prompt, Prompt::Column)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(keyLatencyEcho)->Iterations(1)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(keyLatencyOneWrite)->Iterations(1)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(startUp, door, Program::Door)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(startUp, door_first_call, Program::DoorFirstCall)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(startUp, bin_true, Program::True)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace dw::bench
