/*
 * Checks that window-size messages are taken out of the caller's bytes and their rows and columns
 * kept, while anything else passes unchanged.
 */
#include "platform/rlogin_link.h"

#include <gtest/gtest.h>

#include <string>

namespace dw {
namespace {

using namespace std::string_literals;

TEST(RloginWindowFilter, WindowMessagesLeaveTheKeyStream) {
    struct Case {
        std::string in;
        std::string out;
        int rows;
        int columns;
    };
    // A message is FF FF "ss" and four big-endian 16-bit numbers, 12 bytes in all. 00 19 00 50
    // gives 25 rows and 80 columns; the last four bytes do not affect the size, even when they are
    // all FF.
    const Case cases[] = {
        {"abc"s, "abc"s, 0, 0},
        {"a\xFF\xFFss\0\x19\0\x50\0\0\0\0b"s, "ab"s, 25, 80},
        {"\xFF\xFFss\x01\x02\x03\x04\xFF\xFF\xFF\xFF"s, ""s, 0x0102, 0x0304},
        // Not a window message: every byte is the caller's, a lone FF too.
        {"\xFFz"s, "\xFFz"s, 0, 0},
        {"\xFF\xFFsx"s, "\xFF\xFFsx"s, 0, 0},
        {"\xFF\xFF\xFFss\0\x18\0\x50\0\0\0\0q"s, "\xFFq"s, 24, 80},
        {"\xFF\xFFs\xFF\xFFss\0\x18\0\x50\0\0\0\0"s, "\xFF\xFFs"s, 24, 80},
        // A message cut short is held, not shown.
        {"x\xFF\xFFss\0\x19"s, "x"s, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in);
        // Cuts at 0 and at the full length leave one piece empty, which must change nothing.
        for (std::size_t split = 0; split <= c.in.size(); ++split) {
            RloginWindowFilter filter;
            std::string out;
            filter.filter(std::string_view(c.in).substr(0, split), out);
            filter.filter(std::string_view(c.in).substr(split), out);
            EXPECT_EQ(out, c.out);
            EXPECT_EQ(filter.windowSize().rows, c.rows);
            EXPECT_EQ(filter.windowSize().columns, c.columns);
        }
    }
}

}  // namespace
}  // namespace dw
