/*
 * Checks how bytes from a terminal become keys with PC character and scan codes. Bytes go in
 * through feed with their arrival time, and keys come out through take or peek, which are given a
 * time as well, because a lone ESC counts as a key only once 50 ms have passed. The tables run
 * each input through a fresh decoder and compare the whole list of keys; the tests at the end
 * cover splits, the deadline and reset. Times are plain numbers, so no test has to sleep.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/posix/key_decoder.h"

namespace dw {

// GoogleTest finds this through the argument's namespace, so it stands in dw and not in the
// unnamed namespace below. The int{} makes the codes print as numbers, where a one-byte value
// would print as a character.
void PrintTo(const LocalKey& key, std::ostream* os) {
    *os << "{char " << int{key.charCode} << ", scan " << int{key.scanCode} << (key.alt ? ", alt}" : "}");
}

namespace {

// One read from the terminal. The cases list their chunks in order of time.
struct Chunk {
    std::int64_t atMillis;
    std::string bytes;
};

struct DecodeCase {
    // Becomes part of the test's name, so it must be unique within its table and hold only letters
    // and digits.
    const char* name;
    std::vector<Chunk> input;
    // Kept apart from the chunk times so that a case can let the window run out: an ESC from 0
    // gives nothing at 49 and character 27 at 50.
    std::int64_t readAtMillis;  // when the keys are taken
    std::vector<LocalKey> keys;
};

// Without this, GoogleTest would show a failing case as the raw bytes of the struct.
void PrintTo(const DecodeCase& c, std::ostream* os) { *os << c.name; }

// A key has either a character or a scan code, with 0 in the other field: plain('a') is {97, 0}
// and scan(72) is {0, 72}.
LocalKey plain(std::uint8_t c) { return {c, 0, false}; }
LocalKey scan(std::uint8_t code) { return {0, code, false}; }
LocalKey alt(std::uint8_t code) { return {0, code, true}; }

// Stops at the first empty answer, so an ESC that is still waiting ends the list and stays in the
// decoder.
std::vector<LocalKey> takeAll(KeyDecoder& decoder, std::int64_t atMillis) {
    std::vector<LocalKey> keys;
    while (auto key = decoder.take(atMillis)) keys.push_back(*key);
    return keys;
}

// The fixture is empty; it ties the tables below to one test body, and the prefix given with each
// table keeps their names apart.
class KeyDecoderCases : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(KeyDecoderCases, Decodes) {
    const DecodeCase& c = GetParam();
    KeyDecoder decoder;
    // All chunks go in before a key is taken, so feed must itself settle an ESC whose window has
    // passed. With ESC at 0 and x at 50 the keys are 27 and x, not Alt+X.
    for (const Chunk& chunk : c.input) decoder.feed(chunk.bytes, chunk.atMillis);
    EXPECT_EQ(takeAll(decoder, c.readAtMillis), c.keys);
}

// The sysop's hot keys, typed as ESC + key by the terminal.
const DecodeCase kAltKeys[] = {
    {"AltR", {{0, "\x1br"}}, 0, {alt(19)}},
    {"AltShiftR", {{0, "\x1bR"}}, 0, {alt(19)}},
    {"AltX", {{0, "\x1bx"}}, 0, {alt(45)}},
    {"AltH", {{0, "\x1bh"}}, 0, {alt(35)}},
    {"AltJ", {{0, "\x1bj"}}, 0, {alt(36)}},
    {"AltC", {{0, "\x1b" "c"}}, 0, {alt(46)}},
    {"AltQ", {{0, "\x1bq"}}, 0, {alt(16)}},
    {"AltP", {{0, "\x1bp"}}, 0, {alt(25)}},
    {"AltA", {{0, "\x1b" "a"}}, 0, {alt(30)}},
    {"AltL", {{0, "\x1bl"}}, 0, {alt(38)}},
    {"AltZ", {{0, "\x1bz"}}, 0, {alt(44)}},
    {"AltM", {{0, "\x1bm"}}, 0, {alt(50)}},
    {"Alt1", {{0, "\x1b" "1"}}, 0, {alt(120)}},
    {"Alt9", {{0, "\x1b" "9"}}, 0, {alt(128)}},
    {"Alt0", {{0, "\x1b" "0"}}, 0, {alt(129)}},
    {"AltMinus", {{0, "\x1b-"}}, 0, {alt(130)}},
    {"AltEquals", {{0, "\x1b="}}, 0, {alt(131)}},
    {"AltWithoutScanKeepsCharacter", {{0, "\x1b!"}}, 0, {{'!', 0, true}}},
    {"AltSplitWithinWindow", {{0, "\x1b"}, {49, "x"}}, 49, {alt(45)}},
    {"AltUtf8", {{0, "\x1b\xC3\xA9"}}, 0, {{0x82, 0, true}}},
    {"AltLeftBracketAlone", {{0, "\x1b["}}, 50, {alt(26)}},
    {"AltOAlone", {{0, "\x1bO"}}, 50, {alt(24)}},
};
// A hex escape swallows every hex digit after it, which is why a, c and the digits stand in
// literals of their own above. ESC [ and ESC O also begin longer sequences, so they turn into Alt
// keys only when the window ends.
INSTANTIATE_TEST_SUITE_P(Alt, KeyDecoderCases, ::testing::ValuesIn(kAltKeys),
                         [](const auto& info) { return std::string(info.param.name); });

// The limit is exact: at 49 the ESC still waits, and a byte at 50 no longer joins it. Two ESCs
// make Alt+Esc, scan code 1, unless a sequence follows the second; then Alt goes to that key, here
// the arrow with 72.
const DecodeCase kEscapeKeys[] = {
    {"LoneEscapeWaits", {{0, "\x1b"}}, 49, {}},
    {"LoneEscapeAfterWindow", {{0, "\x1b"}}, 50, {plain(27)}},
    {"KeyAfterWindowIsItsOwn", {{0, "\x1b"}, {50, "x"}}, 50, {plain(27), plain('x')}},
    {"EscapeThenArrowAfterWindow", {{0, "\x1b"}, {80, "\x1b[A"}}, 80, {plain(27), scan(72)}},
    {"DoubleEscapeIsAltEscape", {{0, "\x1b\x1b"}}, 50, {alt(1)}},
    {"DoubleEscapeArrowIsAltArrow", {{0, "\x1b\x1b[A"}}, 0, {alt(72)}},
};
INSTANTIATE_TEST_SUITE_P(Escape, KeyDecoderCases, ::testing::ValuesIn(kEscapeKeys),
                         [](const auto& info) { return std::string(info.param.name); });

// Terminals spell the same key in several ways, so ESC [ A and ESC O A both give 72. The number
// after a semicolon is 1 plus Shift 1, Alt 2 and Ctrl 4. So 3 is Alt and 7 is Ctrl+Alt, and both
// set the flag; 2 and 5 contain no Alt and give the plain key.
const DecodeCase kSequences[] = {
    {"Up", {{0, "\x1b[A"}}, 0, {scan(72)}},
    {"Down", {{0, "\x1b[B"}}, 0, {scan(80)}},
    {"Right", {{0, "\x1b[C"}}, 0, {scan(77)}},
    {"Left", {{0, "\x1b[D"}}, 0, {scan(75)}},
    {"UpApplication", {{0, "\x1bOA"}}, 0, {scan(72)}},
    {"LeftApplication", {{0, "\x1bOD"}}, 0, {scan(75)}},
    {"Home", {{0, "\x1b[H"}}, 0, {scan(71)}},
    {"End", {{0, "\x1b[F"}}, 0, {scan(79)}},
    {"HomeApplication", {{0, "\x1bOH"}}, 0, {scan(71)}},
    {"HomeTilde", {{0, "\x1b[1~"}}, 0, {scan(71)}},
    {"HomeTildeRxvt", {{0, "\x1b[7~"}}, 0, {scan(71)}},
    {"Insert", {{0, "\x1b[2~"}}, 0, {scan(82)}},
    {"Delete", {{0, "\x1b[3~"}}, 0, {scan(83)}},
    {"EndTilde", {{0, "\x1b[4~"}}, 0, {scan(79)}},
    {"PageUp", {{0, "\x1b[5~"}}, 0, {scan(73)}},
    {"PageDown", {{0, "\x1b[6~"}}, 0, {scan(81)}},
    {"F1", {{0, "\x1bOP"}}, 0, {scan(59)}},
    {"F4", {{0, "\x1bOS"}}, 0, {scan(62)}},
    {"F1Tilde", {{0, "\x1b[11~"}}, 0, {scan(59)}},
    {"F5", {{0, "\x1b[15~"}}, 0, {scan(63)}},
    {"F6", {{0, "\x1b[17~"}}, 0, {scan(64)}},
    {"F10", {{0, "\x1b[21~"}}, 0, {scan(68)}},
    {"F11", {{0, "\x1b[23~"}}, 0, {scan(133)}},
    {"F12", {{0, "\x1b[24~"}}, 0, {scan(134)}},
    {"F1LinuxConsole", {{0, "\x1b[[A"}}, 0, {scan(59)}},
    {"F5LinuxConsole", {{0, "\x1b[[E"}}, 0, {scan(63)}},
    {"CtrlUp", {{0, "\x1b[1;5A"}}, 0, {scan(72)}},
    {"AltLeft", {{0, "\x1b[1;3D"}}, 0, {alt(75)}},
    {"ShiftF3", {{0, "\x1b[1;2R"}}, 0, {scan(61)}},
    {"AltDelete", {{0, "\x1b[3;3~"}}, 0, {alt(83)}},
    {"CtrlAltF12", {{0, "\x1b[24;7~"}}, 0, {alt(134)}},
    {"BackTab", {{0, "\x1b[Z"}}, 0, {scan(15)}},
    {"SplitAfterBracket", {{0, "\x1b["}, {10, "A"}}, 10, {scan(72)}},
    {"SplitInParameters", {{0, "\x1b[1"}, {40, "5"}, {80, "~"}}, 80, {scan(63)}},
    {"TwoInOneRead", {{0, "\x1b[A\x1b[B"}}, 0, {scan(72), scan(80)}},
};
// Each new byte starts the window again: in SplitInParameters the bytes come at 0, 40 and 80 and
// still make F5, though 80 ms pass in all.
INSTANTIATE_TEST_SUITE_P(Sequence, KeyDecoderCases, ::testing::ValuesIn(kSequences),
                         [](const auto& info) { return std::string(info.param.name); });

// Sequences that are no key vanish whole; the keys around them stay.
const DecodeCase kUnknown[] = {
    {"UnknownTilde", {{0, "a\x1b[99~b"}}, 0, {plain('a'), plain('b')}},
    {"PasteBrackets", {{0, "\x1b[200~hi\x1b[201~"}}, 0, {plain('h'), plain('i')}},
    {"PrivateParameters", {{0, "\x1b[?1;2c"}}, 0, {}},
    {"ThreeParameters", {{0, "\x1b[1;2;3A"}}, 0, {}},
    {"CursorMoveIsNoKey", {{0, "\x1b[2A"}}, 0, {}},
    {"IntermediateByte", {{0, "\x1b[1 q"}}, 0, {}},
    {"UnknownSs3", {{0, "\x1bOz"}}, 0, {}},
    {"UnknownLinuxConsole", {{0, "\x1b[[Z"}}, 0, {}},
    {"OverlongParameters", {{0, "\x1b[11111111111111111111~x"}}, 0, {plain('x')}},
    {"CutOffByTimeout", {{0, "\x1b[1;"}}, 50, {}},
    {"CutOffThenKey", {{0, "\x1b[1;"}, {60, "x"}}, 60, {plain('x')}},
    {"CutOffByControl", {{0, "\x1b[1\r"}}, 0, {plain(13)}},
    {"CutOffByEscape", {{0, "\x1b[1\x1b[B"}}, 0, {scan(80)}},
};
// A sequence that breaks off is dropped, but the byte that broke it keeps its meaning: ESC [ 1 CR
// gives Enter, and ESC [ 1 ESC [ B gives Down. Overlong digits are swallowed up to their final ~,
// so none of them shows up as typed text.
INSTANTIATE_TEST_SUITE_P(Unknown, KeyDecoderCases, ::testing::ValuesIn(kUnknown),
                         [](const auto& info) { return std::string(info.param.name); });

// UTF-8 input comes out as the CP437 byte, so C3 A9 gives 0x82. Characters the code page lacks and
// malformed bytes give no key. The ! behind them shows that decoding goes on at once, even when it
// cuts a character short.
const DecodeCase kCharacters[] = {
    {"Letters", {{0, "aZ5 "}}, 0, {plain('a'), plain('Z'), plain('5'), plain(' ')}},
    {"DeleteIsBackspace", {{0, "\x7f"}}, 0, {plain(8)}},
    {"BackspaceStays", {{0, "\x08"}}, 0, {plain(8)}},
    {"LineFeedIsEnter", {{0, "\n"}}, 0, {plain(13)}},
    {"Enter", {{0, "\r"}}, 0, {plain(13)}},
    {"ControlKeys", {{0, "\x03\t"}}, 0, {plain(3), plain(9)}},
    {"CtrlAtHasItsScanCode", {{0, std::string(1, '\0')}}, 0, {scan(3)}},
    {"Utf8TwoBytes", {{0, "\xC3\xA9"}}, 0, {plain(0x82)}},
    {"Utf8BoxDrawing", {{0, "\xE2\x94\x82"}}, 0, {plain(0xB3)}},
    {"Utf8Split", {{0, "\xE2\x94"}, {500, "\x82"}}, 500, {plain(0xB3)}},
    {"Utf8WithoutCp437Dropped", {{0, "\xE2\x82\xAC!"}}, 0, {plain('!')}},
    {"Utf8FourBytesDropped", {{0, "\xF0\x9F\x98\x80!"}}, 0, {plain('!')}},
    {"Utf8OverlongDropped", {{0, "\xC0\xAF\xE0\x80\xAF!"}}, 0, {plain('!')}},
    {"Utf8SurrogateDropped", {{0, "\xED\xA0\x80!"}}, 0, {plain('!')}},
    {"Utf8StrayContinuationDropped", {{0, "\x82!"}}, 0, {plain('!')}},
    {"Utf8CutShortDropped", {{0, "\xE2\x94!"}}, 0, {plain('!')}},
};
// The window does not apply to half a character: in Utf8Split the last byte comes 500 ms later and
// still completes 0xB3. Ctrl-@ needs its scan code 3, as character 0 stands for no character.
INSTANTIATE_TEST_SUITE_P(Character, KeyDecoderCases, ::testing::ValuesIn(kCharacters),
                         [](const auto& info) { return std::string(info.param.name); });

// The same bytes give the same keys however the reads cut them, as long
// as they come within the window.
TEST(KeyDecoder, SameKeysAtEverySplit) {
    const std::string input = "a\x1b[A\x1bx\xC3\xA9\x1b[15~\x7f\x1b[1;3C\x1bOPz";
    const std::vector<LocalKey> expected = {plain('a'), scan(72), alt(45), plain(0x82), scan(63),
                                            plain(8),   alt(77),  scan(59), plain('z')};
    // The cut runs up to and including the full length, so the first and last rounds feed an empty
    // chunk. The halves are 20 ms apart, inside the window.
    for (std::size_t cut = 0; cut <= input.size(); ++cut) {
        SCOPED_TRACE(cut);
        KeyDecoder decoder;
        decoder.feed(input.substr(0, cut), 100);
        decoder.feed(input.substr(cut), 120);
        EXPECT_EQ(takeAll(decoder, 120), expected);
    }
    KeyDecoder byteByByte;
    for (std::size_t i = 0; i < input.size(); ++i) {
        // One byte each millisecond keeps every gap far below the window.
        byteByByte.feed(input.substr(i, 1), 100 + static_cast<std::int64_t>(i));
    }
    EXPECT_EQ(takeAll(byteByByte, 100 + static_cast<std::int64_t>(input.size())), expected);
}

TEST(KeyDecoder, DeadlineFollowsThePendingEscape) {
    KeyDecoder decoder;
    EXPECT_EQ(decoder.deadline(), std::nullopt);
    decoder.feed("\x1b", 1000);
    // The latest byte's time plus 50: the moment when a waiting ESC is settled even if nothing
    // more arrives.
    EXPECT_EQ(decoder.deadline(), 1050);
    decoder.feed("", 1030);  // asking again does not extend it
    EXPECT_EQ(decoder.deadline(), 1050);
    decoder.feed("[1", 1030);  // a growing sequence does
    EXPECT_EQ(decoder.deadline(), 1080);
    // The ~ completes the Home sequence, so nothing is left to time out.
    decoder.feed("~", 1040);
    EXPECT_EQ(decoder.deadline(), std::nullopt);
    decoder.feed("\xE2", 1040);  // half a character waits for its bytes, not the clock
    EXPECT_EQ(decoder.deadline(), std::nullopt);
}

TEST(KeyDecoder, PeekLeavesTheKeyAndResetForgets) {
    KeyDecoder decoder;
    decoder.feed("ab\x1b", 0);
    EXPECT_EQ(decoder.peek(0), plain('a'));
    EXPECT_EQ(decoder.peek(0), plain('a'));
    EXPECT_EQ(decoder.take(0), plain('a'));
    // Both the queued b and the waiting ESC must go. The peek at 100 is past the window, so an ESC
    // that was kept would show up as a key.
    decoder.reset();
    EXPECT_EQ(decoder.peek(100), std::nullopt);
    EXPECT_EQ(decoder.deadline(), std::nullopt);
}

}  // namespace
}  // namespace dw
