// The caller's terminal profiles with the built program: a UTF-8 caller
// sees the same characters as the console, and a VT caller whose clear does
// not home the cursor sees the instruction headings on their rows.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "support/caller_visit.h"
#include "support/door_files.h"
#include "support/door_run.h"
#include "support/door_session.h"

namespace dw::e2e {
namespace {

// Where the bytes stop being well-formed UTF-8, or npos.
std::size_t invalidUtf8At(std::string_view bytes) {
    std::size_t at = 0;
    while (at < bytes.size()) {
        const auto lead = static_cast<unsigned char>(bytes[at]);
        const std::size_t length = lead < 0x80 ? 1 : (lead >> 5) == 6 ? 2 : (lead >> 4) == 14 ? 3 : (lead >> 3) == 30 ? 4 : 0;
        if (length == 0 || at + length > bytes.size()) return at;
        for (std::size_t i = 1; i < length; ++i) {
            if ((static_cast<unsigned char>(bytes[at + i]) & 0xC0) != 0x80) return at;
        }
        at += length;
    }
    return std::string_view::npos;
}

// The door for an ANSI caller on descriptor 5 with the given profile.
struct ProfiledCall {
    ProfiledCall(const std::string& profile, CallerTerminal terminal) {
        writeSampleConfig(node);
        node.write("DOOR.SYS", test::doorSys("Grace Hopper", "45", "GR", "COM5:"));
        auto [callerEnd, doorEnd] = callerLink();
        Launch launch = doorLaunch(node, {"--terminal=" + profile, "DOOR.SYS"});
        launch.inherited.push_back({5, doorEnd.get()});
        door.emplace(launch, callerEnd.release(), terminal);
        doorEnd.reset();
    }

    NodeFolder node;
    std::optional<DoorSession> door;
};

TEST(TerminalProfileE2e, Utf8CallerSeesWhatTheConsoleShows) {
    ProfiledCall call("utf8", CallerTerminal::Utf8);
    DoorSession& door = *call.door;
    CallerVisit visit(door);

    visit.reachMenu();
    EXPECT_TRUE(consoleShowsCallerScreen(door)) << "at the main menu";
    visit.startLoad();
    visit.layCrossAtOutlet();
    EXPECT_TRUE(consoleShowsCallerScreen(door)) << "on the game screen";
    visit.finishLoad();
    visit.stopPlaying();
    visit.showScores();
    EXPECT_TRUE(consoleShowsCallerScreen(door)) << "on the score board";
    visit.leaveScores(' ');
    door.typeAtConsole(" ");
    const std::optional<int> status = door.waitForExit();
    ASSERT_TRUE(exitedWithZero(status)) << "the door " << describeStatus(status) << "\n" << doorErrors(call.node);

    EXPECT_EQ(invalidUtf8At(door.callerBytes()), std::string_view::npos);
    // The boxes and blocks came as their characters, not as code page 437.
    EXPECT_NE(door.callerBytes().find("\xE2\x96"), std::string::npos);
    EXPECT_EQ(door.callerBytes().find("\x1b[2J\x1b[H") != std::string::npos, true);
}

struct VtCase {
    const char* profile;
    bool headingsOnTheTopRow;
};

class TerminalProfileVt : public testing::TestWithParam<VtCase> {};

// A VT that does not home on a clear: with the VT profile each page's
// heading is on the top row; today's bytes leave it where the cursor was.
TEST_P(TerminalProfileVt, InstructionHeadingsOnTheirRows) {
    const VtCase& c = GetParam();
    ProfiledCall call(c.profile, CallerTerminal::Vt437);
    DoorSession& door = *call.door;
    CallerVisit(door).reachMenu();

    const std::string pageOne = std::string(23, ' ') + "INSTRUCTIONS FOR PLAYING DUCTWRIGHT";
    const std::string pageTwo = std::string(19, ' ') + "INSTRUCTIONS FOR PLAYING ..CONTINUED";
    // Where the heading lands on a VT without the home, it wraps round the
    // end of its row.
    const std::size_t mark = door.callerMark();
    door.typeAsCaller("1");
    door.expectCallerText("Press Any Key.", mark);
    EXPECT_EQ(door.caller().rowText(1) == pageOne, c.headingsOnTheTopRow) << door.dumpScreens();

    door.typeAsCaller(" ");
    ASSERT_TRUE(door.waitUntil([&] { return door.caller().find("Pressing the X key will go").has_value(); }))
        << door.dumpScreens();
    EXPECT_EQ(door.caller().rowText(1) == pageTwo, c.headingsOnTheTopRow) << door.dumpScreens();
}

INSTANTIATE_TEST_SUITE_P(, TerminalProfileVt, testing::Values(VtCase{"vt", true}, VtCase{"bbs", false}),
                         [](const testing::TestParamInfo<VtCase>& info) { return std::string(info.param.profile); });

// Auto on a caller on standard input and output: the terminal answers the
// probe as a UTF-8 one, a key typed meanwhile is the menu's, and the probe
// leaves nothing on the screen.
TEST(TerminalProfileE2e, AutoFindsAUtf8TerminalAndKeepsTheKeyTypedMeanwhile) {
    NodeFolder node;
    writeSampleConfig(node);
    node.write("DOOR.SYS", test::doorSys("Grace Hopper", "45", "GR", "COM1:"));
    auto [callerEnd, doorEnd] = callerLink();
    Launch launch = doorLaunch(node, {"--terminal=auto", "DOOR.SYS"});
    launch.console = false;
    launch.standardIo = doorEnd.get();
    DoorSession door(launch, callerEnd.release(), CallerTerminal::Utf8);
    doorEnd.reset();

    ASSERT_TRUE(door.waitUntil([&] { return door.callerBytes().find("\x1b[6n") != std::string::npos; }))
        << door.dumpScreens();
    // As a UTF-8 terminal answers: one column for the character, then the
    // cursor left at row 3, column 3 by the clear. A "4" typed between.
    door.typeAsCaller("\x1b[1;2R4\x1b[3;3R");
    const std::optional<int> status = door.waitForExit();
    ASSERT_TRUE(exitedWithZero(status)) << "the door " << describeStatus(status) << "\n" << doorErrors(node);
    EXPECT_EQ(invalidUtf8At(door.callerBytes()), std::string_view::npos);
    EXPECT_NE(door.callerBytes().find("\x1b[2J\x1b[H"), std::string::npos);
    EXPECT_NE(door.callerBytes().find("Returning you to"), std::string::npos);
}

}  // namespace
}  // namespace dw::e2e
