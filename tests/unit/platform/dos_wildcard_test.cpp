/*
 * Checks DOS-style wildcard matching, first on single names and then by counting the simulated
 * platform's files. Case matters, a star does not take a leading dot, and brackets and backslashes
 * are ordinary characters.
 */
#include <gtest/gtest.h>

#include "platform/dos_wildcard.h"
#include "support/simulated_platform.h"

namespace dw {
namespace {

struct MatchCase {
    const char* dosName;
    const char* fileName;
    bool matches;
};

TEST(DosWildcard, OnlyStarAndQuestionMarkAreWild) {
    for (const MatchCase& c : {MatchCase{"DOOR.SYS", "DOOR.SYS", true}, MatchCase{"door.sys", "DOOR.SYS", false},
                               MatchCase{"DORINFO?.DEF", "DORINFO1.DEF", true},
                               MatchCase{"DORINFO?.DEF", "DORINFO10.DEF", false}, MatchCase{"*.DEF", "X.DEF", true},
                               MatchCase{"*", ".x.DEF", false}, MatchCase{".*.DEF", ".x.DEF", true},
                               MatchCase{"a[1].*", "a[1].txt", true}, MatchCase{"a[1].*", "a1.txt", false},
                               MatchCase{"a\\b", "a\\b", true}, MatchCase{"", "", true}}) {
        EXPECT_EQ(dosNameMatches(c.dosName, c.fileName), c.matches) << c.dosName << " " << c.fileName;
    }
    // Brackets and the backslash each get a backslash in front while * and ? pass through. Without
    // that, the backslash in the input would turn the star after it into a literal one.
    EXPECT_EQ(dosWildcardPattern("a[1]\\*?"), "a\\[1\\]\\\\*?");
}

// The simulated machine counts as a folder listing does.
TEST(DosWildcard, SimulatedMachineCountsLikeTheFolder) {
    test::SimulatedPlatform machine;
    for (const char* name : {"DOOR.SYS", "DORINFO1.DEF", "DORINFO2.DEF", "a[1].txt", ".x.DEF", "node/DOOR.SYS"}) {
        machine.files[name] = "x";
    }
    struct Case {
        const char* pattern;
        int count;
    };
    for (const Case& c : {Case{"DOOR.SYS", 1}, Case{"door.sys", 0}, Case{"DORINFO?.DEF", 2}, Case{"*.DEF", 2},
                          Case{"*", 4}, Case{"a[1].*", 1}, Case{".*.DEF", 1}, Case{"node/*", 1},
                          Case{"*/DOOR.SYS", 0}, Case{"nowhere/*", 0}, Case{"", 0}}) {
        EXPECT_EQ(machine.countMatches(c.pattern), c.count) << c.pattern;
    }
}

}  // namespace
}  // namespace dw
