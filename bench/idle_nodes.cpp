// N doors at once, each a real process asleep at the main menu on its own
// socket and pseudo-terminal: what the whole board costs while nobody
// types, read from /proc for every node. N that this machine cannot hold
// (processes, descriptors, pseudo-terminals, memory) is skipped, saying why.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "bench_figures.h"
#include "bench_options.h"
#include "door_setups.h"
#include "harness/monotonic_nanos.h"
#include "node_process.h"
#include "scripted_answers.h"

namespace dw::bench {

namespace {

// What one node holds here: its socket end, the console's two sides and
// the drainer's stop pipe; its drainer thread and the door's process.
constexpr long kDescriptorsPerNode = 5;
constexpr long kTasksPerNode = 2;
// Room for descriptors that belong to no node, such as the standard streams and the files read
// from /proc.
constexpr long kSpareDescriptors = 64;
// An allowance of 8 MB for each node, used only to decide whether to try: 1000 nodes ask for 8000
// MB.
constexpr long kResidentBytesPerNode = 8L << 20;
// Lets the work of the last start-up die down, so that it does not count as idle cost.
constexpr auto kSettle = std::chrono::milliseconds(500);
constexpr auto kStartAllWithin = std::chrono::seconds(120);

// Without a label this gives the file's first word as a number; with one, the number that follows
// the label. Words are split at white space and compared whole, so a label must carry its colon. A
// file that cannot be opened or lacks the label gives -1.
long readNumber(const char* path, const std::string& label = "") {
    std::ifstream file(path);
    std::string word;
    while (file >> word) {
        if (label.empty()) return std::stol(word);
        if (word == label) {
            long value = 0;
            file >> value;
            return value;
        }
    }
    return -1;
}

// Why this machine cannot hold nodes doors at once; empty when it can.
// Raises the soft descriptor limit to the hard one when that is enough.
std::string capacityProblem(long nodes) {
    // For 64 nodes this is 64 * 5 + 64 = 384 descriptors, for 1000 it is 5064.
    const long descriptors = nodes * kDescriptorsPerNode + kSpareDescriptors;
    rlimit files{};
    getrlimit(RLIMIT_NOFILE, &files);
    // RLIM_INFINITY is tested before the cast, because as a signed long it would turn negative and
    // look like too small a limit.
    if (files.rlim_cur != RLIM_INFINITY && static_cast<long>(files.rlim_cur) < descriptors) {
        if (files.rlim_max == RLIM_INFINITY || static_cast<long>(files.rlim_max) >= descriptors) {
            // Raised only as far as this N needs. The limit holds for the whole process, so a
            // later, smaller N finds it high enough and leaves it alone.
            files.rlim_cur = static_cast<rlim_t>(descriptors);
            setrlimit(RLIMIT_NOFILE, &files);
        } else {
            return "needs " + std::to_string(descriptors) + " descriptors, ulimit -n allows " +
                   std::to_string(files.rlim_max);
        }
    }
    rlimit tasks{};
    getrlimit(RLIMIT_NPROC, &tasks);
    // Linux does not hold root to this limit. For other users it counts threads as well as
    // processes, hence two tasks a node.
    if (getuid() != 0 && tasks.rlim_cur != RLIM_INFINITY &&
        static_cast<long>(tasks.rlim_cur) < nodes * kTasksPerNode + 64) {
        return "needs " + std::to_string(nodes * kTasksPerNode) + " processes and threads, ulimit -u allows " +
               std::to_string(tasks.rlim_cur);
    }
    // The kernel's maximum less the number in use now: 4096 with 10 open leaves 4086.
    const long ptys = readNumber("/proc/sys/kernel/pty/max") - readNumber("/proc/sys/kernel/pty/nr");
    if (ptys >= 0 && ptys < nodes)
        return "needs " + std::to_string(nodes) + " pseudo-terminals, " + std::to_string(ptys) + " are free";
    // /proc/meminfo counts in kB, so the figure is multiplied by 1024 before it is compared with
    // bytes. A kernel that does not report it gives -1, and the check is passed over.
    const long availableKb = readNumber("/proc/meminfo", "MemAvailable:");
    if (availableKb >= 0 && availableKb * 1024 < nodes * kResidentBytesPerNode) {
        return "needs " + std::to_string(nodes * kResidentBytesPerNode >> 20) + " MB, " +
               std::to_string(availableKb >> 10) + " MB are available";
    }
    return {};
}

// The counters of one node and when they were taken. Each node has its own time because reading a
// thousand of them is not instant.
struct Reading {
    harness::ProcessCounters counters;
    std::int64_t at;
};

// Starts all the doors, reads every node's counters on both sides of a quiet window, and adds up
// the rates. The doors live until the end of the try block, so the whole board is up during both
// readings and the memory count.
void idleNodes(benchmark::State& state) {
    const long nodes = state.range(0);
    for (auto _ : state) {
        // Comes before the capacity check, so an N ruled out by the option never raises the
        // descriptor limit.
        if (nodes > benchOptions().maxNodes) {
            state.SkipWithError(
                (std::string(kSkipped) + std::to_string(nodes) + " nodes are more than --dw_max_nodes").c_str());
            // SkipWithError does not leave the loop by itself; the break is needed so that nothing
            // below runs.
            break;
        }
        if (const std::string problem = capacityProblem(nodes); !problem.empty()) {
            state.SkipWithError((std::string(kSkipped) + std::to_string(nodes) + " nodes " + problem).c_str());
            break;
        }
        try {
            const std::string menuEnd = endOf(scriptAnswers(socketCallerNode(), {}).startScreen);
            std::vector<std::unique_ptr<NodeProcess>> doors;
            const auto startBy = std::chrono::steady_clock::now() + kStartAllWithin;
            for (long node = 0; node < nodes; ++node) {
                if (std::chrono::steady_clock::now() > startBy) {
                    throw std::runtime_error("the nodes did not all start within two minutes");
                }
                // One door at a time: the next starts only when this one has shown its menu, so
                // start-ups do not compete and after the loop every door is waiting for a key.
                doors.push_back(std::make_unique<NodeProcess>(doorSetup()));
                doors.back()->readUntil(menuEnd, kStartTimeoutMillis);
            }
            std::this_thread::sleep_for(kSettle);
            std::vector<Reading> before;
            // Braces evaluate from left to right, so the time is taken just after the counters,
            // here and in the second reading alike.
            for (const auto& door : doors) before.push_back({door->counters(), harness::monotonicNanos()});
            std::this_thread::sleep_for(std::chrono::duration<double>(benchOptions().windowSeconds));
            double wakeups = 0;
            double ticked = 0;  // core-seconds per second, from stat
            double exact = 0;   // the same from schedstat
            double window = 0;
            // Goes through the doors in the order of the first reading, so before[i] belongs to
            // doors[i].
            for (std::size_t i = 0; i < doors.size(); ++i) {
                const Reading after{doors[i]->counters(), harness::monotonicNanos()};
                const double seconds = static_cast<double>(after.at - before[i].at) / 1e9;
                const harness::ProcessCounters& from = before[i].counters;
                // Each node's difference is divided by its own window before it is added: 20
                // switches in 10 seconds add 2 a second to the board's total.
                wakeups += static_cast<double>(after.counters.voluntarySwitches + after.counters.involuntarySwitches -
                                               from.voluntarySwitches - from.involuntarySwitches) /
                           seconds;
                // CPU seconds per second of window: 0.1 s used in 10 s adds 0.01, shown below as 1
                // percent of one core. The sum over many nodes can pass 100 percent.
                ticked += static_cast<double>(after.counters.tickedCpuNanos - from.tickedCpuNanos) / 1e9 / seconds;
                exact += static_cast<double>(after.counters.cpuNanos - from.cpuNanos) / 1e9 / seconds;
                window += seconds;
            }
            // Memory while all of them run, shared pages split among them.
            harness::ProportionalMemory memory;
            for (const auto& door : doors) {
                const harness::ProportionalMemory one = harness::proportionalMemory(door->pid());
                memory.totalKb += one.totalKb;
                memory.anonymousKb += one.anonymousKb;
                memory.fileKb += one.fileKb;
                memory.residentKb += one.residentKb;
            }
            const double count = static_cast<double>(nodes);
            state.counters["pss_kb_per_node"] = static_cast<double>(memory.totalKb) / count;
            state.counters["pss_anon_kb_per_node"] = static_cast<double>(memory.anonymousKb) / count;
            state.counters["pss_file_kb_per_node"] = static_cast<double>(memory.fileKb) / count;
            // Resident size counts a shared page in full for every process that maps it, so this
            // figure is higher than the proportional one where doors share pages.
            state.counters["rss_kb_per_node"] = static_cast<double>(memory.residentKb) / count;
            // The time reported is the mean window of a node, without the start-ups and the
            // settling. UseManualTime relies on this call.
            state.SetIterationTime(window / count);
            state.counters["nodes"] = count;
            state.counters["wakeups_per_s"] = wakeups;
            state.counters["wakeups_per_node_s"] = wakeups / count;
            state.counters["cpu_percent"] = ticked * 100;
            state.counters["cpu_percent_per_node"] = ticked * 100 / count;
            state.counters["schedstat_cpu_percent"] = exact * 100;
        } catch (const std::exception& error) {
            // Passed on without the kSkipped prefix, so a door that fails to start or answer
            // counts as an error, not as a machine too small.
            state.SkipWithError(error.what());
            break;
        }
    }
}

}  // namespace

// One iteration is enough, since it already starts N processes and waits out a whole window.
BENCHMARK(idleNodes)->Arg(1)->Arg(64)->Arg(1000)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

}  // namespace dw::bench
