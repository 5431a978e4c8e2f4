/*
 * Turns the figures of a benchmark run into one Markdown table that sets each measure beside its
 * reference and its goal. summaryTable hands TableBuilder a row title, the benchmark names it
 * needs, the goal's wording and a function that fills in the rest. The builder looks the names up
 * and calls that function only when all of them ran without an error; otherwise the row says what
 * is missing. Rows come out in the order they were added. Goals are worded in one place and tested
 * in another, so a changed limit has to be changed in both.
 */
#include "summary_table.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace dw::bench {

namespace {

// A number with the given decimals.
std::string fixed(double value, int decimals) {
    // Large enough for the magnitudes printed here; snprintf cuts a longer number short instead of
    // writing past the end.
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

// Decimal megabytes: 1,250,000,000 bytes a second prints as 1250.0 MB/s.
std::string megabytes(double bytesPerSecond) { return fixed(bytesPerSecond / 1e6, 1) + " MB/s"; }

// The asterisks make a missed goal bold in the rendered Markdown, so it stands out among the rows.
std::string verdict(bool met) { return met ? "yes" : "**no**"; }

// One line of the table, its fields in column order. The fill functions build it by position and
// leave what and goal empty, since add overwrites both; met is a verdict, or a dash where no goal
// is judged.
struct Row {
    std::string what;
    std::string result;
    std::string reference;
    std::string goal;
    std::string met;
};

// Collects rows from the figures of a run. It keeps a reference to the map, which therefore has to
// outlive the builder. Each call of add appends exactly one row, whether the benchmarks ran,
// failed or were left out, so a partial run still shows every measure.
class TableBuilder {
public:
    explicit TableBuilder(const Figures& figures) : figures_(figures) {}

    // A row whose figures all ran; otherwise the row names the error.
    void add(const std::string& what, const std::vector<std::string>& names, const std::string& goal,
             const std::function<Row(const std::vector<const Figure*>&)>& fill) {
        // Filled in the order of names, so f[0] in a fill function is the first name given to add,
        // f[1] the second. Reordering the names of a row silently swaps its result and its
        // reference.
        std::vector<const Figure*> found;
        for (const std::string& name : names) {
            const auto at = figures_.find(name);
            // The first name without a figure settles the row, even if the others ran: without
            // libvterm/ansi_visit, the ANSI visit row reads "not run (libvterm/ansi_visit)" and
            // the local screen's speed is not shown.
            if (at == figures_.end()) {
                rows_.push_back({what, "not run (" + name + ")", "", goal, "—"});
                return;
            }
            if (!at->second.error.empty()) {
                const std::string& error = at->second.error;
                // rfind with position 0 can only match at the start, so this is a prefix test. A
                // skip explains itself and is shown as it is; a real error gets the benchmark's
                // name in front, because a row may depend on several.
                const bool skipped = error.rfind(kSkipped, 0) == 0;
                rows_.push_back({what, skipped ? error : "error in " + name + ": " + error, "", goal, "—"});
                return;
            }
            found.push_back(&at->second);
        }
        // Reached only with one usable figure per name, so the fill functions index f without
        // checking its size.
        Row row = fill(found);
        row.what = what;
        row.goal = goal;
        rows_.push_back(row);
    }

    std::string text() const {
        // The header, the separator and the loop below must agree on five columns, in the order of
        // Row's fields.
        std::string table = "| Measure | Result | Reference (same run) | Goal | Met |\n|---|---|---|---|---|\n";
        for (const Row& row : rows_) {
            table += "| " + row.what + " | " + row.result + " | " + row.reference + " | " + row.goal + " | " + row.met +
                     " |\n";
        }
        return table;
    }

private:
    const Figures& figures_;
    std::vector<Row> rows_;
};

// Interpreter throughput beside libvterm on the same bytes.
void addThroughput(TableBuilder& table, const std::string& stream, const std::string& what, double goalRatio) {
    // The names must match the registered benchmarks letter for letter, or the row reads "not
    // run". The goal is worded with no decimals while the test uses goalRatio itself, so a goal of
    // 2.5 would need another format here.
    table.add(what, {"localScreen/" + stream, "libvterm/" + stream}, "≥ " + fixed(goalRatio, 0) + "× libvterm",
              [goalRatio](const auto& f) {
                  const double ours = f[0]->counter("bytes_per_second");
                  const double theirs = f[1]->counter("bytes_per_second");
                  // A reference speed of 0 gives a ratio of 0 and so a missed goal, not a division
                  // by zero. The verdict takes the unrounded ratio: 2.996 prints as 3.00× and
                  // still misses a goal of 3.
                  const double ratio = theirs > 0 ? ours / theirs : 0;
                  return Row{"", megabytes(ours) + " (" + fixed(f[0]->counter("stream_bytes") / 1e3, 1) + " kB)",
                             "libvterm " + megabytes(theirs) + ": " + fixed(ratio, 2) + "×", "",
                             verdict(ratio >= goalRatio)};
              });
}

// A stream read by the local screen and libvterm in alternating rounds,
// the goal on the median ratio, its range beside it.
void addAlternating(TableBuilder& table, const std::string& what, const std::string& benchmark, double goalRatio) {
    // Both speeds come from one benchmark. Its ratio is the median of the rounds' ratios, not the
    // ratio of the two medians, so the printed speeds need not divide to it: rounds of 100/20,
    // 200/10 and 300/40 MB/s print 200.0 and 20.0 MB/s beside 7.50×.
    table.add(what, {benchmark}, "≥ " + fixed(goalRatio, 0) + "× libvterm", [goalRatio](const auto& f) {
        const double ratio = f[0]->counter("ratio");
        return Row{"",
                   megabytes(f[0]->counter("bytes_per_second")) + " (" + fixed(f[0]->counter("stream_bytes") / 1e3, 1) +
                       " kB; median of " + fixed(f[0]->counter("rounds"), 0) + " rounds)",
                   "libvterm " + megabytes(f[0]->counter("libvterm_bytes_per_second")) +
                       " in turn: " + fixed(ratio, 2) + "× (" + fixed(f[0]->counter("ratio_min"), 2) + " to " +
                       fixed(f[0]->counter("ratio_max"), 2) + "×)",
                   "", verdict(ratio >= goalRatio)};
    });
}

// Builds the name under which screen_benchmarks.cpp registers the stream, such as
// doorStream/door_20mb_seed3; the two must change together. A seed left out by --dw_seeds still
// gets its row, with the reason for the skip as its result.
void addDoorStream(TableBuilder& table, int streamMegabytes, int seed) {
    const std::string size = std::to_string(streamMegabytes);
    addAlternating(
        table,
        "Local screen, gen_stream.py door stream (" + size + " MB, seed " + std::to_string(seed) + "), painter off",
        "doorStream/door_" + size + "mb_seed" + std::to_string(seed), 15);
}

// Stands in the reference column of the idle rows as plain text; no benchmark is measured for it.
constexpr const char* kNoWakeUp = "the floor: no wake-up until input or a deadline";

// Only the wake-ups are judged; the CPU share is there to read. The limit applies to the unrounded
// rate, so 1.04 prints as 1.0 wake-ups/s and gets a no.
void addIdle(TableBuilder& table, const std::string& place, const std::string& what) {
    table.add(what, {"idle/" + place}, "≤ 1 wake-up/s", [](const auto& f) {
        const double cpu = f[0]->counter("cpu_percent");
        const double wakeups = f[0]->counter("wakeups_per_s");
        return Row{
            "",
            fixed(cpu, 3) + " % CPU, " + fixed(wakeups, 1) + " wake-ups/s over " + fixed(f[0]->realSeconds, 1) + " s",
            kNoWakeUp, "", verdict(wakeups <= 1)};
    });
}

// N doors idle at the menu: the scale curve, per node and in all. CPU from
// schedstat, which counts every nanosecond; stat's utime+stime beside it
// samples at the clock tick and misses most of a door's short wake-ups.
void addIdleNodes(TableBuilder& table, int nodes) {
    // The two flags choose both the goal's wording and the tests in the verdict. One node is
    // judged on wake-ups alone, 64 nodes on wake-ups and memory, 1000 nodes on those and on total
    // CPU.
    const bool thousand = nodes >= 1000;
    // One node alone pays for every page it maps; among many, what they
    // share is split and the private part shows.
    const bool memoryGoal = nodes >= 64;
    std::string goal = thousand ? "≤ 1 wake-up/s per node; < 1 % of one core in all" : "≤ 1 wake-up/s per node";
    if (memoryGoal) goal += "; PSS ≤ 400 kB per node";
    table.add(std::to_string(nodes) + (nodes == 1 ? " node" : " nodes") + " idle at the main menu",
              {"idleNodes/" + std::to_string(nodes)}, goal, [thousand, memoryGoal, nodes](const auto& f) {
                  const double perNode = f[0]->counter("wakeups_per_node_s");
                  // The CPU share of all the nodes together, and the limit of 1 % applies to this
                  // total. At 1000 nodes, 0.80 % in all meets it and prints as 0.001 % per node.
                  const double cpu = f[0]->counter("schedstat_cpu_percent");
                  const double pss = f[0]->counter("pss_kb_per_node");
                  // In the verdict at the end, a goal that does not apply passes by itself: below
                  // 1000 nodes !thousand is true and the CPU is not looked at, and below 64 the
                  // same holds for the memory.
                  return Row{"",
                             fixed(f[0]->counter("wakeups_per_s"), 0) + " wake-ups/s in all, " + fixed(perNode, 1) +
                                 " per node; " + fixed(cpu, 2) + " % of a core in all, " + fixed(cpu / nodes, 3) +
                                 " % per node (stat's utime+stime: " + fixed(f[0]->counter("cpu_percent"), 2) +
                                 " % in all); PSS " + fixed(pss, 0) + " kB per node (" +
                                 fixed(f[0]->counter("pss_anon_kb_per_node"), 0) + " kB anonymous, " +
                                 fixed(f[0]->counter("pss_file_kb_per_node"), 0) + " kB of files; RSS " +
                                 fixed(f[0]->counter("rss_kb_per_node"), 0) + " kB)",
                             kNoWakeUp, "",
                             verdict(perNode <= 1 && (!thousand || cpu < 1) && (!memoryGoal || pss <= 400))};
              });
}

// Shared by the door, the echo and the one-write reference, so that their figures read alike. The
// counters are in microseconds.
std::string latencyFigures(const Figure& figure) {
    return "median " + fixed(figure.counter("p50_us"), 1) + " µs, p99 " + fixed(figure.counter("p99_us"), 1) + " µs";
}

// The door's system calls per key from /proc: its io counts reads and
// writes (a socket's send is not among them), its sleeps are the waits.
std::string callsPerKey(const Figure& figure) {
    // The single send is fixed wording, not a counter, for the reason given above; the other three
    // numbers are measured.
    return "per key " + fixed(figure.counter("sleeps_per_key"), 2) + " waits, " +
           fixed(figure.counter("reads_per_key"), 2) + " reads, one send, " +
           fixed(figure.counter("writes_per_key"), 2) + " console writes";
}

}  // namespace

// Each row stands on its own: a benchmark that failed or was filtered out affects only the rows
// that name it. The order of the calls is the order of the table.
std::string summaryTable(const Figures& figures) {
    TableBuilder table(figures);
    addThroughput(table, "ansi_visit", "Local screen, ANSI visit, painter off", 3);
    addThroughput(table, "redraws_1mb", "Local screen, generated redraws (1 MB), painter off", 8);
    addThroughput(table, "redraws_20mb", "Local screen, generated redraws (20 MB), painter off", 8);
    // Six rows, the three seeds of 1 MB before those of 20 MB, the same sizes and seeds that
    // screen_benchmarks.cpp registers.
    for (const int megabytes : {1, 20}) {
        for (const int seed : {1, 2, 3}) addDoorStream(table, megabytes, seed);
    }
    addAlternating(table,
                   "Local screen, generated scrolling art (4 MB: lines wrap at column 80 or end at the bottom row), "
                   "painter off",
                   "artStream/scrolling_4mb", 12);
    // The reference read different bytes, the ANSI visit, so the two speeds are shown without a
    // ratio or a verdict. Both benchmarks still have to run for the row to be filled.
    table.add("Local screen, AVATAR visit, painter off", {"localScreen/avatar_visit", "libvterm/ansi_visit"},
              "reported (libvterm reads no AVATAR)", [](const auto& f) {
                  return Row{"",
                             megabytes(f[0]->counter("bytes_per_second")) + " (" +
                                 fixed(f[0]->counter("stream_bytes") / 1e3, 1) + " kB)",
                             "libvterm on the ANSI visit " + megabytes(f[1]->counter("bytes_per_second")), "", "—"};
              });
    table.add("Game-screen draws via printWithCodes, socket link, painter on", {"gameScreenDraws"}, "reported",
              [](const auto& f) {
                  // The reference is worked out, not measured: with a start and a stop bit, a byte
                  // takes ten bits on the line, so 115200 bps carry 11520 bytes a second. A draw
                  // of 2304 bytes would fit 5.0 times. A draw of no bytes prints 0 and avoids the
                  // division.
                  const double bytes = f[0]->counter("bytes_per_draw");
                  return Row{"",
                             fixed(f[0]->counter("draws_per_s"), 0) + " draws/s, " + fixed(bytes, 0) + " bytes in " +
                                 fixed(f[0]->counter("sends_per_draw"), 0) + " prints per draw",
                             "a 115200 bps line carries " + fixed(bytes > 0 ? 11520 / bytes : 0, 1) + " draws/s", "",
                             "—"};
              });
    addIdle(table, "main_menu", "Idle at the main menu");
    addIdle(table, "key_wait", "Idle at a key wait (instructions page)");
    addIdle(table, "row_prompt", "Idle at the row prompt of a load");
    // These counts sit on the thresholds in addIdleNodes; 64 and 1000 are the smallest that switch
    // on the memory and the CPU goal.
    for (const int nodes : {1, 64, 1000}) addIdleNodes(table, nodes);
    table.add("Key latency, an invalid key at the column prompt to the whole reply",
              {"keyLatencyDoor/column_prompt", "keyLatencyEcho"}, "p50 and p99 each ≤ 2× the echo's",
              [](const auto& f) {
                  // The tiny lower bound keeps an echo time of 0 from dividing by zero. Both
                  // ratios must hold: 30 µs against 20 at the median is 1.50×, but 90 against 40
                  // at p99 is 2.25×, and the row gets a no.
                  const double p50 = f[0]->counter("p50_us") / std::max(f[1]->counter("p50_us"), 1e-9);
                  const double p99 = f[0]->counter("p99_us") / std::max(f[1]->counter("p99_us"), 1e-9);
                  return Row{"",
                             latencyFigures(*f[0]) + " (" + fixed(f[0]->counter("keys"), 0) + " keys; " +
                                 callsPerKey(*f[0]) + ")",
                             "cat-style echo on the same socket: " + latencyFigures(*f[1]) + "; " + fixed(p50, 2) +
                                 "× and " + fixed(p99, 2) + "×",
                             "", verdict(p50 <= 2 && p99 <= 2)};
              });
    table.add("Key latency at the row prompt, key byte to the answer's last byte",
              {"keyLatencyDoor/row_prompt", "keyLatencyEcho", "keyLatencyOneWrite"},
              "p99 < 1 ms and ≤ 2× the echo's p99", [](const auto& f) {
                  // In microseconds, so the limit of 1 ms is 1000 in the verdict. Both limits
                  // count: 90 µs is far below 1 ms but misses against an echo of 40 µs, whose
                  // double is 80. The one-write figures in f[2] are shown and not judged.
                  const double p99 = f[0]->counter("p99_us");
                  const double echoP99 = f[1]->counter("p99_us");
                  return Row{"",
                             latencyFigures(*f[0]) + " (" + fixed(f[0]->counter("keys"), 0) + " keys; " +
                                 fixed(f[0]->counter("sends_per_answer"), 1) +
                                 " prints per answer, one send on the wire; " + callsPerKey(*f[0]) +
                                 ", the console painted a millisecond after the answer)",
                             "echo program: " + latencyFigures(*f[1]) +
                                 "; the door's answers in one write each: " + latencyFigures(*f[2]),
                             "", verdict(p99 < 1000 && p99 <= 2 * echoP99)};
              });
    table.add(
        "Start-up, exec to the main menu's last byte on the caller's link (DUCTW.DAT there from an earlier "
        "call)",
        {"startUp/door", "startUp/bin_true"}, "< 5 ms beyond the trivial program", [](const auto& f) {
            // The trivial program's median comes from the door's own benchmark, which starts the
            // two in turn, and not from startUp/bin_true, which is only shown. A median of 6.20 ms
            // against 1.50 leaves 4.70 ms, within the goal.
            const double beyond = f[0]->counter("median_ms") - f[0]->counter("trivial_median_ms");
            return Row{"",
                       "median " + fixed(f[0]->counter("median_ms"), 2) + " ms (" + fixed(f[0]->counter("min_ms"), 2) +
                           " to " + fixed(f[0]->counter("max_ms"), 2) + " ms, " + fixed(f[0]->counter("starts"), 0) +
                           " starts): " + fixed(beyond, 2) + " ms beyond the trivial program",
                       "a trivial program started the same way in turn, exec to its \"Your Choice ?\": median " +
                           fixed(f[0]->counter("trivial_median_ms"), 2) + " ms (" +
                           fixed(f[0]->counter("trivial_min_ms"), 2) + " to " +
                           fixed(f[0]->counter("trivial_max_ms"), 2) + " ms); /bin/true to its exit: median " +
                           fixed(f[1]->counter("median_ms"), 2) + " ms",
                       "", verdict(beyond < 5)};
        });
    table.add("Start-up in a new node (the door makes DUCTW.DAT and flushes it to disk first)",
              {"startUp/door_first_call", "startUp/bin_true"}, "reported", [](const auto& f) {
                  // No verdict here: the time includes a flush to disk, and the goal for start-up
                  // is judged in the row above, where DUCTW.DAT already exists.
                  return Row{"",
                             "median " + fixed(f[0]->counter("median_ms"), 2) + " ms, max " +
                                 fixed(f[0]->counter("max_ms"), 2) + " ms",
                             "exec of /bin/true: median " + fixed(f[1]->counter("median_ms"), 2) + " ms", "", "—"};
              });
    table.add(
        "The players' store's part of a login (open, DUCTW.USR taken in, lookup by key, the guard's rows)",
        {"playerStoreLogin/100000", "playerStoreLogin/10"}, "100,000 players ≤ 1.5× 10 players", [](const auto& f) {
            // Compares the same login work on a large and a small store, so the goal limits growth
            // and not the time itself: 30 µs against 20 is 1.50× and just passes, whatever the
            // absolute figures.
            const double many = f[0]->counter("us_per_login");
            const double few = f[1]->counter("us_per_login");
            const double ratio = few > 0 ? many / few : 0;
            return Row{"", fixed(many, 1) + " µs with 100,000 players",
                       "10 players: " + fixed(few, 1) + " µs; " + fixed(ratio, 2) + "×", "", verdict(ratio <= 1.5)};
        });
    table.add(
        "Login-mode callers at once (systemd-socket-activate --accept --inetd, a door each), every one "
        "logging in and typing at the row prompt",
        {"loginCallers"}, "key p99 ≤ 1.5× the echo's; no login refused; PSS ≤ 500 kB per node", [](const auto& f) {
            const double p99 = f[0]->counter("key_p99_us");
            const double echoP99 = f[0]->counter("echo_p99_us");
            const double pss = f[0]->counter("pss_kb_per_door");
            const double callers = f[0]->counter("callers");
            // Counts held as doubles, compared exactly, which is sound for whole numbers of this
            // size. One caller refused or not logged in fails the row, however fast the keys were.
            const bool allIn = f[0]->counter("logged_in") == callers && f[0]->counter("refused") == 0;
            // The printed ratio falls back to 0 when the echo has no time. The verdict multiplies
            // instead, so that 0 cannot pass for a good ratio: 50 µs against an echo of 0 fails.
            return Row{"",
                       fixed(callers, 0) + " callers, " + fixed(f[0]->counter("logged_in"), 0) + " logged in, " +
                           fixed(f[0]->counter("refused"), 0) + " refused; login median " +
                           fixed(f[0]->counter("login_p50_ms"), 1) + " ms, p99 " +
                           fixed(f[0]->counter("login_p99_ms"), 1) + " ms; keys (" + fixed(f[0]->counter("keys"), 0) +
                           " timed) median " + fixed(f[0]->counter("key_p50_us"), 1) + " µs, p99 " + fixed(p99, 1) +
                           " µs; PSS " + fixed(pss, 0) + " kB per door (" +
                           fixed(f[0]->counter("pss_anon_kb_per_door"), 0) + " kB anonymous, " +
                           fixed(f[0]->counter("pss_file_kb_per_door"), 0) + " kB of files)",
                       "cat started the same way, the same callers and keys: median " +
                           fixed(f[0]->counter("echo_p50_us"), 1) + " µs, p99 " + fixed(echoP99, 1) + " µs; " +
                           fixed(echoP99 > 0 ? p99 / echoP99 : 0, 2) + "×",
                       "", verdict(allIn && p99 <= 1.5 * echoP99 && pss <= 500)};
        });
    table.add("A password's hash (yescrypt, libcrypt's default cost, a fresh salt)", {"passwordHashing"}, "reported",
              [](const auto& f) {
                  // The reference is a remark, not a figure, and nothing is judged.
                  return Row{"", fixed(f[0]->counter("cpu_ms"), 1) + " ms of CPU",
                             "the same cost for each login's check", "", "—"};
              });
    table.add("A registration (the hash, then the store's transaction that checks the name and the quota)",
              {"registration"}, "a core sustains ≥ 50 a second", [](const auto& f) {
                  const double cpu = f[0]->counter("cpu_ms");
                  // Milliseconds of CPU per registration turned into registrations a second on one
                  // core: 12.5 ms gives 80, and the goal of 50 allows at most 20 ms. The elapsed
                  // time, which includes the commit's flush, is printed but not judged. A CPU time
                  // of 0 gives 0 and misses the goal.
                  const double perCore = cpu > 0 ? 1000 / cpu : 0;
                  return Row{"",
                             fixed(cpu, 1) + " ms of CPU, " + fixed(f[0]->realSeconds * 1e3, 1) +
                                 " ms in all (the commit's flush): " + fixed(perCore, 0) + " a second per core",
                             "", "", verdict(perCore >= 50)};
              });
    // Both rows read the one benchmark newPlayers, whose counters carry the phase as a prefix,
    // such as steady_callers and burst_callers. If it fails or is left out, both rows say so.
    for (const char* phase : {"steady_", "burst_"}) {
        // Made a std::string so that == compares the characters and + builds the counter names;
        // the fill function takes its own copy.
        const std::string p = phase;
        const bool steady = p == "steady_";
        table.add(
            steady ? "New players at a steady rate over loopback, each from an address of its own, quotas raised "
                     "by --new-players, --new-players-per-address and --new-players-per-network"
                   : "A burst of new players over loopback, the same way",
            {"newPlayers"}, steady ? "50 a second sustained, none refused" : "reported", [p, steady](const auto& f) {
                const double callers = f[0]->counter(p + "callers");
                const bool none = f[0]->counter(p + "refused") == 0 && f[0]->counter(p + "failed") == 0;
                // Every caller must have registered, with none refused or failed: 499 of 500 is a
                // miss. The test for more than 0 callers keeps an empty phase, where 0 equals 0,
                // from passing. Only the steady phase shows this verdict; the burst gets a dash.
                // The delay behind the rate, in the reference column, is not part of it.
                const bool allIn = none && f[0]->counter(p + "registered") == callers && callers > 0;
                return Row{
                    "",
                    fixed(callers, 0) + " at " + fixed(f[0]->counter(p + "rate"), 0) +
                        " a second: " + fixed(f[0]->counter(p + "registered"), 0) + " registered, " +
                        fixed(f[0]->counter(p + "refused"), 0) + " refused, " + fixed(f[0]->counter(p + "failed"), 0) +
                        " failed; second password to the menu median " +
                        fixed(f[0]->counter(p + "register_p50_ms"), 1) + " ms, p99 " +
                        fixed(f[0]->counter(p + "register_p99_ms"), 1) + " ms; connection to the menu " +
                        fixed(f[0]->counter(p + "visit_p50_ms"), 1) + " / " +
                        fixed(f[0]->counter(p + "visit_p99_ms"), 1) + " ms",
                    "the last caller started " + fixed(f[0]->counter(p + "start_late_ms"), 1) + " ms behind the rate",
                    "", steady ? verdict(allIn) : "—"};
            });
    }
    return table.text();
}

}  // namespace dw::bench
