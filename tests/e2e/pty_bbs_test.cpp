// Why e2e: the BBS's own pty and its hang-up are real descriptors of a real process.
// A Linux BBS that runs the door on a pseudo-terminal of its own and writes
// "local" in DOOR32.SYS, the door started with --caller=stdio: a hang-up
// saves the play. The whole visit on this link is in visit_test.cpp.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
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
    PtyBbs bbs{readmeLaunch(node, shell.path(), kCaller)};
    DoorSession& door = bbs.door();
    CallerVisit visit{door};
};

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
