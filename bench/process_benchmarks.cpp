// The real program in its own process: what it costs while it waits, how
// fast it answers a key, how long it takes to start. Each beside a trivial
// program measured the same way in the same run.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <stdexcept>
#include <thread>

#include "bench_options.h"
#include "child_process.h"
#include "scripted_answers.h"

namespace dw::bench {

namespace {

constexpr int kStartTimeoutMillis = 10'000;
constexpr int kAnswerTimeoutMillis = 2'000;
// Bytes at the end of an answer that mark it as complete.
constexpr std::size_t kEndMark = 24;
// A caller types keys, not a stream: the door is back asleep for each one.
constexpr auto kKeyGap = std::chrono::milliseconds(2);
// Time for the door to paint the console and fall asleep after its last answer.
constexpr auto kSettle = std::chrono::milliseconds(300);

ChildProcess::Setup doorSetup() {
    const NodeFiles node = socketCallerNode();
    return {DW_DOOR_PROGRAM, {node.dropFileName}, {{node.dropFileName, node.dropFile}, {"DUCTW.CFG", node.config}}};
}

ChildProcess::Setup echoSetup() { return {DW_ECHO_PROGRAM, {}, {}}; }

// The echo program answering with the door's own answers, one write each.
ChildProcess::Setup oneWriteSetup(const std::vector<std::string>& answers) {
    std::string file;
    for (const std::string& answer : answers) file += std::to_string(answer.size()) + "\n" + answer;
    return {DW_ECHO_PROGRAM, {"ANSWERS"}, {{"ANSWERS", file}}};
}

std::string endOf(const std::string& answer) {
    if (answer.empty()) throw std::runtime_error("a key of the script got no answer");
    return answer.substr(answer.size() - std::min(kEndMark, answer.size()));
}

// Starts the door and types keys, each after the answer to the one before.
void typeKeys(ChildProcess& door, const ScriptedCall& script, const std::vector<std::string>& keys) {
    door.readUntil(endOf(script.startScreen), kStartTimeoutMillis);
    for (std::size_t i = 0; i < keys.size(); ++i) {
        door.send(keys[i]);
        door.readUntil(endOf(script.answers[i]), kStartTimeoutMillis);
    }
}

// The door's answers to "3" (the game screen) and then to the keys.
ScriptedCall rowPromptCall(const std::vector<std::string>& keys) {
    std::vector<std::string> script = {"3"};
    script.insert(script.end(), keys.begin(), keys.end());
    return scriptAnswers(socketCallerNode(), script);
}

// Value at fraction q (0..1) of sorted samples, nearest rank.
double quantile(std::vector<double> samples, double q) {
    std::sort(samples.begin(), samples.end());
    const auto rank = static_cast<std::size_t>(q * static_cast<double>(samples.size() - 1) + 0.5);
    return samples[std::min(rank, samples.size() - 1)];
}

// The door asleep where the keys left it, for one window: CPU and wake-ups.
void idle(benchmark::State& state, const std::vector<std::string>& keys) {
    for (auto _ : state) {
        try {
            const ScriptedCall script = scriptAnswers(socketCallerNode(), keys);
            ChildProcess door(doorSetup());
            typeKeys(door, script, keys);
            std::this_thread::sleep_for(kSettle);
            const ProcessCounters before = door.counters();
            const std::int64_t from = monotonicNanos();
            std::this_thread::sleep_for(std::chrono::duration<double>(benchOptions().windowSeconds));
            const ProcessCounters after = door.counters();
            const double seconds = static_cast<double>(monotonicNanos() - from) / 1e9;
            state.SetIterationTime(seconds);
            state.counters["cpu_percent"] = static_cast<double>(after.cpuNanos - before.cpuNanos) / 1e7 / seconds;
            state.counters["wakeups_per_s"] =
                static_cast<double>(after.voluntarySwitches - before.voluntarySwitches) / seconds;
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

void keyLatencyDoor(benchmark::State& state) {
    for (auto _ : state) {
        try {
            const std::vector<std::string> keys = rowPromptKeys(benchOptions().latencyKeys);
            const ScriptedCall call = rowPromptCall(keys);
            ChildProcess door(doorSetup());
            typeKeys(door, call, {"3"});
            Timings timings;
            for (std::size_t i = 0; i < keys.size(); ++i) {
                std::this_thread::sleep_for(kKeyGap);
                const std::string& expected = call.answers[i + 1];
                const std::int64_t sent = door.send(keys[i]);
                const ChildProcess::Answer answer = door.readUntil(endOf(expected), kAnswerTimeoutMillis);
                timings.micros.push_back(static_cast<double>(answer.lastByteNanos - sent) / 1e3);
                if (answer.bytes != expected) ++timings.differing;
            }
            reportLatency(state, timings);
            double sends = 0;
            for (std::size_t i = 1; i < call.answerSends.size(); ++i) sends += call.answerSends[i];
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
void timeTrivialAnswers(benchmark::State& state, const ChildProcess::Setup& setup, const std::vector<std::string>& keys,
                        const std::vector<std::string>& answers) {
    ChildProcess peer(setup);
    peer.readUntil("R", kStartTimeoutMillis);
    Timings timings;
    for (std::size_t i = 0; i < keys.size(); ++i) {
        std::this_thread::sleep_for(kKeyGap);
        const std::int64_t sent = peer.send(keys[i]);
        const ChildProcess::Answer answer = peer.readUntil(endOf(answers[i]), kAnswerTimeoutMillis);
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
            const std::vector<std::string> keys = rowPromptKeys(benchOptions().latencyKeys);
            const ScriptedCall call = rowPromptCall(keys);
            const std::vector<std::string> answers(call.answers.begin() + 1, call.answers.end());
            timeTrivialAnswers(state, oneWriteSetup(answers), keys, answers);
        } catch (const std::exception& error) {
            state.SkipWithError(error.what());
            break;
        }
    }
}

// Milliseconds from the fork and exec to the last byte of what the program
// sends first, over a number of fresh starts.
void startUp(benchmark::State& state, bool door) {
    for (auto _ : state) {
        try {
            const std::string end = door ? endOf(scriptAnswers(socketCallerNode(), {}).startScreen) : "R";
            std::vector<double> millis;
            for (int start = 0; start < benchOptions().starts; ++start) {
                ChildProcess program(door ? doorSetup() : echoSetup());
                const ChildProcess::Answer answer = program.readUntil(end, kStartTimeoutMillis);
                millis.push_back(static_cast<double>(answer.lastByteNanos - program.startedNanos()) / 1e6);
            }
            const double median = quantile(millis, 0.5);
            state.SetIterationTime(median / 1e3);
            state.counters["starts"] = static_cast<double>(millis.size());
            state.counters["median_ms"] = median;
            state.counters["max_ms"] = quantile(millis, 1.0);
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
BENCHMARK(keyLatencyDoor)->Iterations(1)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(keyLatencyEcho)->Iterations(1)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(keyLatencyOneWrite)->Iterations(1)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(startUp, door, true)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(startUp, trivial_program, false)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace dw::bench
