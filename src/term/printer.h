#pragma once
// What a screen prints with: every byte goes to the caller and to the
// sysop's copy of the caller's screen. The kit's printers implement it.
#include <string_view>

namespace dw {

class Printer {
public:
    virtual ~Printer() = default;
    virtual void kitPrint(std::string_view text) = 0;
    // The text, then CR LF.
    virtual void kitPrintLine(std::string_view text) = 0;
    virtual void kitLocate(int row, int column) = 0;
    // PC colours: foreground 0 to 15, background 0 to 7.
    virtual void kitSetColour(int foreground, int background) = 0;
    // Both screens cleared, the colours reset, the status area painted again.
    virtual void kitClearScreen() = 0;
    virtual void kitBeep() = 0;
};

}  // namespace dw
