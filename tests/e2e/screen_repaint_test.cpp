// Why e2e: the caller's screen is kept by libvterm, which only the e2e harness links.
// Whole visits on the simulated machine, with the caller's screen kept by
// libvterm as a BBS terminal (or, for AVATAR, by the kit's own
// interpreter): after sysop chat, the shell and the redraw key, both
// screens are again what they were before, cell by cell.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/door.h"
#include "platform/cp437.h"
#include "support/bbs_feed.h"
#include "support/door_files.h"
#include "support/harness.h"
#include "support/simulated_platform.h"
#include "support/supervised_call.h"
#include "term/local_screen.h"

namespace dw::e2e {
namespace {

using test::SimulatedPlatform;

// Both screens at one moment: the sysop's cells and how much the caller had
// received.
struct Moment {
    VideoMemory console;
    std::size_t callerMark = 0;
};

// A machine that notes both screens when chat, the shell or a redraw
// begins, and again the first time the sysop's screen is shown after it.
class WatchedMachine : public SimulatedPlatform {
public:
    WatchedMachine() {
        files["DUCTW.CFG"] = test::sampleConfig();
        onCallerBytesTaken = [this](std::string_view bytes) {
            if (bytes.find('\x12') != std::string_view::npos) redraw();
        };
    }

    std::optional<LocalKey> readKey() override {
        const std::optional<LocalKey> key = SimulatedPlatform::readKey();
        if (!key) return key;
        if (key->alt && (key->scanCode == test::kAltCKey.scanCode || key->scanCode == test::kAltJKey.scanCode)) {
            begin();
        }
        if (!key->alt && key->charCode == 18) redraw();
        if (!key->alt && key->charCode == 27) closing_ = open_;  // the sysop's ESC ends chat
        return key;
    }
    bool runShell() override {
        const bool ran = SimulatedPlatform::runShell();
        closing_ = open_;
        return ran;
    }
    void present(const VideoMemory& screen) override {
        SimulatedPlatform::present(screen);
        if (!closing_) return;
        after.push_back({screen, callerReceived().size()});
        open_ = closing_ = false;
    }

    std::vector<Moment> before;
    std::vector<Moment> after;

private:
    void begin() {
        before.push_back({presentedScreen(), callerReceived().size()});
        open_ = true;
    }
    // The redraw is done before the door next waits.
    void redraw() {
        begin();
        closing_ = true;
    }

