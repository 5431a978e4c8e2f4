#include "term/status_line.h"

#include <array>
#include <charconv>
#include <string>

#include "term/kit_control_texts.h"

namespace dw {

namespace {

// n / d to the nearest integer, halves to even.
long roundedQuotient(long n, long d) {
    long q = n / d;
    long r = n % d;
    if (r < 0) {
        r += d;
        --q;
    }
    if (2 * r > d || (2 * r == d && (q & 1) != 0)) ++q;
    return q;
}

}  // namespace

void StatusLine::fastWrite(std::string_view text, int row, int column, int attribute) {
    // Text past column 80 runs on into the next row and off the screen.
    int offset = (row - 1) * VideoMemory::kColumns + (column - 1);
    for (const char c : text) {
        if (offset >= 0 && offset < VideoMemory::kColumns * VideoMemory::kRows) {
            video_.cells[static_cast<std::size_t>(offset)] =
                Cell{static_cast<std::uint8_t>(c), static_cast<std::uint8_t>(attribute)};
        }
        ++offset;
    }
}

long StatusLine::remainingSeconds() { return remainingSecondsAt(platform_.steadyTicks()); }

long StatusLine::remainingSecondsAt(std::int64_t steadyTicks) const {
    return roundedQuotient(static_cast<long>(clock_.allowedTicks - clock_.elapsed(steadyTicks)) * 10, 182);
}

// What a clock check at a tick shows and does depends on the seconds left
// alone, which only fall as time goes on: the first tick at which that
// outcome differs from now's is found by halving, within two minutes (the
// minutes field changes at least once a minute).
std::int64_t StatusLine::nextChangeTick(std::int64_t now) {
    const int warnBelow = state_.settings.lowTimeSeconds();
    const bool fieldShown = state_.settings.statusShown() && state_.clockRunning;
    struct Outcome {
        long minutes;
        bool warned;
        bool overTime;
        bool operator==(const Outcome&) const = default;
    };
    const auto outcomeAt = [&](std::int64_t tick) {
        const long remaining = remainingSecondsAt(tick);
        return Outcome{fieldShown ? remaining / 60 + 1 : 0,
                       !clock_.timeWarned && warnBelow > 0 && remaining < warnBelow, remaining < -1};
    };
    const Outcome current = outcomeAt(now);
    std::int64_t same = now;
    std::int64_t changed = now + std::int64_t{2} * kTicksPerMinute;
    if (outcomeAt(changed) == current) return changed;
    while (changed - same > 1) {
        const std::int64_t middle = same + (changed - same) / 2;
        (outcomeAt(middle) == current ? same : changed) = middle;
    }
    return changed;
}

// Runs after every print and key poll, so the number is formatted in place
// and the minutes text written right after it, with no text built.
void StatusLine::timeField(long remaining) {
    if (!state_.settings.statusShown()) return;
    const int attribute = state_.settings.statusAttribute();
    if (!state_.clockRunning) {
        fastWrite(state_.texts.paused(), 25, 72, attribute);
        return;
    }
    const long minutes = remaining / 60 + 1;
    std::array<char, 24> number{};
    char* end = number.data();
    if (minutes >= 0) *end++ = ' ';
    end = std::to_chars(end, number.data() + number.size(), minutes).ptr;
    const auto length = static_cast<std::size_t>(end - number.data());
    fastWrite(std::string_view(number.data(), length), 25, 72, attribute);
    fastWrite(state_.texts.minutes(), 25, 72 + static_cast<int>(length), attribute);
}

void StatusLine::paintStatusArea() {
    if (!state_.settings.statusShown()) return;
    const int attribute = state_.settings.statusAttribute();
    clearStatusArea();
    fastWrite(state_.texts.userName(), 25, 2, attribute);
    fastWrite(state_.localMode ? state_.texts.localMode() : state_.texts.baudText(), 25,
              state_.settings.connectionColumn(), attribute);
    if (state_.settings.screenRows() < 24) fastWrite(state_.texts.banner(), 24, 1, attribute);
    clockCheck();
}

void StatusLine::repaintStatus() { paintStatusArea(); }

void StatusLine::clockCheck() {
    const long remaining = remainingSeconds();
    timeField(remaining);
    // Used up: the next wait ends the call, and no warning comes now.
    clock_.timeUp = remaining < -1;
    if (clock_.timeUp) return;
    const int warnBelow = state_.settings.lowTimeSeconds();
    if (warnBelow > 0 && remaining < warnBelow && !clock_.timeWarned) {
        clock_.timeWarned = true;
        out_.kitBeep();
        std::string warning(kCrLf);
        warning += state_.texts.lowTime();
        warning += kCrLf;
        out_.kitPrintUnclocked(warning);
    }
}

void StatusLine::statusMessage(std::string_view text) {
    const int attribute = state_.settings.statusAttribute();
    fastWrite(std::string(80, ' '), 25, 1, attribute);
    fastWrite(text, 25, (80 - static_cast<int>(text.size())) / 2, attribute);
}

void StatusLine::clearStatusArea() {
    if (!state_.settings.statusShown()) return;
    const std::string blanks(80, ' ');
    for (int row = state_.settings.screenRows() + 1; row <= 25; ++row) {
        fastWrite(blanks, row, 1, state_.settings.statusAttribute());
    }
}

}  // namespace dw
