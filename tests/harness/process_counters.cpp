/*
 * Takes a process's CPU time, context switches, I/O calls and memory from text files under /proc.
 * Each file is read whole into a string, then picked apart by position or by line label. The files
 * are opened one after another, so the figures of a running process are not a single snapshot. A
 * file that cannot be opened leaves its figures at 0.
 */
#include "harness/process_counters.h"

#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>

namespace dw::harness {

namespace {

std::string readProcFile(pid_t pid, const char* name) {
    std::ifstream file("/proc/" + std::to_string(pid) + "/" + name);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// The number after "label:" in a /proc status text, or 0.
std::int64_t statusField(const std::string& status, const std::string& label) {
    // The newline and colon pin the whole label: "voluntary_ctxt_switches" would otherwise match
    // inside "nonvoluntary_ctxt_switches".
    const std::size_t at = status.find("\n" + label + ":");
    if (at == std::string::npos) return 0;
    return std::stoll(status.substr(at + label.size() + 2));
}

}  // namespace

ProcessCounters processCounters(pid_t pid) {
    ProcessCounters counters;
    // schedstat: nanoseconds on a CPU, nanoseconds waiting to run, slices.
    std::istringstream(readProcFile(pid, "schedstat")) >> counters.cpuNanos;
    // stat: utime and stime are fields 14 and 15, the 12th and 13th after the ")" of the name.
    const std::string stat = readProcFile(pid, "stat");
    // The last ")" is sought because the program's name may itself hold spaces and parentheses.
    if (const std::size_t name = stat.rfind(')'); name != std::string::npos) {
        std::istringstream fields(stat.substr(name + 1));
        std::string skipped;
        // Skips fields 3 to 13, eleven words, so that utime comes next.
        for (int field = 3; field < 14; ++field) fields >> skipped;
        std::int64_t user = 0;
        std::int64_t system = 0;
        fields >> user >> system;
        // At 100 ticks a second, 3 ticks become 30,000,000 ns.
        counters.tickedCpuNanos = (user + system) * (1'000'000'000 / sysconf(_SC_CLK_TCK));
    }
    const std::string status = readProcFile(pid, "status");
    counters.voluntarySwitches = statusField(status, "voluntary_ctxt_switches");
    counters.involuntarySwitches = statusField(status, "nonvoluntary_ctxt_switches");
    // The added newline lets statusField match a label on the first line too.
    const std::string io = "\n" + readProcFile(pid, "io");
    counters.readCalls = statusField(io, "syscr");
    counters.writeCalls = statusField(io, "syscw");
    return counters;
}

ProportionalMemory proportionalMemory(pid_t pid) {
    const std::string rollup = "\n" + readProcFile(pid, "smaps_rollup");
    ProportionalMemory memory;
    memory.totalKb = statusField(rollup, "Pss");
    memory.anonymousKb = statusField(rollup, "Pss_Anon");
    memory.fileKb = statusField(rollup, "Pss_File");
    memory.residentKb = statusField(rollup, "Rss");
    return memory;
}

}  // namespace dw::harness
