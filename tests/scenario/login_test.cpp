// A caller with no BBS: the login by name and password before the visit,
// on the raw connection a browser's bridge gives.
#include <gtest/gtest.h>

#include "app/door.h"
#include "login/player_names.h"
#include "login/users_import.h"
#include "login/password_hash.h"
#include "support/login_node.h"

namespace dw::test {
namespace {

// Plays whole calls against a fresh simulated node and compares what the caller saw, byte for
// byte, with a transcript built from these constants. A test registers players first if it needs
// them, then hands over the keys, each name or password ending in a carriage return. Calls that
// end within the login are checked on everything received; those that reach the menu are checked
// on the login's part alone. The log, the player store and the score table then show what the call
// left behind.
const std::string kStart = "\x1b[0m\x1b[2J\x1b[0m\x1b[2JWelcome to Ductwright.\r\n";
const std::string kNamePrompt = "\r\nYour name (1 to 25 characters): ";
const std::string kBadName = "A name has 1 to 25 letters, digits, blanks or punctuation marks.\r\n";
// The date, time and blank take 20 characters, so substr(20) of a log line starts at /node and
// drops the clock, while substr(0, 11) keeps the date and its blank.
const std::string kLogPrefix = "2026-12-17 10:00:00 /node node 2";

TEST(Login, NewPlayerRegistersPlaysAndIsSaved) {
    LoginNode node;
    EXPECT_EQ(node.login(join({{"ada lovelace\r", "secret1\r", "secret1\r", "3"}, loadKeys({"B0"}), {"n", "n"}})), 0);
    EXPECT_EQ(node.loginBytes(), kStart + kNamePrompt +
                                     "ada lovelace\r\nNew player Ada Lovelace.\r\n"
                                     "Choose a password (4 or more characters): *******\r\n"
                                     "The same once more: *******\r\n");
    // Looked up with two blanks and other capitals than were typed: both spellings must fold to
    // the one key, ADA LOVELACE.
    const std::optional<StoredPlayer> ada = node.player("ada  LOVELACE");
    ASSERT_TRUE(ada.has_value());
    EXPECT_EQ(ada->name, "Ada Lovelace");
    EXPECT_EQ(ada->key, "ADA LOVELACE");
    EXPECT_EQ(ada->hash.substr(0, 3), "$y$");
    // The hash is tested by matching the password against it, not by comparing it with a fixed
    // text.
    EXPECT_TRUE(passwordMatches("secret1", ada->hash));
    // The clock now less the seconds elapsed is the time the call began, so the new player must
    // carry the time of the login, not that of the end of the visit.
    EXPECT_EQ(ada->registered, node.machine.wallSeconds() - node.machine.elapsedMillis() / 1000);
    EXPECT_EQ(node.machine.files.count(kUsersFileName), 0u);
    // The score table pads a name with blanks to 25 characters, the most a name may have: 12
    // letters and blanks here, then 13 more.
    EXPECT_EQ(node.table().row(3).name, "Ada Lovelace             ");
    EXPECT_EQ(node.machine.logLines.front(), kLogPrefix + " Ada Lovelace: registered a new player");
    EXPECT_NE(node.count("Ned Vantrel thanks you for playing Ductwright."), 0u);
}

// Another spelling of a known name is that player: the password is asked,
// and the score row stays one.
TEST(Login, KnownPlayerInAnyCaseGivesThePassword) {
    LoginNode node;
    node.addPlayer("Ada Lovelace", "secret1");
    // The extra blanks are echoed as typed, but the score row and the log take the stored
    // spelling.
    EXPECT_EQ(node.login(join({{" ADA   LOVELACE \r", "secret1\r", "3"}, loadKeys({"B0"}), {"n", "n"}})), 0);
    EXPECT_EQ(node.loginBytes(), kStart + kNamePrompt + " ADA   LOVELACE \r\nPassword: *******\r\n");
    EXPECT_EQ(node.table().row(3).name, "Ada Lovelace             ");
    EXPECT_EQ(node.machine.logLines.front(), kLogPrefix + " Ada Lovelace: logged in");
}

TEST(Login, ThreeWrongPasswordsEndTheCall) {
    LoginNode node;
    node.addPlayer("Ada Lovelace", "secret1");
    // The three wrong ones differ from secret1 in length or in one capital, and the stars echoed
    // show each length: 6, 7 and 8. The right password comes fourth and must never be asked for.
    EXPECT_EQ(node.login({"ada lovelace\r", "secret\r", "Secret1\r", "secret12\r", "secret1\r"}), 0);
    EXPECT_EQ(node.machine.callerReceived(),
              kStart + kNamePrompt +
                  "ada lovelace\r\nPassword: ******\r\nWrong password.\r\n"
                  "Password: *******\r\nToo many wrong passwords lately: yours is checked in 1 second.\r\n"
                  "Wrong password.\r\n"
                  "Password: ********\r\nToo many wrong passwords lately: yours is checked in 2 seconds.\r\n"
                  "Wrong password.\r\n"
                  "\r\nThree wrong passwords. Goodbye.\r\n");
    EXPECT_EQ(node.machine.files.count(kDataFileName), 0u);
    // The first wrong password is answered at once, the second after 1 second and the third after
    // 2, so the refusal is stamped 10:00:03. Only the first starts a log line of its own; the
    // later two are covered by its "doubling up".
    EXPECT_EQ(node.machine.logLines,
              (std::vector<std::string>{
                  kLogPrefix + ": wrong password for Ada Lovelace: further guesses at this name wait 1 s, doubling up "
                               "to 256 s",
                  kLogPrefix.substr(0, 11) + "10:00:03 /node node 2: login refused: three wrong passwords for Ada Lovelace"}));
    EXPECT_FALSE(node.machine.linkOpen());
}

// A guesser who hangs up after a wrong password is still in the log, in
// the order things happened.
TEST(Login, AWrongPasswordIsLoggedThoughTheCallerHangsUp) {
    LoginNode node;
    node.addPlayer("Ada Lovelace", "secret1");
    node.machine.callerWhenIdle("ada lovelace\r");
    node.machine.callerWhenIdle("secret\r");
    // Queued last, so the line drops only after the wrong password has been taken. Comparing the
    // whole log then fixes the order of its two lines.
    node.machine.carrierDropWhenIdle();
    DoorOptions options;
    options.login = LoginMode::Raw;
    options.callerOnStandardIo = true;
    // This number appears as "node 2" in each expected log line.
    options.node = 2;
    EXPECT_EQ(Door(node.machine, "", options).run(), 0);
    EXPECT_EQ(node.machine.logLines,
              (std::vector<std::string>{
                  kLogPrefix + ": wrong password for Ada Lovelace: further guesses at this name wait 1 s, doubling up "
                               "to 256 s",
                  kLogPrefix + ": carrier lost: the caller hung up"}));
    EXPECT_FALSE(node.machine.linkOpen());
}

// Each refused name is asked again; the next good one is taken.
TEST(Login, HostileNamesAreAskedAgain) {
    struct Case {
        std::string typed;
        std::string echo;
    };
    // Of the 200 letters only 25 are echoed, yet the name is refused, not cut to fit. The literal
    // is split after \x01 because the d would otherwise be read as part of the hex escape, and the
    // name with a zero byte is given its length of 4 because a plain literal would end at that
    // byte. Bytes of \xff are echoed but still refused.
    const Case cases[] = {
        {"\r", "\r\n"},
        {"    \r", "    \r\n"},
        {std::string(200, 'w') + "\r", std::string(25, 'w') + "\r\n"},
        // The escape sequence is dropped whole; the control byte refuses.
        {"ab\x1b[2Jc\x01" "d\r", "abcd\r\n"},
        {std::string("a\0b\r", 4), "ab\r\n"},
        {"tab\there\r", "tabhere\r\n"},
        {"Bob\xff\r", "Bob\xff\r\n"},
        {"Bob\xff\xff\r", "Bob\xff\xff\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.typed));
        LoginNode node;
        // Bob is a known player, so a name that lost its \xff bytes on the way would be taken as
        // his and the refusal would not appear.
        node.addPlayer("Bob", "secret1");
        EXPECT_EQ(node.login({c.typed, "bob\r", "secret1\r", "4"}), 0);
        EXPECT_EQ(node.loginBytes(), kStart + kNamePrompt + c.echo + kBadName + kNamePrompt +
                                         "bob\r\nPassword: *******\r\n");
    }
}

// Backspace and Delete take back the last byte; of a name typed past the
// most, the bytes that were not shown go first.
TEST(Login, TypedBytesTakenBack) {
    struct Case {
        std::string typed;
        std::string echo;
    };
    std::string erased;
    // Each byte taken back is answered with a step back, a blank over the character and another
    // step back.
    for (int i = 0; i < 22; ++i) erased += "\b \b";
    // In the second case three backspaces leave "b", and "ob" completes the name again. In the
    // third, 3 + 23 bytes are one more than the 25 shown: the first of 23 backspaces takes the
    // unseen x and echoes nothing, and the other 22 each erase one on the screen, leaving "bob".
    const Case cases[] = {
        {"bobx\x7f\r", "bobx\b \b\r\n"},
        {"bobx\b\b\bob\r", "bobx\b \b\b \b\b \bob\r\n"},
        {"bob" + std::string(23, 'x') + std::string(23, '\b') + "\r", "bob" + std::string(22, 'x') + erased + "\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.typed));
        LoginNode node;
        node.addPlayer("Bob", "secret1");
        EXPECT_EQ(node.login({c.typed, "secret1\r", "4"}), 0);
        // Being asked for "Password: " at once, not told of a new player, shows that the corrected
        // name was read as Bob.
        EXPECT_EQ(node.loginBytes(), kStart + kNamePrompt + c.echo + "Password: *******\r\n");
    }
}

TEST(Login, FiveRefusedNamesEndTheCall) {
    LoginNode node;
    // The sixth name is a good one, but the call must end before reading it.
    EXPECT_EQ(node.login({"\r", "\r", "\r", "\r", "\r", "bob\r"}), 0);
    std::string expected = kStart;
    for (int i = 0; i < 5; ++i) expected += kNamePrompt + "\r\n" + kBadName;
    EXPECT_EQ(node.machine.callerReceived(), expected + "\r\nNo name was given. Goodbye.\r\n");
    EXPECT_EQ(node.machine.logLines, std::vector<std::string>{kLogPrefix + ": login refused: no usable name"});
}

// The two passwords must agree and have at least four characters; three
// misses end the call with nobody registered.
TEST(Login, NewPasswordsThatDoNotAgree) {
    LoginNode node;
    // The first miss, abc, is too short and is never asked for again; the other two are pairs that
    // differ. In the last pair the control byte echoes no star, so both lines show four, yet it
    // still makes the passwords differ. The literal is split to keep the c and d out of the hex
    // escape.
    EXPECT_EQ(node.login({"eve\r", "abc\r", "abcd\r", "abce\r", "abcd\r", "ab\x01" "cd\r"}), 0);
    EXPECT_EQ(node.machine.callerReceived(),
              kStart + kNamePrompt + "eve\r\nNew player Eve.\r\n" +
                  "Choose a password (4 or more characters): ***\r\n"
                  "A password has 4 to 128 characters, none of them control keys.\r\n"
                  "Choose a password (4 or more characters): ****\r\nThe same once more: ****\r\n"
                  "The two passwords differ.\r\n"
                  "Choose a password (4 or more characters): ****\r\nThe same once more: ****\r\n"
                  "The two passwords differ.\r\n"
                  "\r\nNo password was chosen. Goodbye.\r\n");
    EXPECT_EQ(node.player("Eve"), std::nullopt);
}

TEST(Login, SilentCallerIsSentAwayAfterAMinute) {
    LoginNode node;
    EXPECT_EQ(node.login({}), 0);
    EXPECT_EQ(node.machine.callerReceived(), kStart + kNamePrompt + "\r\nTime is up. Goodbye.\r\n");
    ASSERT_EQ(node.machine.logLines.size(), 1u);
    // The stamp of 59 seconds and the lower bound of 59,900 ms fit together: the login stops just
    // short of the full minute.
    EXPECT_EQ(node.machine.logLines[0], "2026-12-17 10:00:59 /node node 2: login timed out");
    EXPECT_GE(node.machine.elapsedMillis(), 59'900);
    EXPECT_LT(node.machine.elapsedMillis(), 61'000);
    // It slept until the minute was over: no spinning, no tick by tick.
    EXPECT_LE(node.machine.waitCount(), 5);
}

TEST(Login, TimeRunsOutBetweenPasswords) {
    LoginNode node;
    node.addPlayer("Bob", "secret1");
    // The name comes after one second and nothing follows, so time runs out with the password
    // prompt open. The goodbye therefore starts with a line break of its own.
    node.machine.callerBytesAt(1'000, "bob\r");
    EXPECT_EQ(node.login({}), 0);
    EXPECT_EQ(node.machine.callerReceived(),
              kStart + kNamePrompt + "bob\r\nPassword: \r\nTime is up. Goodbye.\r\n");
}

TEST(Login, HangUpDuringTheLoginSavesNothing) {
    LoginNode node;
    // No carriage return follows, so the name is never finished and Carol must not be registered.
    node.machine.callerWhenIdle("carol");
    node.machine.carrierDropWhenIdle();
    EXPECT_EQ(node.login({}), 0);
    EXPECT_EQ(node.player("Carol"), std::nullopt);
    EXPECT_EQ(node.machine.files.count(kDataFileName), 0u);
    EXPECT_EQ(node.machine.logLines.front(), kLogPrefix + ": carrier lost: the caller hung up");
}

// A store that cannot be written (a full disk, a read-only file or folder):
// players log in and play, wrong passwords are counted by the call itself,
// a new name hears that registration is closed, and the sysop reads one
// line each call.
TEST(Login, AStoreThatCannotBeWrittenLetsPlayersInAndClosesRegistration) {
    LoginNode node;
    node.addPlayer("Ada", "secret1");
    // Set only after Ada is added, since adding her writes to the store.
    node.machine.failWrites = true;
    const std::string warning =
        kLogPrefix + ": WARNING: DUCTW.DB cannot be written (opened to be read alone): players log in, new players "
                     "cannot register";
    // Eve is turned away right after her name; the two passwords queued behind it are never asked
    // for.
    EXPECT_EQ(node.login({"eve\r", "abcd\r", "abcd\r"}), 0);
    EXPECT_EQ(node.machine.callerReceived(),
              kStart + kNamePrompt + "eve\r\n\r\nNew players cannot register just now.\r\n");
    EXPECT_EQ(node.machine.logLines,
              (std::vector<std::string>{warning, kLogPrefix + ": login refused: DUCTW.DB cannot be written; Eve not "
                                                              "registered"}));
    // Emptied so that front() and the indexes below count from the second call's first line.
    node.machine.logLines.clear();
    // The right password has to sit out the 1 second wait that guess1 started before it is
    // checked, and then gets in.
    EXPECT_EQ(node.login({"ada\r", "guess1\r", "secret1\r", "4"}), 0);
    EXPECT_EQ(node.loginBytes(), kStart + kNamePrompt +
                                     "ada\r\nPassword: ******\r\nWrong password.\r\nPassword: *******\r\n"
                                     "Too many wrong passwords lately: yours is checked in 1 second.\r\n");
    EXPECT_NE(node.count("Your Choice"), 0u);
    // The simulated clock may have moved on since the first call, so the stamp is left out of the
    // comparison.
    EXPECT_EQ(node.machine.logLines.front().substr(20), warning.substr(20));
    EXPECT_EQ(node.machine.logLines[1].substr(20),
              "/node node 2: wrong password for Ada: further guesses at this name wait 1 s, doubling up to 256 s");
    EXPECT_EQ(node.machine.logLines[2].substr(20), "/node node 2 Ada: logged in");
    // The lookup uses the folded key, and the store shows no failure although the caller was made
    // to wait.
    EXPECT_EQ(node.store()->guesses(GuessSubject::Name, "ADA")->failures, 0);
}

}  // namespace
}  // namespace dw::test
