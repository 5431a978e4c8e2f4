/*
 * Checks how typed names are judged and how the lines of a users file become stored players.
 * checkName gives a verdict and a tidied name, nameKey gives the form in which two spellings count
 * as one player, and usersFilePlayers turns a file's text into players that carry such a key. The
 * cases are mostly tables, so a new rule usually needs just a new row.
 */
#include "login/player_names.h"

#include <gtest/gtest.h>

#include "login/users_import.h"

namespace dw {
namespace {

using Verdict = CheckedName::Verdict;

TEST(PlayerNames, WhatATypedNameBecomes) {
    struct Case {
        std::string typed;
        Verdict verdict;
        std::string name;
    };
    // Byte 255 shows as a blank, so a name with it could look like another player's. The row with
    // a null states its length, 11, because a string made from the bare literal would end before
    // the null and test a different name.
    const Case cases[] = {
        {"ada lovelace", Verdict::Usable, "Ada Lovelace"},
        {"  ada    lovelace  ", Verdict::Usable, "Ada Lovelace"},
        {"Taken Name\xff", Verdict::Unusable, ""},
        {"\xff", Verdict::Unusable, ""},
        {"Taken\xffName", Verdict::Unusable, ""},
        {std::string("Taken Name\0", 11), Verdict::Unusable, ""},
        {"   ", Verdict::Unusable, ""},
        {"", Verdict::Unusable, ""},
        {"No One Yet", Verdict::Reserved, ""},
        {"no one yet", Verdict::Reserved, ""},
        {" NO  ONE   yEt ", Verdict::Reserved, ""},
        {"No One Yet2", Verdict::Usable, "No One Yet2"},
        {"J\x84rgen", Verdict::Usable, "J\x84rgen"},  // code page 437's letters are letters
        {"\xdb\xdb", Verdict::Usable, "\xdb\xdb"},    // a block shows, unlike 255
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.typed));
        const CheckedName checked = checkName(c.typed);
        EXPECT_EQ(checked.verdict, c.verdict);
        EXPECT_EQ(checked.name, c.name);
    }
}

// Names that differ only in case or blanks are one player.
TEST(PlayerNames, KeysMatchWhateverTheCaseAndBlanks) {
    struct Case {
        std::string one;
        std::string other;
        bool same;
    };
    const Case cases[] = {
        {"Ada Lovelace", "ADA LOVELACE", true},
        {"Ada Lovelace", "ada  lovelace", true},
        {"Ada Lovelace", " Ada Lovelace ", true},
        {"Ada Lovelace", "AdaLovelace", false},
        {"Ada Lovelace", "Ada Lovelace.", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.one + " / " + c.other);
        EXPECT_EQ(nameKey(c.one) == nameKey(c.other), c.same);
    }
    EXPECT_EQ(nameKey(" ada   lovelace "), "ADA LOVELACE");
}

TEST(PlayerNames, UsersFileLinesThatCouldPassForAnotherAreLeftOut) {
    // Three of the seven lines stay. The others have no tab, a byte 255, the reserved name or an
    // empty hash; the final line has no newline and still counts.
    const std::vector<StoredPlayer> players =
        usersFilePlayers("Ada Lovelace\t$y$one\nnot a line\nTaken Name\xff\t$y$two\nNo One Yet\t$y$three\n"
                         "Bob  Smith\t$y$four\nEmpty\t\nlast\t$y$five",
                         42);
    ASSERT_EQ(players.size(), 3u);
    EXPECT_EQ(players[0].key, "ADA LOVELACE");
    EXPECT_EQ(players[0].name, "Ada Lovelace");
    EXPECT_EQ(players[0].hash, "$y$one");
    EXPECT_EQ(players[0].registered, 42);
    EXPECT_EQ(players[1].key, "BOB SMITH");
    EXPECT_EQ(players[1].name, "Bob  Smith");  // as the score board has shown it
    EXPECT_EQ(players[2].key, "LAST");
    EXPECT_EQ(players[2].hash, "$y$five");
}

// The import takes only names registration would take as typed.
TEST(PlayerNames, UsersFileNamesFollowTheRulesOfRegistration) {
    struct Case {
        std::string line;
        bool taken;
    };
    // A name of 25 characters is taken and one of 26 is not. A control character spoils the line
    // in the name or in the hash, but a carriage return at the end does not.
    const Case cases[] = {
        {"Ada\t$y$one", true},
        {"\x1b\t$y$one", false},
        {"Eve\x1b[2J\t$y$one", false},
        {"Del\x7f\t$y$one", false},
        {"Bell\a\t$y$one", false},
        {std::string(25, 'a') + "\t$y$one", true},
        {std::string(26, 'a') + "\t$y$one", false},
        {"Hash\t$y$o\x1bne", false},
        {"Crlf\t$y$one\r", true},
        {"No One Yet\t$y$one", false},
        {"\xff\t$y$one", false},
        {"Caf\xe9\t$y$one", true},  // code page 437's letters are letters
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.line));
        // Each line is a whole file here, so a count of 1 or 0 tells whether it was taken.
        EXPECT_EQ(usersFilePlayers(c.line + "\n", 1).size(), c.taken ? 1u : 0u);
    }
}

}  // namespace
}  // namespace dw
