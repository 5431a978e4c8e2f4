// The kit as the screens' terminal: each operation is one of the kit's parts.
#include "term/kit.h"

namespace dw {

// Hands the screens' printing to the kit's printers and their key reads and pauses to its input,
// wrapping key texts as Key; an empty text becomes a Key whose character is NUL.
void Kit::kitPrint(std::string_view text) { out.kitPrint(text); }

void Kit::kitPrintLine(std::string_view text) { out.kitPrintLine(text); }

void Kit::kitLocate(int row, int column) { out.kitLocate(row, column); }

void Kit::kitSetColour(int foreground, int background) { out.kitSetColour(foreground, background); }

void Kit::kitClearScreen() { out.kitClearScreen(); }

void Kit::kitBeep() { out.kitBeep(); }

Key Kit::waitKey() { return Key(input.waitKey()); }

Key Kit::pollPromptKey() { return Key(input.pollPromptKey()); }

// True for a key from either side; the local keyboard is asked only when the caller has none
// waiting.
bool Kit::keyWaiting() { return keys.keyWaiting() || input.biosKeyWaiting(); }

void Kit::pauseSeconds(int seconds) { input.pauseSeconds(seconds); }

DateTime Kit::now() { return platform.now(); }

void Kit::reportToSysop(std::string_view line) {
    if (line.empty()) return;
    // The status area gets at most 78 characters, the log the whole line.
    status.statusMessage(line.substr(0, 78));
    log.write(line);
}

void Kit::logToSysop(std::string_view line) { log.write(line); }

NodeFiles& Kit::files() { return platform; }

std::uint32_t Kit::biosTicks() { return platform.biosTicks(); }

}  // namespace dw
