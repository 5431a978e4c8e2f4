// What the door watches while a call goes on, whatever the caller is doing:
// inactivity, the carrier, the sysop's hot keys, signals and the minutes left.

#include <gtest/gtest.h>

#include "support/open_kit.h"
#include "support/sysop_keys.h"
#include "support/visit_run.h"

namespace dw::test {
namespace {

const std::string kJohn = "John Smith               ";

// A caller who starts a load and asks to quit; the door then waits at
// "WANNA QUIT? (Y/N)" with the hot keys, inactivity and carrier watched.
struct QuitQuestion {
    QuitQuestion() {
        node.machine.files["/bbs/DOOR.SYS"] = doorSys("JOHN SMITH", "60", "GR");
        for (const char* key : {"3", "q"}) node.machine.callerWhenIdle(key);
    }
    int run() {
        Door door(node.machine, "/bbs/DOOR.SYS");
        return door.run();
    }
    // The caller's row as the call left it.
    PlayerRecord row() const { return node.table().row(3); }
    std::string statusRow() const { return screenRow(node.machine.presentedScreen(), 25); }

    Node node;
};

// The status-row messages the sysop saw, in order, without the ordinary status line.
std::vector<std::string> messages(const QuitQuestion& call) {
    std::vector<std::string> seen;
    for (const std::string& row : call.node.machine.statusRowHistory()) {
        const std::size_t start = row.find_first_not_of(' ');
        if (start == std::string::npos || start == 1) continue;  // blank, or the name at column 2
        seen.push_back(row.substr(start, row.find_last_not_of(' ') - start + 1));
    }
    return seen;
}

bool sawNotice(const QuitQuestion& call) {
    for (const std::string& row : call.node.machine.topRowHistory()) {
        if (row.rfind("Loss of Carrier has been detected.", 0) == 0) return true;
    }
    return false;
}

void expectSavedCutShort(const QuitQuestion& call) {
    EXPECT_TRUE(sawNotice(call));
    const PlayerRecord row = call.row();
    EXPECT_EQ(row.name, kJohn);
    EXPECT_EQ(row.dayFlags, "00002000");         // the day counts as played
    EXPECT_EQ(row.weekScore, 0);                 // a load cut short adds nothing to the week
    EXPECT_EQ(row.bestScore, 0);                 // a new player whose one load laid nothing
    EXPECT_NE(call.node.machine.files.find("DUCTW.ANS"), call.node.machine.files.end());
}

TEST(CallWatch, InactivityAtTheQuitQuestion) {
    QuitQuestion call;
    EXPECT_EQ(call.run(), 0);
    // Hung up once: the caller counts as gone, so the save asks nothing and
    // no second timeout runs.
    EXPECT_EQ(call.node.count("\a\r\n\r\n**** Warning - User inactivity timeout in 30 seconds.\r\n"), 1u);
    EXPECT_EQ(call.node.count("\r\n**** User inactivity timeout, Hanging Up...\r\n"), 1u);
    EXPECT_LT(call.node.machine.elapsedMillis(), 130'000);
    expectSavedCutShort(call);
    ASSERT_FALSE(messages(call).empty());
    EXPECT_EQ(messages(call).front(), "Hanging Up...");
    EXPECT_EQ(call.statusRow(), std::string(28, ' ') + "  Returning to BBS..." + std::string(31, ' '));
}

TEST(CallWatch, CarrierLostAtTheQuitQuestion) {
    QuitQuestion call;
    call.node.machine.carrierDropWhenIdle();
    EXPECT_EQ(call.run(), 0);
    expectSavedCutShort(call);
    EXPECT_EQ(call.statusRow(), std::string(28, ' ') + "  Returning to BBS..." + std::string(31, ' '));
    ASSERT_FALSE(messages(call).empty());
    EXPECT_EQ(messages(call).front(), "No Carrier, Communication Lost.");
    // Once the leave handler ran, nothing waits for the caller's eyes.
    EXPECT_LT(call.node.machine.elapsedMillis(), 5'000);
    EXPECT_LT(call.node.machine.elapsedMillis(), 15'000);
}

TEST(CallWatch, SysopHangsUpAtTheQuitQuestion) {
    QuitQuestion call;
    call.node.machine.localKeyWhenIdle(kAltHKey);
    call.node.machine.carrierDropWhenIdle();  // the modem drops the line after DTR
    EXPECT_EQ(call.run(), 0);
    expectSavedCutShort(call);
    EXPECT_TRUE(call.node.machine.dtrHigh());
    ASSERT_FALSE(messages(call).empty());
    EXPECT_EQ(messages(call).front(), "Hanging Up...");
}

TEST(CallWatch, SignalsEndTheCallLikeALostCarrier) {
    for (StopRequest request : {StopRequest::HangUp, StopRequest::Terminate}) {
        QuitQuestion call;
        call.node.machine.stopRequestAt(5'000, request);
        EXPECT_EQ(call.run(), 0);
        expectSavedCutShort(call);
        EXPECT_FALSE(call.node.machine.linkOpen());
        EXPECT_LT(call.node.machine.elapsedMillis(), 10'000);
    }
}

TEST(CallWatch, CallerHangingUpAtTheRowPromptIsFoundAtOnce) {
    Node node;
    node.machine.files["/bbs/DOOR.SYS"] = doorSys("JOHN SMITH", "60", "GR");
    for (const char* key : {"3", "b", "0", "y"}) node.machine.callerWhenIdle(key);
    node.machine.carrierDropAt(2'000);
    Door door(node.machine, "/bbs/DOOR.SYS");
    EXPECT_EQ(door.run(), 0);
    EXPECT_EQ(node.table().row(3).dayFlags, "00002000");
    // Found within a tick, then the one-second pauses of the carrier loss
    // and the bulletins: nothing waits for the time limit.
    EXPECT_LT(node.machine.elapsedMillis(), 10'000);
}

TEST(CallWatch, CallerBytesNeverActAsHotKeys) {
    QuitQuestion call;
    // ESC sequences a terminal sends for Alt-H, Alt-X, Alt-J, Alt-C and
    // Alt-minus, then N to stay, X and Y to finish, N, N to leave.
    for (const char* bytes : {"\x1bh", "\x1bx", "\x1bj", "\x1b" "c", "\x1b-", "\x1b="}) call.node.machine.callerWhenIdle(bytes);
    for (const char* key : {"n", "x", "y", "n", "n"}) call.node.machine.callerWhenIdle(key);
    EXPECT_EQ(call.run(), 0);
    EXPECT_EQ(call.node.machine.shellCount(), 0);
    EXPECT_EQ(call.node.count("Sysop Chat Mode Entered..."), 0u);
    EXPECT_EQ(call.node.count("Ned Vantrel thanks you for playing Ductwright."), 1u);  // left the normal way
    EXPECT_EQ(call.row().dayFlags, "00002000");
}

TEST(CallWatch, NoMinutesEndsAtTheFirstCheckAndHugeMinutesAreHeld) {
    {
        QuitQuestion call;
        call.node.machine.files["/bbs/DOOR.SYS"] = doorSys("JOHN SMITH", "0", "GR");
        Door door(call.node.machine, "/bbs/DOOR.SYS");
        EXPECT_EQ(door.run(), 0);
        EXPECT_GE(call.node.count("**** Time Limit Exceeded. Call Back Tomorrow ****"), 1u);
        EXPECT_LT(call.node.machine.elapsedMillis(), 10'000);
    }
    {
        SimulatedPlatform machine;
        Kit kit(machine);
        openKit(kit, remoteCaller("99999999"));
        EXPECT_EQ(screenRow(kit.localVideo(), 25, 72, 80), " 1440 min");  // the field runs off the screen's edge
        EXPECT_GT(kit.remainingSeconds(), 86'000);
    }
}

}  // namespace
}  // namespace dw::test
