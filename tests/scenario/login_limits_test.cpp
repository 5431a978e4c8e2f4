// What keeps strangers at bay in the login mode, on the simulated clock:
// waits after wrong passwords shared between connections, the limits on
// new players, and the login's minute across steps of the wall clock.
#include <gtest/gtest.h>

#include "login/users_import.h"
#include "support/login_node.h"

namespace dw::test {
namespace {

const std::string kNamePrompt = "\r\nYour name (1 to 25 characters): ";
const std::string kWaitText = "Too many wrong passwords lately: yours is checked in ";

// The waits the caller was told of, in order.
std::vector<int> waitsShown(const std::string& received) {
    std::vector<int> waits;
    for (std::size_t at = received.find(kWaitText); at != std::string::npos; at = received.find(kWaitText, at + 1)) {
        waits.push_back(std::stoi(received.substr(at + kWaitText.size())));
    }
    return waits;
}

// One connection from address: a name, then passwords (three wrong ones, or
// ending with the right one) until the call ends; true when the caller got
// in, and left at the menu. A hang-up would end a wait before its check.
bool tryPasswords(LoginNode& node, const std::string& address, const std::string& name,
                  const std::vector<std::string>& passwords) {
    node.machine.address = address;
    std::vector<std::string> keys{name + "\r"};
    for (const std::string& password : passwords) keys.push_back(password + "\r");
    keys.push_back("4");
    for (const std::string& key : keys) node.machine.callerWhenIdle(key);
    node.login({});
    return node.count("Your Choice") > 0;
}

TEST(LoginLimits, WrongPasswordsSlowEveryConnectionAndTheRightOneStillWorks) {
    LoginNode node;
    node.addPlayer("Ada", "secret1");
    node.addPlayer("Bob", "secret2");
    struct Step {
        std::string address;
        std::string name;
        std::vector<std::string> passwords;
        std::vector<int> waits;  // told before each check
        bool in;
        std::size_t newLogLines;  // besides the call's own last line
    };
    const Step steps[] = {
        // The first wrong password starts a wait for the name and one for the address.
        {"192.0.2.7", "ada", {"guess1", "guess2", "guess3"}, {1, 2}, false, 2},
        // A new connection from there shares the address's wait, whatever the name.
        {"192.0.2.7", "bob", {"guess1", "guess2", "guess3"}, {4, 8, 16}, false, 1},
        // From elsewhere the name's wait holds, and the right password after it gets in.
        {"198.51.100.1", "ADA", {"guess4", "secret1"}, {8}, true, 1},
        // That ended the name's run.
        {"198.51.100.1", "ada", {"secret1"}, {}, true, 0},
        // A caller with no address has only the name's wait.
        {"", "bob", {"guess4", "secret2"}, {8}, true, 0},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.address + " " + step.name + " " + testing::PrintToString(step.passwords));
        const std::size_t logBefore = node.machine.logLines.size();
        EXPECT_EQ(tryPasswords(node, step.address, step.name, step.passwords), step.in);
        EXPECT_EQ(waitsShown(node.machine.callerReceived()), step.waits);
        EXPECT_EQ(node.machine.logLines.size() - logBefore, step.newLogLines + 1) << testing::PrintToString(node.machine.logLines);
    }
    EXPECT_EQ(node.machine.logLines[1].substr(20),
              "/node node 2: wrong password from 192.0.2.7: further guesses from this address wait 1 s, doubling up "
              "to 256 s");
}

// No wait outlives the login's minute: one that would end after it ends
// the call at once, saying when to try again.
TEST(LoginLimits, AWaitPastTheMinuteEndsTheCallAtOnce) {
    struct Case {
        int failures;  // of the name, before the call
        std::vector<std::string> passwords;
        std::string told;  // after the name's echo
        std::string logLine;
        std::int64_t mostMillis;  // the call's length at most
    };
    const Case cases[] = {
        {7,
         {"secret1"},
         "Password: *******\r\n\r\nToo many wrong passwords lately: try again in 64 seconds. Goodbye.\r\n",
         "login ended: a password for Ada waits 64 s, past the login's minute",
         1'000},
        // A wait that fits is waited, the next that would not is not begun.
        {6,
         {"guess1", "secret1"},
         "Password: ******\r\nToo many wrong passwords lately: yours is checked in 32 seconds.\r\nWrong password.\r\n"
         "Password: *******\r\n\r\nToo many wrong passwords lately: try again in 64 seconds. Goodbye.\r\n",
         "login ended: a password for Ada waits 64 s, past the login's minute",
         34'000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.failures);
        LoginNode node;
        node.addPlayer("Ada", "secret1");
        for (int i = 0; i < c.failures; ++i) {
            node.store()->countWrongGuess(GuessSubject::Name, "ADA", node.machine.wallSeconds(), 0);
        }
        EXPECT_FALSE(tryPasswords(node, "", "ada", c.passwords));
        EXPECT_EQ(node.machine.callerReceived(), kLoginStart + kNamePrompt + "ada\r\n" + c.told);
        EXPECT_EQ(node.machine.logLines.back().substr(20), "/node node 2: " + c.logLine);
        EXPECT_LT(node.machine.elapsedMillis(), c.mostMillis);
    }
}

// An hour of quiet ends a run of wrong passwords.
TEST(LoginLimits, AQuietHourForgetsTheWrongPasswords) {
    LoginNode node;
    node.addPlayer("Ada", "secret1");
    EXPECT_FALSE(tryPasswords(node, "192.0.2.7", "ada", {"guess1", "guess2", "guess3"}));
    node.machine.passTime(3'601'000);
    EXPECT_TRUE(tryPasswords(node, "192.0.2.7", "ada", {"secret1"}));
    EXPECT_EQ(waitsShown(node.machine.callerReceived()), std::vector<int>{});
}

TEST(LoginLimits, NewPlayersAreLimitedPerAddressAndOverall) {
    LoginNode node;
    node.limits = {2, 3};
    struct Step {
        std::string address;
        std::string name;
        bool registered;
    };
    const Step steps[] = {
        {"192.0.2.7", "one", true},     {"192.0.2.7", "two", true},  {"192.0.2.7", "three", false},
        {"2001:db8::/64", "four", true}, {"", "five", false},          {"203.0.113.9", "six", false},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.address + " " + step.name);
        node.machine.address = step.address;
        node.login({step.name + "\r", "secret1\r", "secret1\r", "4"});
        const std::string& received = node.machine.callerReceived();
        EXPECT_EQ(node.player(step.name).has_value(), step.registered);
        if (!step.registered) {
            EXPECT_EQ(received, kLoginStart + kNamePrompt + step.name +
                                    "\r\n\r\nNew players cannot register just now.\r\n");
            const std::string from = step.address.empty() ? "" : " (from " + step.address + ")";
            EXPECT_EQ(node.machine.logLines.back().substr(20),
                      "/node node 2: login refused: the hour's new players are used up" + from + "; " +
                          checkName(step.name).name + " not registered");
        }
    }
    // Players who registered log in as before; an hour later new ones may come.
    node.machine.address = "192.0.2.7";
    EXPECT_EQ(node.login({"one\r", "secret1\r", "4"}), 0);
    EXPECT_EQ(node.machine.logLines.back().substr(20), "/node node 2 One: logged in");
    node.machine.passTime(3'600'000);
    node.login({"three\r", "secret1\r", "secret1\r", "4"});
    EXPECT_TRUE(node.player("three").has_value());
}

// A handful of addresses cannot close registration for everyone: their
// network counts too, and the overall limit takes several networks.
TEST(LoginLimits, NewPlayersAreLimitedPerNetwork) {
    LoginNode node;
    node.limits = {2, 7, 3};
    struct Step {
        std::string address;
        std::string name;
        bool registered;
    };
    const Step steps[] = {
        {"192.0.2.1", "one", true},           {"192.0.2.1", "two", true},
        {"192.0.2.2", "three", true},         {"192.0.2.3", "four", false},  // the /24's third was "three"
        {"2001:db8:1:1::/64", "five", true},  {"2001:db8:1:2::/64", "six", true},
        {"2001:db8:1:3::/64", "seven", true}, {"2001:db8:1:4::/64", "eight", false},  // the /48's fourth
        {"198.51.100.1", "nine", true},       {"203.0.113.1", "ten", false},  // seven in all
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.address + " " + step.name);
        node.machine.address = step.address;
        node.login({step.name + "\r", "secret1\r", "secret1\r", "4"});
        EXPECT_EQ(node.player(step.name).has_value(), step.registered);
        if (!step.registered) {
            EXPECT_EQ(node.machine.callerReceived(), kLoginStart + kNamePrompt + step.name +
                                                         "\r\n\r\nNew players cannot register just now.\r\n");
        }
    }
}

// The minute runs on the steady clock: a wall clock stepped back, or a
// daylight-saving fall-back, neither ends it early nor holds it longer.
TEST(LoginLimits, TheMinuteHoldsAcrossStepsOfTheWallClock) {
    const std::int64_t steps[] = {-10'000, -3'600'000, 3'600'000};
    for (const std::int64_t step : steps) {
        SCOPED_TRACE(step);
        LoginNode node;
        node.machine.wallClockStepAt(5'000, step);
        node.machine.callerBytesAt(20'000, "ada");
        node.login({});
        EXPECT_EQ(node.machine.callerReceived(), kLoginStart + kNamePrompt + "ada\r\nTime is up. Goodbye.\r\n");
        EXPECT_GE(node.machine.elapsedMillis(), 59'900);
        EXPECT_LT(node.machine.elapsedMillis(), 61'000);
    }
}

TEST(LoginLimits, AnOlderUsersFileIsTakenInOnceAndLeftAlone) {
    LoginNode node;
    const std::string users = "Ada Lovelace\t" + hashPassword("secret1") + "\nTaken Name\xff\t$y$x\n";
    node.machine.files[kUsersFileName] = users;
    EXPECT_EQ(node.login({"ada lovelace\r", "secret1\r", "4"}), 0);
    EXPECT_EQ(node.machine.logLines.front().substr(20),
              "/node node 2: 1 players taken from DUCTW.USR into DUCTW.DB; DUCTW.USR is no longer read");
    EXPECT_EQ(node.machine.logLines[1].substr(20), "/node node 2 Ada Lovelace: logged in");
    EXPECT_EQ(node.machine.files.at(kUsersFileName), users);
    EXPECT_EQ(node.machine.writeCount(kUsersFileName), 0);
    // A line added later is not read again.
    node.machine.files[kUsersFileName] += "Bob\t" + hashPassword("secret2") + "\n";
    node.login({"bob\r", "secret2\r", "secret2\r", "4"});
    EXPECT_NE(node.machine.callerReceived().find("New player Bob."), std::string::npos);
}

// The log counts the players written: two lines whose names fold to one
// are one player, and a name registration refuses is none.
TEST(LoginLimits, TheImportCountsThePlayersItWrote) {
    LoginNode node;
    node.machine.files[kUsersFileName] = "Ada\t$y$one\nADA\t$y$two\nBob\t$y$three\n\x1b[2J\t$y$four\n";
    node.login({"bob\r"});
    EXPECT_EQ(node.machine.logLines.front().substr(20),
              "/node node 2: 2 players taken from DUCTW.USR into DUCTW.DB; DUCTW.USR is no longer read");
    EXPECT_EQ(node.player("ada")->hash, "$y$one");
    EXPECT_EQ(node.player("\x1b[2J"), std::nullopt);
}

TEST(LoginLimits, AnUnreadableUsersFileLetsNobodyIn) {
    LoginNode node;
    node.machine.files[kUsersFileName] = "Ada\t$y$one\n";
    node.machine.unreadable.insert(kUsersFileName);
    node.login({"eve\r"});
    EXPECT_EQ(node.machine.callerReceived(),
              kLoginStart + kNamePrompt + "eve\r\n\r\nThe player list cannot be read just now. Goodbye.\r\n");
    EXPECT_EQ(node.machine.logLines.back().substr(20), "/node node 2: login refused: DUCTW.USR cannot be read");
    EXPECT_EQ(node.player("eve"), std::nullopt);
}

}  // namespace
}  // namespace dw::test
