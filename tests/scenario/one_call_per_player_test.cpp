// One call per player in the login mode: a player whose lock another
// call holds is told so and the call ends; the lock is the call's until it
// ends, and a folder that takes no lock file lets the player in with a word
// to the sysop.
#include <gtest/gtest.h>

#include "login/player_lock.h"
#include "support/login_node.h"

namespace dw::test {
namespace {

const std::string kNamePrompt = "\r\nYour name (1 to 25 characters): ";
const std::string kLogPrefix = "2026-12-17 10:00:00 /node node 2";

TEST(OneCallPerPlayer, LockFilesAreTheKeysInHexInTheirFolder) {
    struct Case {
        std::string key;
        std::string path;
    };
    const Case cases[] = {
        {"ADA", "DUCTW.ON/414441.LCK"},
        {"../X", "DUCTW.ON/2E2E2F58.LCK"},
        {"A B\xff", "DUCTW.ON/412042FF.LCK"},
    };
    for (const Case& c : cases) EXPECT_EQ(playerLockPath(c.key), c.path) << c.key;
}

TEST(OneCallPerPlayer, APlayerInPlayElsewhereIsToldAndTheCallEnds) {
    struct Case {
        std::string name;  // as typed
        std::vector<std::string> keys;
        std::string told;  // after the name's echo
        std::string logLine;
    };
    const Case cases[] = {
        {"ADA", {"secret1\r"}, "ADA\r\nPassword: *******\r\n\r\nAda is playing on another line just now. Goodbye.\r\n",
         "login refused: Ada is in play on another node"},
        // A wrong password is no way to learn that the player is on.
        {"ada", {"guess1\r", "guess2\r", "guess3\r"},
         "ada\r\nPassword: ******\r\nWrong password.\r\nPassword: ******\r\n"
         "Too many wrong passwords lately: yours is checked in 1 second.\r\nWrong password.\r\nPassword: ******\r\n"
         "Too many wrong passwords lately: yours is checked in 2 seconds.\r\nWrong password.\r\n"
         "\r\nThree wrong passwords. Goodbye.\r\n",
         "login refused: three wrong passwords for Ada"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LoginNode node;
        node.addPlayer("Ada", "secret1");
        node.machine.heldLocks.insert("DUCTW.ON/414441.LCK");  // another call's
        std::vector<std::string> keys{c.name + "\r"};
        keys.insert(keys.end(), c.keys.begin(), c.keys.end());
        keys.push_back("4");
        EXPECT_EQ(node.login(keys), 0);
        EXPECT_EQ(node.machine.callerReceived(), kLoginStart + kNamePrompt + c.told);
        EXPECT_EQ(node.machine.logLines.back().substr(20), "/node node 2: " + c.logLine);
        EXPECT_EQ(node.machine.files.count("DUCTW.DAT"), 0u);
        EXPECT_EQ(node.machine.heldLocks, std::set<std::string>{"DUCTW.ON/414441.LCK"});
    }
}

// The lock is taken at the login and given back once the call is over,
// also for a player who has just registered.
TEST(OneCallPerPlayer, TheCallHoldsTheLockUntilItEnds) {
    LoginNode node;
    EXPECT_EQ(node.login({"eve\r", "secret1\r", "secret1\r", "4"}), 0);
    EXPECT_NE(node.count("Your Choice"), 0u);
    EXPECT_TRUE(node.machine.heldLocks.empty());
    node.machine.heldLocks.insert("DUCTW.ON/455645.LCK");
    EXPECT_EQ(node.login({"eve\r", "secret1\r", "4"}), 0);
    EXPECT_EQ(node.count("Your Choice"), 0u);
    EXPECT_EQ(node.machine.logLines.back().substr(20), "/node node 2: login refused: Eve is in play on another node");
}

TEST(OneCallPerPlayer, AFolderWithNoRoomForTheLockLetsThePlayerIn) {
    LoginNode node;
    node.addPlayer("Ada", "secret1");
    node.machine.readOnlyFolder = true;
    EXPECT_EQ(node.login({"ada\r", "secret1\r", "4"}), 0);
    EXPECT_NE(node.count("Your Choice"), 0u);
    EXPECT_EQ(node.machine.logLines,
              (std::vector<std::string>{
                  kLogPrefix + ": WARNING: the node folder /node cannot be written (Read-only file system): no score "
                               "will be saved.",
                  kLogPrefix + ": WARNING: DUCTW.DB cannot be written (opened to be read alone): players log in, new "
                               "players cannot register",
                  kLogPrefix + ": WARNING: DUCTW.ON cannot hold the lock of Ada: a second call of the same player is "
                               "not kept out",
                  kLogPrefix + " Ada: logged in",
                  kLogPrefix + " Ada: DUCTW.DAT cannot be written: nothing was changed",
              }));
}

}  // namespace
}  // namespace dw::test
