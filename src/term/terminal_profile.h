#pragma once
// How the caller's terminal shows what the kit sends.
namespace dw {

enum class TerminalProfile {
    Bbs,   // a BBS terminal: code page 437, ESC[2J also homes the cursor; the bytes as they stand
    Utf8,  // a UTF-8 terminal of today: code page 437 sent as UTF-8, ESC[2J followed by ESC[H
    Vt,    // a VT-style terminal in code page 437: ESC[2J followed by ESC[H
    Auto,  // asked for at start-up: found out from the caller's terminal where the link allows
};

}  // namespace dw
