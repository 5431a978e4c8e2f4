// The names the league's files travel under: each save's own, binkd's
// renames of them, and which earlier files a new one replaces in a box.
#include <gtest/gtest.h>

#include "league/league_file_names.h"

namespace dw {
namespace {

// The address has its punctuation turned into dashes, so a point such as ".2" becomes one more
// number in the name. 4009123456 does not fit a signed 32-bit integer, which shows that sequences
// must be kept wider than that.
TEST(LeagueFileNames, EachFileHasANameOfItsOwn) {
    EXPECT_EQ(standingFileName("21:1/101", 46376, 4009123456), "21-1-101-46376-4009123456.dwl");
    EXPECT_EQ(standingFileName("21:1/101.2", 46376, 7), "21-1-101-2-46376-7.dwl");
    EXPECT_EQ(membersFileName("21:1/100", 4009123456), "members-21-1-100-4009123456.dwl");
}

// The ending counts in any letter case and needs something before it. A rename is that ending plus
// a dot and digits alone: "x.dwl.23" is one, "x.dwl.1a" is not, and "x.dwl.1.dwl" is an ordinary
// name because it ends in ".dwl" again.
TEST(LeagueFileNames, LeagueFilesAndBinkdsRenames) {
    const struct {
        const char* name;
        bool league, renamed;
    } cases[] = {
        {"21-1-101-46376-9.dwl", true, false}, {"X.DWL", true, false},        {"x.Dwl", true, false},
        {"x.dwl.1", true, true},               {"x.dwl.23", true, true},      {"X.DWL.4", true, true},
        {".dwl", false, false},                {"x.dwl.", false, false},      {"x.dwl.1a", false, false},
        {"x.dwlx", false, false},              {"x.pkt.1", false, false},     {"dwl", false, false},
        {"x.dwl.1.dwl", true, false},          {"x.txt", false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(isLeagueFileName(c.name), c.league) << c.name;
        EXPECT_EQ(isRenamedLeagueFileName(c.name), c.renamed) << c.name;
    }
}

TEST(LeagueFileNames, ANewFileReplacesTheEarlierOnesOfItsKindOnly) {
    // Sequence 500 is compared as a number: 7 is older, though as text "7" sorts after "500". The
    // same address, the same week and a lower sequence are all needed. An equal sequence is the
    // new file itself and has to stay.
    const std::string fresh = standingFileName("21:1/101", 46376, 500);
    const struct {
        std::string name;
        bool superseded;
    } cases[] = {
        {standingFileName("21:1/101", 46376, 499), true},
        {standingFileName("21:1/101", 46376, 7), true},
        {"21-1-101-46376.dwl", true},  // the name of one version back, without a sequence
        {standingFileName("21:1/101", 46376, 500), false},
        {standingFileName("21:1/101", 46376, 501), false},
        {standingFileName("21:1/101", 46369, 400), false},  // last week's still counts
        {standingFileName("21:1/10", 46376, 400), false},
        {standingFileName("21:1/101.2", 46376, 400), false},
        {membersFileName("21:1/101", 400), false},
        {"21-1-101-46376-499.dwl.1", false},  // a received copy, not ours to remove
        {"21-1-101-46376-x.dwl", false},
        {"21-1-101-46376-99999999999999999999999.dwl", false},
    };
    // Among the cases, 21:1/10 guards against matching by prefix, and the 23-digit sequence, too
    // big for 64 bits, makes the name no match instead of wrapping round to a small number.
    for (const auto& c : cases) EXPECT_EQ(supersededBy(c.name, fresh), c.superseded) << c.name;
    EXPECT_TRUE(supersededBy(membersFileName("21:1/100", 3), membersFileName("21:1/100", 4)));
    EXPECT_TRUE(supersededBy("members-21-1-100.dwl", membersFileName("21:1/100", 4)));
    EXPECT_FALSE(supersededBy(membersFileName("21:1/100", 3), standingFileName("21:1/100", 46376, 4)));
    // A new name that is not of the league's pattern replaces nothing.
    EXPECT_FALSE(supersededBy(standingFileName("21:1/101", 46376, 1), "odd.dwl"));
}

// After the address there must be exactly a week and a sequence. For 21:1/101 the rest of
// "21-1-101-2-46376-9.dwl" is three numbers, so it belongs to the point 21:1/101.2. Unlike
// supersededBy, this check does not accept the name without a sequence.
TEST(LeagueFileNames, AStandingsSender) {
    const struct {
        const char* name;
        bool of101;
    } cases[] = {
        {"21-1-101-46376-9.dwl", true},   {"21-1-101-2-46376-9.dwl", false}, {"21-1-1011-46376-9.dwl", false},
        {"21-1-101-46376.dwl", false},    {"members-21-1-101-9.dwl", false}, {"21-1-101-x-9.dwl", false},
        {"21-1-101-46376-9.dwl.1", false},
    };
    for (const auto& c : cases) EXPECT_EQ(isStandingFileOf(c.name, "21:1/101"), c.of101) << c.name;
    EXPECT_TRUE(isStandingFileOf("21-1-101-2-46376-9.dwl", "21:1/101.2"));
}

}  // namespace
}  // namespace dw
