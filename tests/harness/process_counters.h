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

// The counters of process pid now.
ProcessCounters processCounters(pid_t pid);

}  // namespace dw::harness
