// Why e2e: chat is started at the real console and both real screens are read back.
// Sysop chat with the built program, as a sysop would start it at the
// console: when chat ends, the caller's screen and the console show again
// what they showed before it, and the prompt that was waiting goes on.
#include <gtest/gtest.h>

#include <string>

#include "support/caller_visit.h"
#include "support/socket_call.h"

namespace dw::e2e {
namespace {

// Rows of the caller's window, which both screens share.
constexpr int kWindowRows = 23;

TEST(SysopChatE2e, BothScreensComeBackAfterChat) {
    SocketCall call;
    DoorSession& door = *call.door;
    CallerVisit visit(door);

    visit.playFirstPiece();
    visit.finishLoad();
    ASSERT_TRUE(consoleShowsCallerScreen(door)) << "before chat";
    const std::string callerBefore = door.caller().dump(1, kWindowRows);
    // Row 24 is the banner; row 25's minutes may move on meanwhile.
    const std::string consoleBefore = door.console().dump(1, 24);

    std::size_t mark = door.callerMark();
    door.typeAtConsole("\x1b" "c");
    door.expectCallerText("Sysop Chat Mode Entered...", mark);
    for (int line = 0; line < 20; ++line) door.typeAtConsole("The pipes are leaking again\r");
    door.typeAsCaller("on my way");
    door.expectCallerText("on my way", mark);
    door.typeAtConsole("\x1b");
    door.expectCallerText("Sysop Chat Mode Ended.", mark);

    EXPECT_TRUE(door.waitUntil([&] {
        return door.caller().dump(1, kWindowRows) == callerBefore && door.console().dump(1, 24) == consoleBefore;
    })) << "before chat:\n" << callerBefore << consoleBefore << "after:\n" << door.dumpScreens();
    EXPECT_TRUE(consoleShowsCallerScreen(door)) << "after chat";

    // "Play Another One? " still takes its answer.
    visit.stopPlaying();
    visit.leaveScores('n');
    door.typeAtConsole(" ");
    const std::optional<int> status = door.waitForExit();
    ASSERT_TRUE(exitedWithZero(status)) << "the door " << describeStatus(status) << "\n" << doorErrors(call.node);
}

}  // namespace
}  // namespace dw::e2e
