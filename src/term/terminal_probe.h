#pragma once
// Finds out at start-up how an ANSI caller's terminal shows what the kit
// sends, by two cursor-position reports: one after a UTF-8 character (one
// column moved means a UTF-8 terminal) and one after a clear from row 3,
// column 3 (a BBS terminal homes the cursor, a VT leaves it). A terminal
// that does not answer within kProbeTicks keeps the BBS profile.
#include <optional>
#include <string_view>

#include "platform/platform.h"
#include "term/caller_link.h"
#include "term/terminal_profile.h"

namespace dw {

// About half a second: 9 ticks are 494 ms.
inline constexpr int kProbeTicks = 9;

// What the probe sends: CR, U+00E9 in UTF-8, a report request; then a move
// to row 3, column 3, a clear and a second request. The clear leaves none
// of it on the screen.
inline constexpr std::string_view kTerminalProbe = "\r\xC3\xA9\x1b[6n\x1b[3;3H\x1b[2J\x1b[6n";

// Sends the probe, waits for the answers and decides. Bytes the caller
// typed meanwhile are put back for the door to read.
TerminalProfile probeTerminal(Platform& platform, CallerLink& port);

struct CursorReport {
    int row = 0;
    int column = 0;
};

// The profile a terminal type names outright: the ANSI of BBS terminals
// ("ansi-bbs", "ansi", "pcansi", "syncterm") is the BBS profile; any other
// type (xterm, vt100, linux) could be a UTF-8 terminal or not, and the
// probe finds out. Case does not count.
std::optional<TerminalProfile> profileForTerminalType(std::string_view type);

// The profile that two answers (absent when row is 0) stand for.
TerminalProfile profileFromReports(CursorReport afterCharacter, CursorReport afterClear);

}  // namespace dw
