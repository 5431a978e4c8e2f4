#include "summary_table.h"

#include <cstdio>
#include <functional>
#include <vector>

namespace dw::bench {

namespace {

// A number with the given decimals.
std::string fixed(double value, int decimals) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

std::string megabytes(double bytesPerSecond) { return fixed(bytesPerSecond / 1e6, 1) + " MB/s"; }

std::string verdict(bool met) { return met ? "yes" : "**no**"; }

struct Row {
    std::string what;
    std::string result;
    std::string reference;
    std::string goal;
    std::string met;
};

class TableBuilder {
public:
    explicit TableBuilder(const Figures& figures) : figures_(figures) {}

    // A row whose figures all ran; otherwise the row names the error.
    void add(const std::string& what, const std::vector<std::string>& names, const std::string& goal,
             const std::function<Row(const std::vector<const Figure*>&)>& fill) {
        std::vector<const Figure*> found;
        for (const std::string& name : names) {
            const auto at = figures_.find(name);
            if (at == figures_.end()) {
                rows_.push_back({what, "not run (" + name + ")", "", goal, "—"});
                return;
            }
            if (!at->second.error.empty()) {
                rows_.push_back({what, "error in " + name + ": " + at->second.error, "", goal, "—"});
                return;
            }
            found.push_back(&at->second);
        }
        Row row = fill(found);
        row.what = what;
        row.goal = goal;
        rows_.push_back(row);
    }

    std::string text() const {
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
void addThroughput(TableBuilder& table, const std::string& stream, const std::string& what) {
    table.add(what, {"localScreen/" + stream, "libvterm/" + stream}, "≥ 3× libvterm", [](const auto& f) {
        const double ours = f[0]->counter("bytes_per_second");
        const double theirs = f[1]->counter("bytes_per_second");
        const double ratio = theirs > 0 ? ours / theirs : 0;
        return Row{"", megabytes(ours) + " (" + fixed(f[0]->counter("stream_bytes") / 1e3, 1) + " kB)",
                   "libvterm " + megabytes(theirs) + ": " + fixed(ratio, 2) + "×", "", verdict(ratio >= 3)};
    });
}

void addIdle(TableBuilder& table, const std::string& place, const std::string& what) {
    table.add(what, {"idle/" + place}, "< 0.5 % of a core, ≤ 20 wake-ups/s", [](const auto& f) {
        const double cpu = f[0]->counter("cpu_percent");
        const double wakeups = f[0]->counter("wakeups_per_s");
        return Row{
            "",
            fixed(cpu, 3) + " % CPU, " + fixed(wakeups, 1) + " wake-ups/s over " + fixed(f[0]->realSeconds, 1) + " s",
            "a spinning poll: 100 % CPU; the tick: 18.2/s", "", verdict(cpu < 0.5 && wakeups <= 20)};
    });
}

}  // namespace

std::string summaryTable(const Figures& figures) {
    TableBuilder table(figures);
    addThroughput(table, "ansi_visit", "Local screen, ANSI visit, painter off");
    addThroughput(table, "redraws", "Local screen, full-screen redraws, painter off");
    table.add("Local screen, AVATAR visit, painter off", {"localScreen/avatar_visit", "libvterm/ansi_visit"},
              "reported (libvterm reads no AVATAR)", [](const auto& f) {
                  return Row{"",
                             megabytes(f[0]->counter("bytes_per_second")) + " (" +
                                 fixed(f[0]->counter("stream_bytes") / 1e3, 1) + " kB)",
                             "libvterm on the ANSI visit " + megabytes(f[1]->counter("bytes_per_second")), "", "—"};
              });
    table.add("Game-screen draws via printWithCodes, socket link, painter on", {"gameScreenDraws"}, "reported",
              [](const auto& f) {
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
    table.add("Key latency at the row prompt, key byte to the answer's last byte",
              {"keyLatencyDoor", "keyLatencyEcho", "keyLatencyOneWrite"}, "p99 < 1 ms and ≤ 2× the echo's p99",
              [](const auto& f) {
                  const double p99 = f[0]->counter("p99_us");
                  const double echoP99 = f[1]->counter("p99_us");
                  return Row{"",
                             "median " + fixed(f[0]->counter("p50_us"), 1) + " µs, p99 " + fixed(p99, 1) + " µs (" +
                                 fixed(f[0]->counter("keys"), 0) + " keys; " +
                                 fixed(f[0]->counter("sends_per_answer"), 1) + " prints per answer, one write on the wire)",
                             "echo program: median " + fixed(f[1]->counter("p50_us"), 1) + " µs, p99 " +
                                 fixed(echoP99, 1) + " µs; the door's answers in one write each: median " +
                                 fixed(f[2]->counter("p50_us"), 1) + " µs, p99 " + fixed(f[2]->counter("p99_us"), 1) +
                                 " µs",
                             "", verdict(p99 < 1000 && p99 <= 2 * echoP99)};
              });
    table.add("Start-up, exec to the title screen's last byte", {"startUp/door", "startUp/trivial_program"}, "< 20 ms",
              [](const auto& f) {
                  const double median = f[0]->counter("median_ms");
                  return Row{"",
                             "median " + fixed(median, 2) + " ms, max " + fixed(f[0]->counter("max_ms"), 2) + " ms (" +
                                 fixed(f[0]->counter("starts"), 0) + " starts)",
                             "exec of a trivial program: median " + fixed(f[1]->counter("median_ms"), 2) + " ms", "",
                             verdict(median < 20)};
              });
    return table.text();
}

}  // namespace dw::bench
