// Why e2e: the profiles are told apart by what a real terminal (libvterm) shows.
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
#include "support/socket_call.h"
#include "support/well_formed_utf8.h"

namespace dw::e2e {
namespace {

TEST(TerminalProfileE2e, Utf8CallerSeesWhatTheConsoleShows) {
    SocketCall call({"--terminal=utf8"}, CallerTerminal::Utf8);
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

    EXPECT_EQ(test::invalidUtf8At(door.callerBytes()), std::string_view::npos);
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
// heading is on the top row; the BBS profile leaves it where the cursor was.
TEST_P(TerminalProfileVt, InstructionHeadingsOnTheirRows) {
    const VtCase& c = GetParam();
    SocketCall call({std::string("--terminal=") + c.profile}, CallerTerminal::Vt437);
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
    node.write("DOOR32.SYS", door32Sys(1, 0, "Grace Hopper"));
    auto [callerEnd, doorEnd] = callerLink();
    Launch launch = doorLaunch(node, {"--terminal=auto", "DOOR32.SYS"});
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
    EXPECT_EQ(test::invalidUtf8At(door.callerBytes()), std::string_view::npos);
    EXPECT_NE(door.callerBytes().find("\x1b[2J\x1b[H"), std::string::npos);
    EXPECT_NE(door.callerBytes().find("Returning you to"), std::string::npos);
}

}  // namespace
}  // namespace dw::e2e
