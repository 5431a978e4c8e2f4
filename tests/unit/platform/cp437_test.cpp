/*
 * Checks the conversion between CP437 bytes, Unicode code points and UTF-8. The two directions are
 * not exact mirrors: 0x00 and 0x20 both become a space, and ASCII controls map back to their own
 * bytes although the table shows pictures there.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/cp437.h"

namespace dw {
namespace {

struct GlyphCase {
    std::uint8_t byte;
    char32_t codePoint;
    const char* utf8;
};

// A sample from every part of the table: the blank 0x00, the PC pictures
// of the controls, ASCII, the house at 0x7F and the upper half.
const GlyphCase kGlyphs[] = {
    {0x00, U' ', " "},
    {0x01, U'☺', "\xE2\x98\xBA"},
    {0x0F, U'☼', "\xE2\x98\xBC"},
    {0x10, U'►', "\xE2\x96\xBA"},
    {0x1B, U'←', "\xE2\x86\x90"},
    {0x1F, U'▼', "\xE2\x96\xBC"},
    {0x20, U' ', " "},
    {0x41, U'A', "A"},
    {0x7E, U'~', "~"},
    {0x7F, U'⌂', "\xE2\x8C\x82"},
    {0x80, U'Ç', "\xC3\x87"},
    {0x9E, U'₧', "\xE2\x82\xA7"},
    {0xB0, U'░', "\xE2\x96\x91"},
    {0xB3, U'│', "\xE2\x94\x82"},
    {0xC9, U'╔', "\xE2\x95\x94"},
    {0xDB, U'█', "\xE2\x96\x88"},
    {0xE1, U'ß', "\xC3\x9F"},
    {0xFE, U'■', "\xE2\x96\xA0"},
    {0xFF, U'\u00A0', "\xC2\xA0"},
};

TEST(Cp437, GlyphsAndTheirUtf8) {
    for (const GlyphCase& c : kGlyphs) {
        SCOPED_TRACE(static_cast<int>(c.byte));
        EXPECT_EQ(cp437ToUnicode(c.byte), c.codePoint);
        // The x already in the string shows that appendUtf8 adds to it instead of replacing it.
        std::string out = "x";
        appendUtf8(out, cp437ToUnicode(c.byte));
        EXPECT_EQ(out, std::string("x") + c.utf8);
    }
}

TEST(Cp437, EveryByteComesBackFromItsGlyph) {
    // Starts at 1 because 0x00 cannot come back from a space. The counter is an int, as a
    // std::uint8_t would wrap from 255 to 0 and never end the loop.
    for (int byte = 1; byte < 256; ++byte) {
        SCOPED_TRACE(byte);
        auto back = unicodeToCp437(cp437ToUnicode(static_cast<std::uint8_t>(byte)));
        // Ends the test here on failure, since the next line may not read an empty optional.
        ASSERT_TRUE(back.has_value());
        EXPECT_EQ(*back, byte);
    }
    EXPECT_EQ(unicodeToCp437(U' '), 0x20);  // the blank of 0x00 is an ordinary space
}

TEST(Cp437, ReverseLookupOfCharactersOutsideTheTable) {
    EXPECT_EQ(unicodeToCp437(U'\r'), 0x0D);  // ASCII controls stand for themselves
    EXPECT_EQ(unicodeToCp437(0x7F), 0x7F);
    EXPECT_EQ(unicodeToCp437(U'€'), std::nullopt);
    EXPECT_EQ(unicodeToCp437(0x80), std::nullopt);   // a C1 control
    EXPECT_EQ(unicodeToCp437(U'😀'), std::nullopt);
}

TEST(Cp437, Utf8OfEveryLengthAndOfNonCharacters) {
    struct Case {
        char32_t codePoint;
        const char* utf8;
    };
    // The values sit where the length changes, such as 0x7FF with two bytes and 0x800 with three.
    // A surrogate and a value past 0x10FFFF both become U+FFFD, EF BF BD.
    const Case cases[] = {
        {0x7F, "\x7F"},
        {0x80, "\xC2\x80"},
        {0x7FF, "\xDF\xBF"},
        {0x800, "\xE0\xA0\x80"},
        {0xFFFF, "\xEF\xBF\xBF"},
        {0x10000, "\xF0\x90\x80\x80"},
        {0x10FFFF, "\xF4\x8F\xBF\xBF"},
        {0xD800, "\xEF\xBF\xBD"},
        {0x110000, "\xEF\xBF\xBD"},
    };
    for (const Case& c : cases) {
        std::string out;
        appendUtf8(out, c.codePoint);
        EXPECT_EQ(out, c.utf8) << std::hex << static_cast<unsigned>(c.codePoint);
    }
}

TEST(Cp437, WholeTextToUtf8) {
    // The NUL is added with an explicit length, as a plain literal would end at it.
    EXPECT_EQ(cp437ToUtf8(std::string("\xC9\xCD\xBB", 3) + std::string(1, '\0') + "Hi"),
              "\xE2\x95\x94\xE2\x95\x90\xE2\x95\x97 Hi");
}

}  // namespace
}  // namespace dw
