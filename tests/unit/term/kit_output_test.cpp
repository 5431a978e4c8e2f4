/*
 * Checks what the output calls send to a caller under ANSI, Avatar and plain ASCII, and what they
 * leave on the local screen. Colour changes are worked out against the local screen's current
 * attribute, so tests that depend on colour first force a known one. Expected output is compared
 * either send by send, where the split into pieces matters, or as one joined string. A recording
 * clock shows which calls run the clock check.
 */
#include <gtest/gtest.h>

#include <vector>

#include "support/kit_fixture.h"
#include "term/colour_code_printer.h"

namespace dw::test {
namespace {

using Sends = std::vector<std::string>;

// Puts the local screen (and so the kit's idea of the caller) into attribute
// fg/bg without recording what that sent.
void startFrom(KitFixture& kit, int attribute) {
    // Avatar's set-attribute command, which the local screen obeys whatever the caller's emulation
    // is. The explicit length is needed because the array has no terminator and the attribute may
    // itself be 0.
    const char bytes[3] = {22, 1, static_cast<char>(attribute)};
    kit.screen.show(std::string_view(bytes, 3));
    kit.machine.clearCallerReceived();
}

struct ColourCase {
    const char* name;
    Emulation emulation;
    // Background in the high four bits, foreground in the low four: 0x4C is foreground 12 on
    // background 4.
    int current;
    int foreground;
    int background;
    std::string expected;
};

class KitOutputColour : public ::testing::TestWithParam<ColourCase> {};

// ANSI can drop bright only by a full reset, which also loses the background. From 0x4C to 4 on 4,
// that means reset, foreground 31, then background 41 again although it did not change. ANSI
// backgrounds keep three bits, so 9 is sent as 1 ("44"); Avatar packs both into one byte, so 9 on
// 7 becomes 0x79.
TEST_P(KitOutputColour, ChangeTextComparesWithCurrentAttribute) {
    const ColourCase& c = GetParam();
    KitFixture kit(c.emulation);
    startFrom(kit, c.current);
    EXPECT_EQ(kit.out.colourChangeText(c.foreground, c.background), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, KitOutputColour,
    ::testing::Values(
        ColourCase{"AnsiBrightOn", Emulation::Ansi, 7, 15, 0, "\x1b[1m\x1b[37m"},
        ColourCase{"AnsiBrightOff", Emulation::Ansi, 15, 7, 0, "\x1b[0m\x1b[37m"},
        ColourCase{"AnsiSame", Emulation::Ansi, 7, 7, 0, ""},
        ColourCase{"AnsiResetResendsBackground", Emulation::Ansi, 0x4C, 4, 4, "\x1b[0m\x1b[31m\x1b[41m"},
        ColourCase{"AnsiBackgroundOnly", Emulation::Ansi, 7, 7, 1, "\x1b[44m"},
        ColourCase{"AnsiYellow", Emulation::Ansi, 7, 14, 0, "\x1b[1m\x1b[33m"},
        ColourCase{"AnsiHighBackgroundLosesBit", Emulation::Ansi, 7, 7, 9, "\x1b[44m"},
        ColourCase{"AvatarLightGrey", Emulation::Avatar, 7, 9, 7, std::string("\x16\x01\x79", 3)},
        ColourCase{"AvatarBlinkBit", Emulation::Avatar, 7, 0, 8, std::string("\x16\x01\x80", 3)},
        ColourCase{"AvatarSame", Emulation::Avatar, 0x1E, 14, 1, ""},
        ColourCase{"AsciiNever", Emulation::Ascii, 7, 14, 1, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(KitOutput, AnsiPrintWithCodesSendsPositionColourAndTextApart) {
    KitFixture kit(Emulation::Ansi);
    startFrom(kit, 7);
    printWithCodes(kit.out, "@X0EHi", 3, 5);
    // The first digit of the code is the background and the second the foreground, so 0E is 14 on
    // black.
    EXPECT_EQ(kit.machine.callerSends(), (Sends{"\x1b[3;5H", "\x1b[1m\x1b[33m", "Hi"}));
    EXPECT_EQ(kit.video.at(3, 5).character, 'H');
    EXPECT_EQ(kit.video.at(3, 5).attribute, 14);
    EXPECT_EQ(kit.video.at(3, 6).attribute, 14);
}

TEST(KitOutput, ColourCodeForms) {
    // Codes are read from left to right, and "@@" is used up as a pair. In "a@@b@@X0E@@@X0Ec" the
    // second pair leaves "X0E" as plain text, the third pair gives "@", and only the "@" after it
    // opens a code. A single "@" that opens nothing is dropped and splits the text into two sends.
    struct Case {
        const char* text;
        Sends sends;
    } cases[] = {
        {"@XOEab", {"\x1b[1;1H", "\x1b[1m\x1b[33m", "ab"}},    // letter O reads as 0
        {"plain text", {"\x1b[1;1H", "plain text"}},           // one piece
        {"", {"\x1b[1;1H"}},                                   // still moves
        {"a@x0Eb", {"\x1b[1;1H", "a", "x0Eb"}},                // only capital X opens a code
        {"a@@b@@X0E@@@X0Ec", {"\x1b[1;1H", "a@b@X0E@", "\x1b[1m\x1b[33m", "c"}},  // "@@" is one "@", in the run
        {"a@X0", {"\x1b[1;1H", "a"}},                          // cut-off code dropped
        {"@X0gz", {"\x1b[1;1H", "z"}},                         // no such colour: ignored
        {"@X0E@X0Ex", {"\x1b[1;1H", "\x1b[1m\x1b[33m", "x"}},  // repeat sends nothing
    };
    for (const Case& c : cases) {
        // A new kit for each case, because cursor and colour would otherwise carry over and change
        // what the next one sends.
        KitFixture kit(Emulation::Ansi);
        startFrom(kit, 7);
        printWithCodes(kit.out, c.text, 1, 1);
        // An empty colour change is still a (empty) print; the link skips it.
        EXPECT_EQ(kit.machine.callerSends(), c.sends) << c.text;
    }
}

TEST(KitOutput, AsciiColourCodesVanishAndLocateMovesDownAndRight) {
    KitFixture kit(Emulation::Ascii);
    kit.screen.show("\x1b[3;5H");
    kit.machine.clearCallerReceived();
    printWithCodes(kit.out, "@X0Eword", 5, 10);
    // ASCII has no cursor positioning. From row 3, column 5, two line ends reach row 5 at column
    // 1, and nine blanks reach column 10.
    EXPECT_EQ(kit.machine.callerReceived(), "\r\n\r\n         word");
    EXPECT_EQ(kit.screen.cursorRow(), 5);
    EXPECT_EQ(kit.screen.cursorColumn(), 14);
    kit.machine.clearCallerReceived();
    kit.out.kitLocate(2, 1);  // up and left cannot be done
    // Nothing at all is sent, not even a partial move.
    EXPECT_EQ(kit.machine.callerReceived(), "");
}

TEST(KitOutput, AvatarLocate) {
    KitFixture kit(Emulation::Avatar);
    kit.out.kitLocate(12, 40);
    // Avatar takes row and column as raw bytes, not digits: 12 is 0x0c and 40 is 0x28.
    EXPECT_EQ(kit.machine.callerReceived(), std::string("\x16\x08\x0c\x28", 4));
    EXPECT_EQ(kit.screen.cursorRow(), 12);
    EXPECT_EQ(kit.screen.cursorColumn(), 40);
}

TEST(KitOutput, RainbowCyclesBrightColours) {
    KitFixture kit(Emulation::Avatar);
    startFrom(kit, 7);
    printRainbow(kit.out, "ABCDEFGH");
    // Six colours for eight letters, so "G" starts again at 10. Each letter differs in colour from
    // the one before and so gets its own three-byte command.
    const int colours[] = {10, 11, 12, 13, 14, 15, 10, 11};
    std::string expected;
    for (int i = 0; i < 8; ++i) {
        expected += std::string("\x16\x01", 2) + static_cast<char>(colours[i]) + static_cast<char>('A' + i);
        EXPECT_EQ(kit.video.at(1, 1 + i).attribute, colours[i]);
    }
    EXPECT_EQ(kit.machine.callerReceived(), expected);
}

struct CountingClock : ClockCheck {
    // One list for both calls, 0 for a check and 1 for a repaint, so that their order can be
    // tested as well as their number.
    std::vector<int> modes;
    void clockCheck() override { modes.push_back(0); }
    void repaintStatus() override { modes.push_back(1); }
};

TEST(KitOutput, ClearScreenPerEmulation) {
    struct Case {
        Emulation emulation;
        std::string sent;
        // The ANSI clear resets to light grey, while the form feed leaves cyan (3) on the local
        // screen.
        int attributeAfter;
    } cases[] = {
        {Emulation::Ansi, "\x1b[0m\x1b[2J", 7},
        {Emulation::Avatar, "\x0c", 3},
        {Emulation::Ascii, "\x0c", 3},
    };
    for (const Case& c : cases) {
        KitFixture kit(c.emulation);
        CountingClock clock;
        kit.out.setClockCheck(&clock);
        // Puts text on the row first, so that finding it blank afterwards proves something.
        kit.screen.show("xyz");
        kit.machine.clearCallerReceived();
        kit.out.kitClearScreen();
        EXPECT_EQ(kit.machine.callerReceived(), c.sent);
        EXPECT_EQ(kit.screen.currentAttribute(), c.attributeAfter);
        EXPECT_EQ(kit.row(1), std::string(80, ' '));
        EXPECT_EQ(clock.modes, (std::vector<int>{0, 1}));
    }
}

TEST(KitOutput, AsciiTextAfterClearShowsCyanLocally) {
    KitFixture kit(Emulation::Ascii);
    kit.out.kitClearScreen();
    printWithCodes(kit.out, "@X0Ehi", 1, 1);
    // ASCII ignores the colour code, so the text keeps the cyan that the clear left behind.
    EXPECT_EQ(kit.video.at(1, 1).attribute, 3);
}

TEST(KitOutput, PrintersAndTheirBytes) {
    KitFixture kit(Emulation::Ansi);
    CountingClock clock;
    kit.out.setClockCheck(&clock);
    kit.out.kitPrintLine("ab");
    kit.out.kitNewLines(2);
    kit.out.kitNewLines(0);
    kit.out.kitBackspaces(1);
    kit.out.kitBeep();
    kit.out.kitPrintUnclocked("u");
    // Two new lines go out as two sends and zero new lines as none. A backspace steps back, blanks
    // the character and steps back again.
    EXPECT_EQ(kit.machine.callerSends(), (Sends{"ab\r\n", "\r\n", "\r\n", "\b \b", "\a", "u"}));
    EXPECT_EQ(clock.modes.size(), 4u);  // beep and unclocked print run no check
    EXPECT_EQ(numberText(-5), "-5");
    EXPECT_EQ(numberText(12), "12");
}

TEST(KitOutput, LocalModeShowsOnlyLocally) {
    // With 0 as the second argument nothing goes to the caller, even under ANSI, while the local
    // screen is still drawn.
    KitFixture kit(Emulation::Ansi, 0);
    kit.out.kitPrint("local");
    EXPECT_EQ(kit.machine.callerReceived(), "");
    EXPECT_EQ(kit.row(1).substr(0, 5), "local");
}

}  // namespace
}  // namespace dw::test
