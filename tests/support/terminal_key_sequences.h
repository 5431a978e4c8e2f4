#pragma once
// The keys of a caller's terminal that no prompt takes, as the terminal
// sends them: each must be one key that the door drops whole. A late answer
// to the terminal probe is among them.
#include <string>

namespace dw::test {

struct TerminalKeySequence {
    const char* name;
    std::string bytes;
};

inline const TerminalKeySequence kTerminalKeySequences[] = {
    {"Up", "\x1b[A"},
    {"Down", "\x1b[B"},
    {"Right", "\x1b[C"},
    {"Left", "\x1b[D"},
    {"UpApplication", "\x1bOA"},
    {"DownApplication", "\x1bOB"},
    {"RightApplication", "\x1bOC"},
    {"LeftApplication", "\x1bOD"},
    {"CtrlUp", "\x1b[1;5A"},
    {"HomeLetter", "\x1b[H"},
    {"EndLetter", "\x1b[F"},
    {"HomeApplication", "\x1bOH"},
    {"EndApplication", "\x1bOF"},
    {"HomeTilde", "\x1b[1~"},
    {"HomeRxvt", "\x1b[7~"},
    {"Insert", "\x1b[2~"},
    {"Delete", "\x1b[3~"},
    {"CtrlDelete", "\x1b[3;5~"},
    {"EndTilde", "\x1b[4~"},
    {"EndRxvt", "\x1b[8~"},
    {"PageUp", "\x1b[5~"},
    {"PageDown", "\x1b[6~"},
    {"CtrlHome", "\x1b[1;5~"},
    {"F1", "\x1bOP"},
    {"F2", "\x1bOQ"},
    {"F3", "\x1bOR"},
    {"F4", "\x1bOS"},
    {"ShiftF1OldXterm", "\x1bO2P"},
    {"F1Tilde", "\x1b[11~"},
    {"F4Tilde", "\x1b[14~"},
    {"F5", "\x1b[15~"},
    {"F6", "\x1b[17~"},
    {"F7", "\x1b[18~"},
    {"F8", "\x1b[19~"},
    {"F9", "\x1b[20~"},
    {"F10", "\x1b[21~"},
    {"F11", "\x1b[23~"},
    {"F12", "\x1b[24~"},
    {"ShiftF5", "\x1b[15;2~"},
    {"LinuxF1", "\x1b[[A"},
    {"LinuxF5", "\x1b[[E"},
    {"BackTab", "\x1b[Z"},
    {"AltJ", "\x1bj"},
    {"AltShiftJ", "\x1bJ"},
    {"AltDigit", "\x1b" "5"},
    {"AltEnter", "\x1b\r"},
    {"AltBackspace", "\x1b\x7f"},
    {"LateCursorReport", "\x1b[24;80R"},
};

}  // namespace dw::test