    bool open_ = false;
    bool closing_ = false;
};

// The caller's screen after the first mark bytes, as an ANSI BBS terminal shows it.
std::unique_ptr<VtermScreen> ansiCallerScreen(std::string_view received) {
    auto screen = std::make_unique<VtermScreen>(25, 80);
    BbsFeed feed;
    screen->feed(feed.translate(received));
    return screen;
}

std::string cellText(char32_t character) {
    std::string text;
    appendUtf8(text, character);
    return text;
}

// The cells where the caller's screen differs from the sysop's on the window.
std::vector<std::string> differencesFromConsole(const VtermScreen& caller, const VideoMemory& console) {
    std::vector<std::string> differences;
    for (int row = 1; row <= 23; ++row) {
        for (int column = 1; column <= 80; ++column) {
            const Cell cell = console.at(row, column);
            const ScreenCell shown = caller.cell(row, column);
            // A blank shows only its background.
            const bool same = shown.character == cp437ToUnicode(cell.character) &&
                              (cell.character == ' ' ? (shown.attribute & 0x70) == (cell.attribute & 0x70)
                                                     : shown.attribute == cell.attribute);
            if (!same && differences.size() < 20) {
                differences.push_back(std::to_string(row) + "," + std::to_string(column) + ": console " +
                                      cellText(cp437ToUnicode(cell.character)) + " caller " +
                                      cellText(shown.character));
            }
        }
    }
    return differences;
}

void expectSameConsole(const VideoMemory& actual, const VideoMemory& expected, const std::string& where) {
    for (int row = 1; row <= 25; ++row) {
        EXPECT_EQ(test::screenRow(actual, row), test::screenRow(expected, row)) << where << ", console row " << row;
        for (int column = 1; column <= 80; ++column) {
            EXPECT_EQ(actual.at(row, column).attribute, expected.at(row, column).attribute)
                << where << ", console row " << row << " column " << column;
        }
    }
    EXPECT_EQ(actual.cursorRow, expected.cursorRow) << where;
    EXPECT_EQ(actual.cursorColumn, expected.cursorColumn) << where;
}

// Each disturbance: the console and the ANSI caller's screen afterwards are
// those from before it, and the caller's screen is the console's.
void expectAnsiScreensBack(const WatchedMachine& machine, std::size_t count) {
    ASSERT_EQ(machine.before.size(), count);
    ASSERT_EQ(machine.after.size(), count);
    const std::string& received = machine.callerReceived();
    for (std::size_t i = 0; i < count; ++i) {
        const std::string where = "disturbance " + std::to_string(i + 1);
        expectSameConsole(machine.after[i].console, machine.before[i].console, where);
        const auto before = ansiCallerScreen(std::string_view(received).substr(0, machine.before[i].callerMark));
        const auto after = ansiCallerScreen(std::string_view(received).substr(0, machine.after[i].callerMark));
        EXPECT_EQ(screenDifferences(*before, *after, 1, 24), std::vector<std::string>{})
            << where << "\nbefore:\n" << before->dump(1, 24) << "after:\n" << after->dump(1, 24);
        EXPECT_EQ(differencesFromConsole(*after, machine.after[i].console), std::vector<std::string>{}) << where;
    }
}

// Whether the sysop's screen shows text on some row.
bool consoleShows(const VideoMemory& console, const std::string& text) {
    for (int row = 1; row <= 25; ++row) {
        if (test::screenRow(console, row).find(text) != std::string::npos) return true;
    }
    return false;
}

int runVisit(WatchedMachine& machine, const std::string& dropFile) {
    DoorOptions options;
    options.sysopShell = true;
    Door door(machine, dropFile, options);
    return door.run();
}

void caller(WatchedMachine& machine, const std::vector<std::string>& keys) {
    for (const std::string& key : keys) machine.callerWhenIdle(key);
}

void chat(WatchedMachine& machine) {
    machine.localKeyWhenIdle(test::kAltCKey);
    machine.localTextWhenIdle("Hello there, how is the plumbing going?\r");
    machine.callerWhenIdle("Leaky!");
    for (int line = 0; line < 25; ++line) machine.localTextWhenIdle("scroll the screen\r");
    machine.localKeyWhenIdle(test::kEscKey);
}

// Chat at the quit question in the middle of a load, the shell there too,
// then chat at "Play Another One? "; the prompts go on and the visit ends
// as usual. (The row prompt polls and takes no hot keys.)
TEST(ScreenRepaint, ChatAndShellLeaveBothScreensAsTheyWere) {
    WatchedMachine machine;
    machine.files["/bbs/DOOR.SYS"] = test::doorSys("JOHN SMITH", "60", "GR");
    caller(machine, {"3", "B", "0", "y", "q"});
    chat(machine);
    caller(machine, {"n", "q"});
    machine.localKeyWhenIdle(test::kAltJKey);
    caller(machine, {"n", "C", "1", "y", "x", "y"});
    chat(machine);
    caller(machine, {"n", "n"});

    EXPECT_EQ(runVisit(machine, "/bbs/DOOR.SYS"), 0);

    EXPECT_EQ(machine.shellCount(), 1);
    expectAnsiScreensBack(machine, 3);
    EXPECT_TRUE(consoleShows(machine.before[0].console, "WANNA QUIT? (Y/N)"));
    EXPECT_TRUE(consoleShows(machine.before[1].console, "WANNA QUIT? (Y/N)"));
    EXPECT_TRUE(consoleShows(machine.before[2].console, "Play Another One? "));
    std::size_t chats = 0;
    for (std::size_t at = machine.callerReceived().find("Sysop Chat Mode Entered..."); at != std::string::npos;
         at = machine.callerReceived().find("Sysop Chat Mode Entered...", at + 1)) {
        ++chats;
    }
    EXPECT_EQ(chats, 2u);
    // The prompts went on: the second piece was laid and the visit ended.
    EXPECT_NE(machine.callerReceived().find("Ned Vantrel thanks you for playing Ductwright."), std::string::npos);
}

// Ctrl-R from the caller at the main menu and from the sysop at the row
// prompt draws the whole screen again, ignored as a key otherwise.
TEST(ScreenRepaint, RedrawKeyAtTheMenuAndTheRowPromptForAnAnsiCaller) {
    WatchedMachine machine;
    machine.files["/bbs/DOOR.SYS"] = test::doorSys("JOHN SMITH", "60", "GR");
    caller(machine, {"\x12", "3", "B"});
    machine.localKeyWhenIdle(LocalKey{18, 19, false});
    caller(machine, {"0", "y", "x", "y", "n", "n"});

    EXPECT_EQ(runVisit(machine, "/bbs/DOOR.SYS"), 0);

    expectAnsiScreensBack(machine, 2);
    EXPECT_TRUE(consoleShows(machine.before[0].console, "Your Choice ?"));
    EXPECT_TRUE(consoleShows(machine.before[1].console, "Grid Row(A-J)"));
    // The redraw alone, over a screen full of rubbish, draws the picture.
    const std::string& received = machine.callerReceived();
    for (std::size_t i = 0; i < 2; ++i) {
        VtermScreen fresh(25, 80);
        BbsFeed feed;
        fresh.feed(feed.translate(std::string(80 * 24, '#')));
        fresh.feed(feed.translate(std::string_view(received).substr(
            machine.before[i].callerMark, machine.after[i].callerMark - machine.before[i].callerMark)));
        const auto whole = ansiCallerScreen(std::string_view(received).substr(0, machine.before[i].callerMark));
        EXPECT_EQ(screenDifferences(*whole, fresh, 1, 24), std::vector<std::string>{}) << "redraw " << i + 1;
    }
}

// An AVATAR caller's terminal, kept by the kit's own interpreter: the redraw
// alone, over rubbish, gives the sysop's screen cell by cell.
TEST(ScreenRepaint, RedrawKeyForAnAvatarCaller) {
    WatchedMachine machine;
    machine.files["/bbs/DOOR32.SYS"] =
        test::dosLines({"2", "5", "38400", "Loopback BBS", "12", "JOHN SMITH", "JOHN SMITH", "20", "45", "2", "3"});
    caller(machine, {"\x12", "3", "B", "\x12", "0", "y", "x", "y", "n", "n"});

    EXPECT_EQ(runVisit(machine, "/bbs/DOOR32.SYS"), 0);

    ASSERT_EQ(machine.before.size(), 2u);
    ASSERT_EQ(machine.after.size(), 2u);
    EXPECT_TRUE(consoleShows(machine.before[0].console, "Your Choice ?"));
    EXPECT_TRUE(consoleShows(machine.before[1].console, "Grid Row(A-J)"));
    const std::string& received = machine.callerReceived();
    for (std::size_t i = 0; i < 2; ++i) {
        const std::string where = "redraw " + std::to_string(i + 1);
        expectSameConsole(machine.after[i].console, machine.before[i].console, where);
        VideoMemory callerCells;
        LocalScreen terminal(callerCells);
        terminal.reset(23, true);
        terminal.show(std::string(80 * 23, '#'));
        terminal.show(std::string_view(received).substr(machine.before[i].callerMark,
                                                        machine.after[i].callerMark - machine.before[i].callerMark));
        for (int row = 1; row <= 23; ++row) {
            EXPECT_EQ(test::screenRow(callerCells, row), test::screenRow(machine.before[i].console, row))
                << where << ", row " << row;
            for (int column = 1; column <= 80; ++column) {
                EXPECT_EQ(callerCells.at(row, column).attribute, machine.before[i].console.at(row, column).attribute)
                    << where << ", row " << row << " column " << column;
            }
        }
    }
}

}  // namespace
}  // namespace dw::e2e
