#pragma once
// How long the process measurements run; the smoke test makes them short.
namespace dw::bench {

struct BenchOptions {
    double windowSeconds = 10.0;   // each idle window
    int latencyKeys = 1000;        // caller keys timed at the row prompt
    int starts = 20;               // door start-ups timed
    long maxNodes = 1000;          // idle nodes at most at once; more are skipped
    int doorStreamSeeds = 3;       // generated door streams read: seeds 1..N of each size
    int doorStreamRounds = 7;      // alternating rounds of the local screen and libvterm on each
    int loginCallers = 10000;      // login-mode callers at once
    double newPlayerSeconds = 60;  // new players registering at 50 a second, this long
    int newPlayerBurst = 2000;     // new players in the burst at 400 a second
};

// The options of this run, set once by main before any benchmark runs.
BenchOptions& benchOptions();

}  // namespace dw::bench
