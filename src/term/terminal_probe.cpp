/*
 * Sends the probe, separates what comes back into cursor reports and typing, and turns the reports
 * into a profile. probeTerminal feeds a ReportReader until both reports are in, the deadline
 * passes, the carrier drops or a stop is requested; then it puts the typing back and lets
 * profileFromReports decide. A named terminal type is matched separately, with no bytes exchanged.
 */
#include "term/terminal_probe.h"

#include "text/upper_case.h"

#include <algorithm>
#include <array>
#include <string>

namespace dw {

namespace {

// Takes the cursor-position reports (ESC [ row ; column R) out of what
// arrived; the rest is what the caller typed.
class ReportReader {
public:
    static constexpr std::size_t kReports = 2;

    void take(std::string_view bytes) {
        for (const char c : bytes) byte(c);
    }
    bool complete() const { return count_ == kReports; }
    CursorReport report(std::size_t index) const { return index < count_ ? reports_[index] : CursorReport{}; }
    // Typed bytes in order, with a report cut off by the timeout among them.
    std::string typed() const { return typed_ + pending_; }

private:
    // pending_ holds a possible report; a byte that cannot continue it moves the whole run to
    // typed_, which keeps the typing in order.
    void byte(char c) {
        if (complete()) {
            typed_ += c;
            return;
        }
        pending_ += c;
        if (pending_.size() == 1) {
            if (c != 27) flush();
            return;
        }
        if (pending_.size() == 2) {
            if (c != '[') flush();
            return;
        }
        if (c >= '0' && c <= '9') {
            // The limit is tested before the digit is added: 1234 is kept, a fifth digit flushes,
            // and the int cannot overflow.
            int& value = seenSemicolon_ ? column_ : row_;
            // Longer numbers are no report of an 80 x 25 screen.
            if (value > 999) return flush();
            value = value * 10 + (c - '0');
            return;
        }
        if (c == ';' && !seenSemicolon_) {
            seenSemicolon_ = true;
            return;
        }
        if (c == 'R' && seenSemicolon_ && row_ > 0 && column_ > 0) {
            reports_[count_++] = CursorReport{row_, column_};
            // Resetting without a flush keeps the report's own bytes out of the typing.
            reset();
            return;
        }
        flush();
    }
    void flush() {
        typed_ += pending_;
        reset();
    }
    void reset() {
        pending_.clear();
        row_ = column_ = 0;
        seenSemicolon_ = false;
    }

    std::array<CursorReport, kReports> reports_{};
    std::size_t count_ = 0;
    std::string typed_;
    std::string pending_;
    int row_ = 0;
    int column_ = 0;
    bool seenSemicolon_ = false;
};

}  // namespace

TerminalProfile profileFromReports(CursorReport afterCharacter, CursorReport afterClear) {
    if (afterCharacter.row == 0) return TerminalProfile::Bbs;
    // The probe's CR starts at column 1, so two bytes drawn as one character end at column 2, and
    // as two at column 3.
    if (afterCharacter.column == 2) return TerminalProfile::Utf8;
    // A cursor still at 3;3 gives Vt; 1;1 or a missing second report falls through to Bbs.
    if (afterClear.row != 0 && (afterClear.row != 1 || afterClear.column != 1)) return TerminalProfile::Vt;
    return TerminalProfile::Bbs;
}

TerminalProfile probeTerminal(Platform& platform, CallerLink& port) {
    port.sendText(kTerminalProbe);
    ReportReader reader;
    const std::int64_t until = platform.steadyTicks() + kProbeTicks;
    for (;;) {
        while (port.bytesWaiting() > 0) {
            const char c = static_cast<char>(port.readByte());
            reader.take(std::string_view(&c, 1));
        }
        // Tested after the drain, so reports already waiting at the deadline still count.
        if (reader.complete()) break;
        if (platform.steadyTicks() >= until) break;
        if (port.carrierLost() || platform.stopRequest() != StopRequest::None) break;
        platform.waitForActivity(port.device(), platform.millisUntilTick(until));
    }
    port.putBack(reader.typed());
    return profileFromReports(reader.report(0), reader.report(1));
}

std::optional<TerminalProfile> profileForTerminalType(std::string_view type) {
    static constexpr std::string_view kBbsTypes[] = {"ANSI", "PCANSI", "SYNCTERM", "CTERM"};
    // "ansi-bbs" is cut to "ANSI" and matches; "xterm-256color" becomes "XTERM" and yields none.
    const std::string upper = upperCase(type.substr(0, type.find_first_of("-/")));
    for (const std::string_view bbs : kBbsTypes) {
        if (upper == bbs) return TerminalProfile::Bbs;
    }
    return std::nullopt;
}

}  // namespace dw
