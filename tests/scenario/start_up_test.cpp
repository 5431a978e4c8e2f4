/*
 * Runs whole calls through Door on a simulated machine. The files map supplies the configuration
 * and the drop file, and keys queued before run() answer the prompts whenever the door waits.
 * Since run() returns 0 even for a failed start or a hang-up, the outcome is told by the port, the
 * bytes sent to the caller, the local screen and the simulated clock.
 */
#include <gtest/gtest.h>

#include "app/door.h"
#include "support/door_files.h"
#include "support/open_kit.h"
#include "support/simulated_platform.h"
#include "support/sysop_keys.h"

namespace dw::test {
namespace {

TEST(StartUp, AnsiCallerGetsTheStatusLineThenTheGoodbye) {
    SimulatedPlatform machine;
    machine.files["DUCTW.CFG"] = sampleConfig();
    machine.files["/bbs/DOOR.SYS"] = doorSys("JOHN SMITH", "30", "GR");
    machine.callerWhenIdle("4");  // quit at the menu
    Door door(machine, "/bbs/DOOR.SYS");
    EXPECT_EQ(door.run(), 0);

    EXPECT_EQ(machine.openedPort(), 1);
    EXPECT_FALSE(machine.linkOpen());  // closed on the way out
    const std::string clear = "\x1b[0m\x1b[2J";
    const std::string& sent = machine.callerReceived();
    // The clear sequence is 8 bytes long, so the first 16 bytes sent must be two of them and
    // nothing else.
    EXPECT_EQ(sent.substr(0, 2 * clear.size()), clear + clear);  // link start, then start-up
    // The goodbye is matched against the end of the stream, so the test does not depend on what
    // the menu sent before it. The thanks stands at row 9, column 1, where the local screen is
    // checked too.
    const std::string goodbye = clear + "\x1b[6;1H\x1b[8;1H\x1b[9;1H\x1b[1m\x1b[36m"
                                "The Boss and Ned Vantrel thanks you for playing Ductwright."
                                "\x1b[11;1H\x1b[33mReturning you to \x1b[32mThe Pipe BBS\x1b[12;1H \x1b[0m";
    ASSERT_GE(sent.size(), goodbye.size());
    EXPECT_EQ(sent.substr(sent.size() - goodbye.size()), goodbye);
    EXPECT_EQ(screenRow(machine.presentedScreen(), 25), std::string(28, ' ') + "  Returning to BBS..." +
                                                           std::string(31, ' '));
    EXPECT_EQ(screenRow(machine.presentedScreen(), 9, 1, 59),
              "The Boss and Ned Vantrel thanks you for playing Ductwright.");
    // Two pauses of two seconds after the key.
    EXPECT_GE(machine.elapsedMillis(), 4000);
    EXPECT_LT(machine.elapsedMillis(), 4500);
}

TEST(StartUp, SysopHangUpGoesTheLeaveEventWay) {
    SimulatedPlatform machine;
    machine.files["DUCTW.CFG"] = sampleConfig();
    // At the ANSI warning the door waits for a key with the hot keys live.
    machine.files["/bbs/DOOR.SYS"] = doorSys("JOHN SMITH", "30", "NG");
    // The key is queued as a local one, so the call is ended from the sysop's side while the
    // caller has sent nothing.
    machine.localKeyWhenIdle(kAltHKey);
    Door door(machine, "/bbs/DOOR.SYS");
    EXPECT_EQ(door.run(), 0);
    // The hang-up went the leave-event way: the local screen says so.
    EXPECT_EQ(screenRow(machine.presentedScreen(), 1, 1, 34), "Loss of Carrier has been detected.");
    EXPECT_TRUE(machine.dtrHigh());  // raised again after the hang-up
    // The inactivity warning comes only after 91 seconds, so a call over within 10 seconds was
    // ended by the key and not by the timeout.
    EXPECT_LT(machine.elapsedMillis(), 10'000);
}

TEST(StartUp, PlainCallerIsWarnedAndMayContinueOrLeave) {
    for (const char* answer : {"c", "l"}) {
        SimulatedPlatform machine;
        machine.files["DUCTW.CFG"] = sampleConfig();
        machine.files["DORINFO1.DEF"] =
            dosLines({"The Pipe BBS", "NED", "SYSOP", "COM2", "2400 BAUD,N,8,1", "0", "MARY", "JONES", "Here", "0",
                      "10", "30"});
        // This key is neither C nor L. The door must go on waiting, and the expected text shows
        // that nothing extra is sent for it.
        machine.callerWhenIdle("q");
        machine.callerWhenIdle(answer);
        // Only the caller who continues reaches the menu and needs a key to quit there; after L
        // the call is already ending.
        if (std::string(answer) == "c") machine.callerWhenIdle("4");  // then quit at the menu
        Door door(machine, "DORINFO1.DEF");
        EXPECT_EQ(door.run(), 0);
        // A caller without ANSI gets form feeds where the ANSI caller gets escape sequences, and
        // again the screen is cleared twice at the start.
        const std::string warning =
            "\x0c\x0c"
            "This game uses extensive Ansi graphics .\r\n"
            "Ansi not detected ! \r\n"
            "You may end up with garbage characters .\r\n"
            "on your screen if you continue .....\r\n"
            "Do you want to continue ..(C)..\r\n"
            "or do you want to leave ..(L)..\r\n"
            "\x0c";  // the goodbye clears the screen
        EXPECT_EQ(machine.callerReceived().substr(0, warning.size()), warning) << answer;
        // The port number comes from the COM2 line of the drop file.
        EXPECT_EQ(machine.openedPort(), 2);
    }
}

TEST(StartUp, UnusableDropFileOrConfigEndsBeforeTheLink) {
    // The tail holds the drop file's path and, after a space, an optional configuration path. The
    // first case names a file that exists but is of no known type; the second differs from the
    // stored name only in case and is not found. Both give the same message with the path in
    // capitals, while a configuration path is shown as typed.
    struct Case {
        const char* tail;
        bool withConfig;
        const char* error;
    } cases[] = {
        {"/bbs/user.txt", true, "ERROR: /BBS/USER.TXT not found or BBS type not recognized."},
        {"/bbs/door.sys", true, "ERROR: /BBS/DOOR.SYS not found or BBS type not recognized."},
        {"/bbs/DOOR.SYS", false, "ERROR: DUCTW.CFG not found."},
        {"/bbs/DOOR.SYS /etc/none.cfg", true, "ERROR: /etc/none.cfg not found."},
    };
    for (const Case& c : cases) {
        SimulatedPlatform machine;
        // The last case has DUCTW.CFG in place and still fails, so a configuration named in the
        // tail is not replaced by the default one.
        if (c.withConfig) machine.files["DUCTW.CFG"] = sampleConfig();
        machine.files["/bbs/DOOR.SYS"] = doorSys("JOHN SMITH", "30", "GR");
        machine.files["/bbs/user.txt"] = "JOHN SMITH\r\n";
        Door door(machine, c.tail);
        EXPECT_EQ(door.run(), 0);
        // No port was opened, which reads as -1, so the error can appear on the local screen only.
        EXPECT_EQ(machine.openedPort(), -1) << c.tail;
        EXPECT_EQ(machine.callerReceived(), "");
        EXPECT_EQ(screenRow(machine.presentedScreen(), 1), std::string(80, ' '));
        EXPECT_EQ(screenRow(machine.presentedScreen(), 2, 1, static_cast<int>(std::string(c.error).size())),
                  c.error);
        EXPECT_EQ(machine.presentedScreen().cursorRow, 3);
    }
}

// The machine gets a configuration but no drop file, and the one key comes from the local
// keyboard.
TEST(StartUp, LocalModeOpensNothing) {
    SimulatedPlatform machine;
    machine.files["DUCTW.CFG"] = sampleConfig();
    machine.localTextWhenIdle("x");
    Door door(machine, "");
    EXPECT_EQ(door.run(), 0);
    EXPECT_EQ(machine.openedPort(), -1);
    EXPECT_EQ(machine.callerReceived(), "");
    // Local mode leaves with a clean screen.
    EXPECT_EQ(screenRow(machine.presentedScreen(), 25), std::string(80, ' '));
}

TEST(StartUp, SilentCallerIsWarnedAndHungUp) {
    SimulatedPlatform machine;
    machine.files["DUCTW.CFG"] = sampleConfig();
    // No graphics: the door waits for C or L at the ANSI warning.
    machine.files["/bbs/DOOR.SYS"] = doorSys("JOHN SMITH", "30", "NG");
    // No key is queued from either side, so only the passing of simulated time can end this call.
    Door door(machine, "/bbs/DOOR.SYS");
    EXPECT_EQ(door.run(), 0);
    const std::string& sent = machine.callerReceived();
    const std::string warning = "\a\r\n\r\n**** Warning - User inactivity timeout in 30 seconds.\r\n";
    const std::string hangUp = "\r\n**** User inactivity timeout, Hanging Up...\r\n";
    // Both texts must be found before their places are compared: a missing hang-up text would give
    // npos, the largest value, and the order check would pass.
    ASSERT_NE(sent.find(warning), std::string::npos);
    ASSERT_NE(sent.find(hangUp), std::string::npos);
    EXPECT_LT(sent.find(warning), sent.find(hangUp));
    // Warned after 91 s, hung up after 121 s, three seconds' pause, the
    // hang-up's own three: then the call is over.
    EXPECT_GE(machine.elapsedMillis(), 121'000 + 5'000);
    // The steps add up to 121 + 3 + 3 = 127 seconds, inside the window of 126 to 129.
    EXPECT_LT(machine.elapsedMillis(), 121'000 + 8'000);
    // The timeout ends with the same local message as the sysop's hang-up.
    EXPECT_EQ(screenRow(machine.presentedScreen(), 1, 1, 34), "Loss of Carrier has been detected.");
}

}  // namespace
}  // namespace dw::test
