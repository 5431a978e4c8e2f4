#pragma once
// A terminal that records what a screen asks of it: the bytes an ANSI
// caller would receive, and the local screen those bytes draw. Keys come
// from a list; no kit, link or supervision is behind it.
#include <deque>
#include <functional>
#include <string>

#include "support/simulated_platform.h"
#include "term/kit_output.h"
#include "term/local_screen.h"
#include "term/terminal.h"

namespace dw::test {

class RecordingTerminal final : public Terminal {
public:
    RecordingTerminal() { screen.reset(23, false); }

    void kitPrint(std::string_view text) override {
        sent += text;
        screen.show(text);
    }
    void kitPrintLine(std::string_view text) override {
        kitPrint(text);
        kitPrint("\r\n");
    }
    void kitLocate(int row, int column) override {
        kitPrint("\x1b[" + std::to_string(row) + ";" + std::to_string(column) + "H");
    }
    void kitSetColour(int foreground, int background) override {
        kitPrint(colourChangeBytes(Emulation::Ansi, screen.currentAttribute(), foreground, background));
    }
    void kitClearScreen() override { kitPrint("\x1b[0m\x1b[2J"); }
    void kitBeep() override { sent += '\a'; }
    Key waitKey() override {
        if (onKeyWait) onKeyWait();
        Key key(keys.empty() ? std::string("\r") : keys.front());
        if (!keys.empty()) keys.pop_front();
        return key;
    }
    Key pollPromptKey() override { return waitKey(); }
    bool keyWaiting() override { return !keys.empty(); }
    void pauseSeconds(int seconds) override { pausedSeconds += seconds; }
    // The keys first, then none: as if each deadline came at once.
    std::optional<Key> waitKeyUntil(std::int64_t /*tick*/) override {
        if (keys.empty()) return std::nullopt;
        return waitKey();
    }
    void holdUntil(std::int64_t /*tick*/) override {}
    DateTime now() override { return machinery.now(); }
    void reportToSysop(std::string_view line) override { sysopLines += line; }
    void logToSysop(std::string_view line) override { sysopLines += line; }
    NodeFiles& files() override { return machinery; }
    std::uint32_t biosTicks() override { return machinery.biosTicks(); }

    std::string sent;  // what the caller received
    VideoMemory video;
    LocalScreen screen{video};
    std::deque<std::string> keys;     // the keys the waits return, CR once they are used up
    std::function<void()> onKeyWait;  // runs as each key wait begins
    int pausedSeconds = 0;
    std::string sysopLines;
    SimulatedPlatform machinery;
};

}  // namespace dw::test
