#include <gtest/gtest.h>

#include <string>

#include "door/proper_case.h"

namespace dw {
namespace {

struct NameCase {
    std::string given;
    std::string expected;
};

TEST(ProperCase, CapitalisesEachWordStartAndLowersTheRest) {
    const NameCase cases[] = {
        {"JOHN O'BRIEN", "John O'Brien"},
        {"mary-ann smith", "Mary-Ann Smith"},
        {"j.r.r. tolkien", "J.R.R. Tolkien"},
        {"MCDONALD", "Mcdonald"},
        {"x", "X"},
        {"", ""},
        {"  bob  ", "  Bob  "},
        {"o'", "O'"},
        {"anne_marie", "Anne_marie"},
        {"r2d2 unit", "R2d2 Unit"},
        // Code-page-437 letters stay as they are, and do not start a word.
        {"J\x94RG M\x9aLLER", "J\x94rg M\x9aller"},
        {"\x84SA", "\x84sa"},
        // The neighbours of A to Z and a to z are not letters.
        {"@[`{ @[`{", "@[`{ @[`{"},
    };
    for (const NameCase& c : cases) {
        SCOPED_TRACE("name \"" + c.given + "\"");
        EXPECT_EQ(properCaseName(c.given), c.expected);
    }
}

}  // namespace
}  // namespace dw
