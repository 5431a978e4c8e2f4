#include <gtest/gtest.h>

#include <string>

#include "text/printable_name.h"
#include "text/proper_case.h"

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

TEST(PrintableName, ControlBytesBecomeBlanks) {
    const NameCase cases[] = {
        {"\x1b]0;Owned\x07", " ]0;Owned "},
        {"\x1b[2JBob", " [2JBob"},
        {std::string("A\0B", 3), "A B"},
        {"\x01\x1f\x20\x7e\x7f\x80\xff", "  \x20\x7e \x80\xff"},
        {"", ""},
    };
    for (const NameCase& c : cases) {
        SCOPED_TRACE("name \"" + c.given + "\"");
        EXPECT_EQ(printableName(c.given), c.expected);
    }
    // Cleaned before proper-casing: a word after a control byte starts anew.
    EXPECT_EQ(properCaseName(printableName("JOHN\x1bSMITH")), "John Smith");
}

}  // namespace
}  // namespace dw
