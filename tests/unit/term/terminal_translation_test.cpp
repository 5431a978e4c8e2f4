/*
 * Feeds kit output through TerminalTranslation under the Bbs, Vt and Utf8 profiles and compares
 * the caller's bytes exactly. The table-driven test sets the profile first, then makes two
 * translate calls on one object, because the position inside an escape sequence or music string
 * has to survive between calls. The plain tests cover the pass-through of a new object and check
 * the glyph mapping against cp437ToUnicode and appendUtf8.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/cp437.h"
#include "term/terminal_translation.h"

namespace dw {
namespace {

struct TranslationCase {
    const char* name;
    TerminalProfile profile;
    std::string sent;      // what the kit sends
    std::string received;  // what the caller gets
};

class TerminalTranslationTest : public ::testing::TestWithParam<TranslationCase> {};

// Whole, and split at every byte: sequences run on across sends.
TEST_P(TerminalTranslationTest, TranslatesWholeAndSplit) {
    const TranslationCase& c = GetParam();
    // Both ends count: split 0 and split size() put the whole text in one call and an empty view
    // in the other. VtHomesAfterClear sends 9 bytes, so it runs 10 rounds; at split 7 the J of the
    // clear arrives alone and must still bring the home after it.
    for (std::size_t split = 0; split <= c.sent.size(); ++split) {
        // A new object each round, so that no state from the previous split leaks in.
        TerminalTranslation translation;
        translation.setProfile(c.profile);
        const std::string_view sent(c.sent);
        std::string received = translation.translate(sent.substr(0, split));
        received += translation.translate(sent.substr(split));
        EXPECT_EQ(received, c.received) << "split at " << split;
    }
}

// The control case passes a length of 7 because a plain literal would end at its NUL. In the music
// cases the first 0x0E closes the string and goes out unchanged, while a second one is a glyph
// again; a 0xB0 inside the music does not close it.
INSTANTIATE_TEST_SUITE_P(
    , TerminalTranslationTest,
    ::testing::Values(
        TranslationCase{"VtHomesAfterClear", TerminalProfile::Vt, "\x1b[0m\x1b[2JA", "\x1b[0m\x1b[2J\x1b[HA"},
        TranslationCase{"VtKeepsCodePage437", TerminalProfile::Vt, "\xC9\xCD\xBB\x10", "\xC9\xCD\xBB\x10"},
        TranslationCase{"VtOtherClearsAsTheyAre", TerminalProfile::Vt, "\x1b[J\x1b[12J\x1b[0J\x1b[2K",
                        "\x1b[J\x1b[12J\x1b[0J\x1b[2K"},
        TranslationCase{"Utf8BoxShadeBlock", TerminalProfile::Utf8, "\xC9\xCD\xB1\xDB",
                        "\xE2\x95\x94\xE2\x95\x90\xE2\x96\x92\xE2\x96\x88"},
        TranslationCase{"Utf8LowPicturesAndHouse", TerminalProfile::Utf8, "\x01\x10\x1E\x7F",
                        "\xE2\x98\xBA\xE2\x96\xBA\xE2\x96\xB2\xE2\x8C\x82"},
        TranslationCase{"Utf8ControlsStayControls", TerminalProfile::Utf8, std::string("\a\b\t\r\n\f\0", 7),
                        std::string("\a\b\t\r\n\f\0", 7)},
        TranslationCase{"Utf8SequencesAsTheyAreAndClearHomes", TerminalProfile::Utf8,
                        "\x1b[1;33m\x1b[5;10H\xB2\x1b[2J", "\x1b[1;33m\x1b[5;10H\xE2\x96\x93\x1b[2J\x1b[H"},
        TranslationCase{"Utf8ByteEndingASequenceIsAGlyph", TerminalProfile::Utf8, "\x1b[\xB0", "\x1b[\xE2\x96\x91"},
        TranslationCase{"Utf8EscapeWithoutBracket", TerminalProfile::Utf8, "\x1b\xB0", "\x1b\xE2\x96\x91"},
        TranslationCase{"Utf8MusicIsAscii", TerminalProfile::Utf8, "\x1b[MFT120C\x0e\x0e",
                        "\x1b[MFT120C\x0e\xE2\x99\xAB"},
        TranslationCase{"Utf8HighByteInMusicIsAGlyph", TerminalProfile::Utf8, "\x1b[MFC\xB0\x0e",
                        "\x1b[MFC\xE2\x96\x91\x0e"},
        TranslationCase{"Utf8NoMusicWithoutF", TerminalProfile::Utf8, "\x1b[M\xB0", "\x1b[M\xE2\x96\x91"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TerminalTranslation, BbsIsInactiveAndByteExact) {
    TerminalTranslation translation;
    EXPECT_FALSE(translation.active());
    std::string every;
    for (int byte = 0; byte < 256; ++byte) every += static_cast<char>(byte);
    // The clear comes back without the home that Vt and Utf8 add.
    EXPECT_EQ(translation.translate(every + "\x1b[2J"), every + "\x1b[2J");
    translation.setProfile(TerminalProfile::Vt);
    EXPECT_TRUE(translation.active());
    translation.setProfile(TerminalProfile::Bbs);
    EXPECT_FALSE(translation.active());
}

// Every glyph byte becomes its own character, so a UTF-8 terminal shows
// what the sysop's screen shows.
TEST(TerminalTranslation, Utf8GivesEveryGlyphItsCharacter) {
    TerminalTranslation translation;
    translation.setProfile(TerminalProfile::Utf8);
    for (int byte = 1; byte < 256; ++byte) {
        // These controls and the escape go out unchanged, as does NUL, hence the start at 1. Byte
        // 11 is not skipped: it counts as a glyph.
        if (byte == 7 || byte == 8 || byte == 9 || byte == 10 || byte == 12 || byte == 13 || byte == 27) continue;
        std::string expected;
        appendUtf8(expected, cp437ToUnicode(static_cast<std::uint8_t>(byte)));
        EXPECT_EQ(translation.translate(std::string(1, static_cast<char>(byte))), expected) << "byte " << byte;
    }
}

}  // namespace
}  // namespace dw
