// Why e2e: the socket shut down under a pty relay is seen only on real descriptors.
// The door's own hang-up behind a BBS that relays its caller to a
// pseudo-terminal and hands the caller's socket down too (DOOR32.SYS line
// 2), the door started with --caller=stdio: after the inactivity hang-up
// the caller is sent nothing more, the socket is shut down so that the BBS
// sees its caller gone, and the door is gone at once.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "support/caller_visit.h"
#include "support/door_run.h"
#include "support/pty_bbs.h"
#include "support/sysop_log_lines.h"

namespace dw::e2e {
namespace {

using std::chrono::steady_clock;

constexpr const char* kCaller = "Ada Lovelace";
constexpr const char* kHangUpText = "\r\n**** User inactivity timeout, Hanging Up...\r\n";
// Two minutes of the door's clocks in six seconds.
constexpr int kClockSpeed = 20;

struct Place {
    const char* name;
    bool inALoad;  // else at the main menu, before any load
};

class PtyBbsHangUpE2e : public testing::TestWithParam<Place> {};

TEST_P(PtyBbsHangUpE2e, InactivityHangsUpTheCallersSocketAndSendsNothingMore) {
    NodeFolder node;
    writeSampleConfig(node);
    node.write("door32.sys", door32Sys(0, PtyBbs::kCallerSocket, kCaller));
    Launch launch = doorLaunch(node, {"--caller=stdio", "door32.sys"});
    ASSERT_TRUE(runClocksFaster(launch, kClockSpeed)) << "libfaketime is missing (Debian: faketime)";
    PtyBbs bbs(launch);
    DoorSession& door = bbs.door();
    CallerVisit visit(door);
    visit.reachMenu();
    if (GetParam().inALoad) visit.startLoad();

    door.expectCallerText(kHangUpText, 0);
    // Both ends of the caller's socket read its end: the caller's and the BBS's.
    ASSERT_TRUE(door.waitUntil([&] { return !door.callerOnLine(); })) << "the call did not end";
    const steady_clock::time_point hungUp = steady_clock::now();
    EXPECT_TRUE(door.waitUntil([&] { return bbs.sawCallerGone(); }, milliseconds(1000)))
        << "the socket was not shut down: the BBS only ended the call when the door ended";
    const std::optional<int> status = door.waitForExit(milliseconds(1000));
    ASSERT_TRUE(exitedWithZero(status)) << "the door " << describeStatus(status) << " 1 s after the hang-up\n"
                                        << bbs.log(milliseconds(0));
    EXPECT_LT(steady_clock::now() - hungUp, milliseconds(1000));

    // Neither the save's screens nor the colour reset nor anything else.
    EXPECT_TRUE(door.callerBytes().ends_with(kHangUpText))
        << testing::PrintToString(door.callerBytes().substr(door.callerBytes().rfind(kHangUpText)));
    const std::string sent = bbs.doorBytes();
    EXPECT_EQ(sent.substr(sent.rfind(kHangUpText)), kHangUpText);
    EXPECT_EQ(unstampedLines(bbs.log()),
              std::vector<std::string>{logEntry(node, kCaller, "inactivity: the caller was hung up after 120 seconds")});

    const std::optional<std::string> file = node.read("DUCTW.DAT");
    ASSERT_TRUE(file);
    if (GetParam().inALoad) {
        SavedPlayer saved;
        ASSERT_TRUE(playedToday(node, kCaller, saved));
        EXPECT_EQ(saved.weekScore, 0);
        EXPECT_EQ(saved.bestScore, 0);
    } else {
        // The caller played nothing: the file the door created holds no
        // row of the caller's, and the day stays open.
        EXPECT_EQ(file->size(), kDataFileSize);
        EXPECT_FALSE(savedPlayer(*file, kCaller));
    }
}

INSTANTIATE_TEST_SUITE_P(Places, PtyBbsHangUpE2e,
                         testing::Values(Place{"AtTheMenu", false}, Place{"InALoad", true}),
                         [](const testing::TestParamInfo<Place>& info) { return info.param.name; });

}  // namespace
}  // namespace dw::e2e
