#pragma once
// The kit's printers: every byte goes to the caller first, then through the
// local-screen interpreter, then the clock check. Colour changes and cursor
// moves are computed against the local screen, which mirrors the caller's.
#include <string>
#include <string_view>

#include "term/caller_link.h"
#include "term/clock_check.h"
#include "term/emulation.h"
#include "term/local_screen.h"
#include "term/printer.h"

namespace dw {

// An integer in decimal without blanks ("12", "-5").
std::string numberText(long value);

// The bytes that change a caller's colours from the attribute in force to
// the wanted pair; empty when nothing changes.
std::string colourChangeBytes(Emulation emulation, int current, int foreground, int background);

class KitOutput final : public Printer {
public:
    KitOutput(CallerLink& port, LocalScreen& screen) : port_(port), screen_(screen) {}

    void setEmulation(Emulation emulation) { emulation_ = emulation; }
    Emulation emulation() const { return emulation_; }
    // The clock check run after each print; none until the status line exists.
    void setClockCheck(ClockCheck* clock) { clock_ = clock; }

    void kitPrint(std::string_view text) override;
    void kitPrintLine(std::string_view text) override;
    void kitPrintUnclocked(std::string_view text);
    void kitSendRemote(std::string_view text);
    void kitNewLines(int count);
    void kitBackspaces(int count);
    void kitLocate(int row, int column) override;
    std::string colourChangeText(int foreground, int background) const;
    void kitSetColour(int foreground, int background) override;
    void kitClearScreen() override;
    void kitBeep() override;

private:
    void runClockCheck();
    void runStatusRepaint();

    CallerLink& port_;
    LocalScreen& screen_;
    Emulation emulation_ = Emulation::Ascii;
    ClockCheck* clock_ = nullptr;
};

}  // namespace dw
