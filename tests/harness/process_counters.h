#pragma once
// What the kernel counts for a running process, read from /proc.
#include <sys/types.h>

#include <cstdint>

namespace dw::harness {

struct ProcessCounters {
    std::int64_t cpuNanos = 0;           // time on a CPU, user and system (schedstat, exact)
    std::int64_t tickedCpuNanos = 0;     // the same from stat's utime+stime, in clock ticks
    std::int64_t voluntarySwitches = 0;  // each one a sleep that ended: a wake-up
    std::int64_t involuntarySwitches = 0;
    std::int64_t readCalls = 0;   // read, recv and the like (io's syscr)
    std::int64_t writeCalls = 0;  // write, send and the like (io's syscw)
};

// Memory of a process shared out among the processes that map it
// (smaps_rollup), in kilobytes: all of it, and its anonymous and file parts.
struct ProportionalMemory {
    std::int64_t totalKb = 0;
    std::int64_t anonymousKb = 0;
    std::int64_t fileKb = 0;
    std::int64_t residentKb = 0;  // RSS, each page counted whole
};
ProportionalMemory proportionalMemory(pid_t pid);

// The counters of process pid now.
ProcessCounters processCounters(pid_t pid);

}  // namespace dw::harness
