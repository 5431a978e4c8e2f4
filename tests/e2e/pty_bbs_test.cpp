// A Linux BBS that runs the door on a pseudo-terminal of its own and writes
// "local" in DOOR32.SYS, the door started with --caller=stdio: the caller
// gets the game in code page 437 and nothing of the sysop's console, the
// sysop's keys are the caller's plain keys, and a hang-up saves the play.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <string_view>
#include <vector>

#include "support/caller_visit.h"
#include "support/door_run.h"
#include "support/door_session.h"
#include "support/marker_shell.h"
#include "support/pty_bbs.h"
#include "support/sysop_log_lines.h"

namespace dw::e2e {
namespace {

using std::chrono::steady_clock;

constexpr const char* kCaller = "Ada Lovelace";

// What the sysop's status rows show and a caller must never receive: the
// banner, the connection, the minutes left and the row-25 messages.
constexpr const char* kStatusTexts[] = {
    "Fernbright Doors", "Ductwright v 6.17", "38400 Baud",   " min. ", "Local Mode", "The shell is off",
    " Hanging Up...",   "No Carrier",        "Returning to BBS...",
};

// Where the first UTF-8 sequence of two to four bytes starts: what a
// console painter would have made of the PC's graphics. Of pairs, only lead
// bytes C2 and C3 count (Latin-1 letters), since code page 437 puts box
// pieces such as 0xC4 0xBF side by side.
std::size_t firstUtf8Sequence(std::string_view bytes) {
    const auto follows = [&](std::size_t at, std::size_t count) {
        if (at + count >= bytes.size()) return false;
        for (std::size_t i = 1; i <= count; ++i) {
            if ((static_cast<unsigned char>(bytes[at + i]) & 0xC0) != 0x80) return false;
        }
        return true;
    };
    for (std::size_t at = 0; at < bytes.size(); ++at) {
        const auto lead = static_cast<unsigned char>(bytes[at]);
        const std::size_t count = lead == 0xC2 || lead == 0xC3 ? 1 : lead >= 0xE0 && lead <= 0xEF ? 2
                                  : lead >= 0xF0 && lead <= 0xF4                                  ? 3
                                                                                                  : 0;
        if (count > 0 && follows(at, count)) return at;
    }
    return std::string_view::npos;
}

// The recipe of the README: door32.sys with comm type 0 and the socket's
// number, and the door told that its caller is on standard input and output.
Launch bbsLaunch(const NodeFolder& node, const MarkerShell& shell) {
    writeSampleConfig(node);
    node.write("door32.sys", door32Sys(0, PtyBbs::kCallerSocket, kCaller));
    Launch launch = doorLaunch(node, {"--caller=stdio", "door32.sys"});
    launch.environment.push_back({"SHELL", shell.path()});
    return launch;
}

// A call through the BBS up to the first load, the cross laid where it scores.
class PtyBbsE2e : public testing::Test {
protected:
    void SetUp() override {
        visit.reachMenu();
        // What Alt-J is on a terminal: here the caller's two keys, and no shell.
        door.typeAsCaller("\x1bj");
        visit.startLoad();
        visit.layCrossAtOutlet();
    }

    NodeFolder node;
    const MarkerShell shell{node};
    PtyBbs bbs{bbsLaunch(node, shell)};
    DoorSession& door = bbs.door();
    CallerVisit visit{door};
};

TEST_F(PtyBbsE2e, CallerOnTheBbsTerminalPlaysAVisit) {
    visit.finishLoad();
    ASSERT_EQ(visit.loadScore(), 25) << door.dumpScreens();
    visit.stopPlaying();
    visit.leaveScores('n');
    const std::optional<int> status = bbs.waitForEnd();
    ASSERT_TRUE(exitedWithZero(status)) << "the door " << describeStatus(status) << "\n" << bbs.log();
    EXPECT_FALSE(shell.ran());
    EXPECT_EQ(bbs.log(), "");
    EXPECT_EQ(door.caller().rowText(11), "Returning you to Ductwright Test BBS");

    const std::string& bytes = door.callerBytes();
    for (const char* box : {"\xC9", "\xCD", "\xBB"}) EXPECT_NE(bytes.find(box), std::string::npos) << box;
    EXPECT_EQ(firstUtf8Sequence(bytes), std::string_view::npos);
    for (const char* text : kStatusTexts) EXPECT_EQ(bytes.find(text), std::string::npos) << text;
    for (const char* row : {"\x1b[24;", "\x1b[25;"}) EXPECT_EQ(bytes.find(row), std::string::npos) << row + 1;

    SavedPlayer saved;
    ASSERT_TRUE(playedToday(node, kCaller, saved));
    EXPECT_EQ(saved.weekScore, 25);
    EXPECT_EQ(saved.bestScore, 25);
}

// The caller hangs up in the middle of a load and the BBS closes the door's
// terminal: the load so far is scored and saved, and the door is gone at once.
TEST_F(PtyBbsE2e, HangUpMidLoadSavesThePlayAndEndsTheDoor) {
    door.hangUpCaller();
    const steady_clock::time_point hungUp = steady_clock::now();
    const std::optional<int> status = door.waitForExit(milliseconds(2000));
    ASSERT_TRUE(exitedWithZero(status)) << "the door " << describeStatus(status) << " 2 s after the hang-up\n"
                                        << bbs.log(milliseconds(0));
    EXPECT_LT(steady_clock::now() - hungUp, milliseconds(2000));
    // The hang-up is a SIGHUP and an end of input at once; the door logs
    // the one it meets first, once.
    const std::vector<std::string> lines = unstampedLines(bbs.log());
    const std::vector<std::string> eitherEnd = {logEntry(node, kCaller, "SIGHUP: the BBS or the line hung up"),
                                                logEntry(node, kCaller, "carrier lost: the caller hung up")};
    ASSERT_EQ(lines.size(), 1u) << bbs.log();
    EXPECT_NE(std::find(eitherEnd.begin(), eitherEnd.end(), lines[0]), eitherEnd.end()) << lines[0];

    SavedPlayer saved;
    ASSERT_TRUE(playedToday(node, kCaller, saved));
    EXPECT_EQ(saved.weekScore, 0);
    EXPECT_EQ(saved.bestScore, 25);
}

}  // namespace
}  // namespace dw::e2e
