/*
 * Checks the way from a command tail to a caller record: the tail is split, the kind is recognised
 * from the file name, and the file's lines or bytes give the fields or else one error line. Most
 * tests take a fixture that reads correctly, change one thing in it and compare the field that
 * follows. Fixtures come from disk, but the reader sees only what a test puts into the file map of
 * a SimulatedPlatform, under a path the test chooses.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <iterator>
#include <map>
#include <utility>
#include <string>
#include <vector>

#include "door/command_tail.h"
#include "door/drop_file_kind.h"
#include "door/drop_file_reader.h"
#include "support/simulated_platform.h"

namespace dw::test {
namespace {

using Fields = std::vector<std::string>;

// Binary mode keeps the line endings, the DOS end-of-file mark and the bytes of PCBOARD.SYS as
// they are. A missing fixture fails the test but still returns, with an empty string; ASSERT_TRUE
// cannot be used in a function that returns a value.
std::string fixture(const std::string& name) {
    std::ifstream in(std::string(DW_FIXTURE_DIR) + "/dropfiles/" + name, std::ios::binary);
    EXPECT_TRUE(in) << "missing fixture " << name;
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Every field of the record, so one comparison checks them all.
Fields fields(const CallerInfo& c) {
    // This order is the order of the expected Fields lists below. The kind is written as its
    // number, so DoorSys appears as "2".
    return {c.dropFilePath, std::to_string(static_cast<int>(c.dropFileKind)),
            c.userName,     c.location,
            c.baudText,     c.portText,
            c.graphicsFlag, c.minutesLeft};
}

// The map goes from path to contents. The tail is split as on a real start, so a path with a blank
// in it would be cut there.
DropFileResult readWith(const std::map<std::string, std::string>& files, const std::string& tail) {
    SimulatedPlatform machine;
    machine.files = files;
    return readCallerInfo(machine, splitCommandTail(tail));
}

// The caller read from a single drop file at path; empty fields when it failed.
CallerInfo callerFrom(const std::string& path, const std::string& bytes) {
    const DropFileResult result = readWith({{path, bytes}}, path);
    EXPECT_EQ(result.errorLine, "");
    // A failure was reported by the check above; an empty record lets the test go on without
    // dereferencing an empty optional.
    return result.caller.value_or(CallerInfo{});
}

std::string upperCased(std::string text) {
    // The cast to unsigned char is needed because toupper is undefined for negative values, which
    // a char above 127 can have.
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// Expects the drop file's path alone, without a config path, and already in upper case, which is
// how the reader reports it.
std::string errorLineFor(const std::string& upperPath) {
    return "ERROR: " + upperPath + " not found or BBS type not recognized.";
}

// Splits at CR LF only, so a lone CR or LF stays inside its line. A last line without an ending is
// kept, and an ending at the very end adds no empty line: "a\r\nb" and "a\r\nb\r\n" both give two
// lines.
std::vector<std::string> crlfLines(const std::string& text) {
    std::vector<std::string> lines;
    for (std::size_t start = 0; start < text.size();) {
        std::size_t end = text.find("\r\n", start);
        if (end == std::string::npos) end = text.size();
        lines.push_back(text.substr(start, end - start));
        start = end + 2;
    }
    return lines;
}

// The last line gets the ending too, so joining what crlfLines split can add one that the text did
// not have.
std::string joined(const std::vector<std::string>& lines, const std::string& ending) {
    std::string text;
    for (const std::string& line : lines) text += line + ending;
    return text;
}

// The fixture text with line n (from 1) replaced.
std::string withLine(const std::string& text, std::size_t n, const std::string& value) {
    std::vector<std::string> lines = crlfLines(text);
    // at throws when the text has fewer than n lines, where plain indexing would write out of
    // bounds.
    lines.at(n - 1) = value;
    return joined(lines, "\r\n");
}

std::string firstLines(const std::string& text, std::size_t count) {
    std::vector<std::string> lines = crlfLines(text);
    // resize can also lengthen: a text with fewer than count lines is filled up with empty lines
    // and does not fail here.
    lines.resize(count);
    return joined(lines, "\r\n");
}

// --- recognition -------------------------------------------------------------

struct KindCase {
    const char* path;
    DropFileKind expected;
};

TEST(DropFileRecognition, ByTheFileNameAlone) {
    // DORINFO needs at least one character before .DEF, so DORINFO10.DEF is recognised and
    // DORINFO.DEF is not. Both kinds of slash separate folders, and the whole last part of the
    // path must fit: EXITINFO.BBS and INFO.BBS.OLD are not INFO.BBS. The paths here are in upper
    // case; the fixture cases below bring lower-case ones through readCallerInfo.
    const KindCase cases[] = {
        {"", DropFileKind::Local},
        {"C:\\BBS\\DORINFO1.DEF", DropFileKind::Dorinfo},
        {"/BBS/DORINFO3.DEF", DropFileKind::Dorinfo},
        {"/BBS/DORINFOA.DEF", DropFileKind::Dorinfo},
        {"/BBS/DORINFO10.DEF", DropFileKind::Dorinfo},
        {"/BBS/DORINFO.DEF", DropFileKind::Unrecognised},
        {"/BBS/DORINFO1.DAT", DropFileKind::Unrecognised},
        {"/BBS/NODE2/DOOR.SYS", DropFileKind::DoorSys},
        {"DOOR.SYS", DropFileKind::DoorSys},
        {"C:\\BBS\\INFO.BBS", DropFileKind::InfoBbs},
        {"/BBS/EXITINFO.BBS", DropFileKind::Unrecognised},
        {"/BBS/INFO.BBS.OLD", DropFileKind::Unrecognised},
        {"/BBS/CALLINFO.BBS", DropFileKind::CallInfo},
        {"/DOORS/SFDOORS.DAT", DropFileKind::SfDoors},
        {"/SF/NODE1/DOORS.DAT", DropFileKind::Unrecognised},
        {"/WWIV/CHAIN.TXT", DropFileKind::ChainTxt},
        {"/PCB/PCBOARD.SYS", DropFileKind::PcBoard},
        {"/BBS/DOOR32.SYS", DropFileKind::Door32},
        {"/BBS/USER.TXT", DropFileKind::Unrecognised},
        // A folder named like a kind decides nothing.
        {"/SRV/PCBOARD/DOOR.SYS", DropFileKind::DoorSys},
        {"/SRV/DOOR.SYS/USER.TXT", DropFileKind::Unrecognised},
        {"/SRV/DOOR32.SYS/", DropFileKind::Unrecognised},
    };
    for (const KindCase& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(recogniseDropFile(c.path), c.expected);
    }
}

// --- the command tail --------------------------------------------------------

struct TailCase {
    const char* tail;
    const char* dropFilePath;
    const char* configPath;
};

TEST(DropFileTail, SplitsAtTheFirstBlank) {
    // Leading blanks are skipped, then exactly one blank separates the two parts. So "a  b" leaves
    // " b" as the config path, and "a b c" leaves "b c".
    const TailCase cases[] = {
        {"", "", ""},
        {"   ", "", ""},
        {"/bbs/node1/door.sys", "/bbs/node1/door.sys", ""},
        {"/bbs/DOOR.SYS ", "/bbs/DOOR.SYS", ""},
        {"/bbs/DOOR.SYS /doors/DUCTW.CFG", "/bbs/DOOR.SYS", "/doors/DUCTW.CFG"},
        {"a b c", "a", "b c"},
        {"a  b", "a", " b"},
        {"  a b", "a", "b"},
    };
    for (const TailCase& c : cases) {
        SCOPED_TRACE(std::string("tail \"") + c.tail + "\"");
        const CommandTail split = splitCommandTail(c.tail);
        EXPECT_EQ(split.dropFilePath, c.dropFilePath);
        EXPECT_EQ(split.configPath, c.configPath);
    }
}

// --- reading each kind -------------------------------------------------------

TEST(DropFileLocal, EmptyTailGivesTheLocalDefaults) {
    // A tail of blanks alone counts as empty. The machine holds no files, so the defaults cannot
    // have been read from one.
    for (const char* tail : {"", "  "}) {
        SCOPED_TRACE(std::string("tail \"") + tail + "\"");
        const DropFileResult result = readWith({}, tail);
        ASSERT_TRUE(result.caller.has_value());
        EXPECT_EQ(result.errorLine, "");
        EXPECT_EQ(fields(*result.caller),
                  (Fields{"No file Name", "0", "Unknown", "Nowhere", "0 BAUD,N,8,1", "0", "1", "20"}));
    }
}

// A fixture, the path it is stored under and the whole record it must give. The path need not
// repeat the fixture's name: DORINFO1.DEF is read as dorinfo3.def.
struct FixtureCase {
    const char* name;
    const char* fixture;
    const char* path;
    Fields expected;  // dropFilePath, kind, userName, location, baud, port, graphics, minutes
};

// The file is found under the path as written, while the record keeps that path in upper case. The
// location is empty for each of these kinds, and the form of the speed differs by kind: "19200
// BAUD,N,8,1", "14400 Baud" or a bare "9600".
const FixtureCase kFixtureCases[] = {
    {"Dorinfo", "DORINFO1.DEF", "/bbs/node1/dorinfo3.def",
     {"/BBS/NODE1/DORINFO3.DEF", "1", "JOHN O'BRIEN", "", "19200 BAUD,N,8,1", "2", "1", "57"}},
    {"DoorSys", "DOOR.SYS", "/bbs/node1/DOOR.SYS",
     {"/BBS/NODE1/DOOR.SYS", "2", "MARY-ANN SMITH", "", "14400 Baud", "1", "1", "45"}},
    {"InfoBbs", "INFO.BBS", "/bbs/node1/INFO.BBS",
     {"/BBS/NODE1/INFO.BBS", "3", "PETER VAN DYKE", "", "9600", "3", "1", "38"}},
    {"CallInfo", "CALLINFO.BBS", "/bbs/node1/callinfo.bbs",
     {"/BBS/NODE1/CALLINFO.BBS", "4", "ANNE-MARIE D'ARCY", "", "19200 Baud", "2", "1", "33"}},
    {"SfDoors", "SFDOORS.DAT", "/sf/node1/SFDOORS.DAT",
     {"/SF/NODE1/SFDOORS.DAT", "5", "LUCY VAN PELT", "", "2400 Baud", "1", "1", "29"}},
    {"ChainTxt", "CHAIN.TXT", "/wwiv/CHAIN.TXT",
     {"/WWIV/CHAIN.TXT", "6", "ROBERT TABLES", "", "2400", "2", "1", "46"}},
    {"PcBoard", "PCBOARD.SYS", "/pcb/PCBOARD.SYS",
     {"/PCB/PCBOARD.SYS", "7", "ELMER J. FUDD", "", "9600", "1", "1", "55"}},
};

// Takes its cases as parameters, so that a kind that fails is reported as a test of its own.
class DropFileKinds : public ::testing::TestWithParam<FixtureCase> {};

TEST_P(DropFileKinds, ReadsEveryFieldFromItsFixture) {
    const FixtureCase& c = GetParam();
    EXPECT_EQ(fields(callerFrom(c.path, fixture(c.fixture))), c.expected);
}

// The lambda names each test after its case. GoogleTest wants these names unique and without
// punctuation, so a file name with a dot would not do.
INSTANTIATE_TEST_SUITE_P(DropFile, DropFileKinds, ::testing::ValuesIn(kFixtureCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The fixtures' lines end with CR LF; the same lines with any other line
// ending, or without the last one, give the same caller.
TEST(DropFileLineEnds, EveryLineEndingGivesTheSameCaller) {
    for (const FixtureCase& c : kFixtureCases) {
        if (std::string(c.name) == "PcBoard") continue;  // binary: no lines
        const std::string original = fixture(c.fixture);
        // Leaves out the end-of-file mark and what follows it, since the last variant adds its
        // own; without a mark, find gives npos and the whole text stays.
        const std::string text = original.substr(0, original.find('\x1a'));
        const std::vector<std::string> lines = crlfLines(text);
        // The third variant loses only its final CR LF. The fourth has lines after the end-of-file
        // mark, which must not change any field.
        const std::string variants[] = {
            joined(lines, "\n"),
            joined(lines, "\r"),
            text.substr(0, text.size() - 2),
            text + "\x1a" + "GARBAGE\r\nMORE\r\n",
        };
        for (const std::string& variant : variants) {
            SCOPED_TRACE(std::string(c.fixture) + " as " + ::testing::PrintToString(variant));
            EXPECT_EQ(fields(callerFrom(c.path, variant)), c.expected);
        }
    }
}

TEST(DropFileTail, EndingWithABlankStillReadsTheDropFile) {
    // The split drops the closing blank, so the file is looked up as "/bbs/DOOR.SYS". With the
    // blank left on, the lookup would miss.
    const DropFileResult result = readWith({{"/bbs/DOOR.SYS", fixture("DOOR.SYS")}}, "/bbs/DOOR.SYS ");
    ASSERT_TRUE(result.caller.has_value());
    EXPECT_EQ(result.caller->dropFilePath, "/BBS/DOOR.SYS");
    EXPECT_EQ(result.caller->userName, "MARY-ANN SMITH");
}

// One line of a fixture changed, and the field that follows from it.
struct LineCase {
    const char* fixture;
    const char* path;
    std::size_t line;
    const char* value;
    // A pointer to member chooses the field to compare, so one table can serve them all.
    std::string CallerInfo::*field;
    const char* expected;
};

TEST(DropFileLines, EachLineRuleGivesItsField) {
    using C = CallerInfo;
    const LineCase cases[] = {
        {"DORINFO1.DEF", "/bbs/DORINFO1.DEF", 4, "COM", &C::portText, "M"},
        {"DORINFO1.DEF", "/bbs/DORINFO1.DEF", 4, "", &C::portText, ""},
        {"DORINFO1.DEF", "/bbs/DORINFO1.DEF", 10, "2", &C::graphicsFlag, "2"},
        {"DOOR.SYS", "/bbs/DOOR.SYS", 1, "COM0:", &C::portText, "0"},
        {"DOOR.SYS", "/bbs/DOOR.SYS", 1, "COM", &C::portText, ""},
        {"DOOR.SYS", "/bbs/DOOR.SYS", 20, "RIP", &C::graphicsFlag, "1"},
        {"DOOR.SYS", "/bbs/DOOR.SYS", 20, "NG", &C::graphicsFlag, ""},
        {"DOOR.SYS", "/bbs/DOOR.SYS", 20, "gr", &C::graphicsFlag, ""},
        {"DOOR.SYS", "/bbs/DOOR.SYS", 20, "GR ", &C::graphicsFlag, ""},
        {"INFO.BBS", "/bbs/INFO.BBS", 5, "TRUE", &C::portText, "0"},
        {"INFO.BBS", "/bbs/INFO.BBS", 5, "True", &C::portText, "3"},
        {"INFO.BBS", "/bbs/INFO.BBS", 8, "FALSE", &C::graphicsFlag, ""},
        {"CALLINFO.BBS", "/bbs/CALLINFO.BBS", 28, "LOCAL", &C::portText, "0"},
        {"CALLINFO.BBS", "/bbs/CALLINFO.BBS", 28, "local", &C::portText, "2"},
        {"CALLINFO.BBS", "/bbs/CALLINFO.BBS", 29, "COM4", &C::portText, "4"},
        {"CALLINFO.BBS", "/bbs/CALLINFO.BBS", 6, "MONO", &C::graphicsFlag, ""},
        {"CALLINFO.BBS", "/bbs/CALLINFO.BBS", 6, "mono", &C::graphicsFlag, "1"},
        {"CALLINFO.BBS", "/bbs/CALLINFO.BBS", 2, "6", &C::baudText, "19200 Baud"},  // line 31 says 19200
        {"CALLINFO.BBS", "/bbs/CALLINFO.BBS", 31, "38400", &C::baudText, "38400 Baud"},
        {"CALLINFO.BBS", "/bbs/CALLINFO.BBS", 31, " 2400 ", &C::baudText, "2400 Baud"},
        {"CALLINFO.BBS", "/bbs/CALLINFO.BBS", 31, "0", &C::baudText, "19200 Baud"},        // code 4
        {"CALLINFO.BBS", "/bbs/CALLINFO.BBS", 31, "03/15/71", &C::baudText, "19200 Baud"},
        {"CALLINFO.BBS", "/bbs/CALLINFO.BBS", 31, "110", &C::baudText, "19200 Baud"},
        {"SFDOORS.DAT", "/bbs/SFDOORS.DAT", 10, "FALSE", &C::graphicsFlag, ""},
        {"SFDOORS.DAT", "/bbs/SFDOORS.DAT", 6, "0", &C::portText, "0"},
        {"CHAIN.TXT", "/bbs/CHAIN.TXT", 16, "119", &C::minutesLeft, "1"},
        {"CHAIN.TXT", "/bbs/CHAIN.TXT", 16, "120", &C::minutesLeft, "2"},
        {"CHAIN.TXT", "/bbs/CHAIN.TXT", 16, "119.5", &C::minutesLeft, "2"},
        {"CHAIN.TXT", "/bbs/CHAIN.TXT", 16, "118.5", &C::minutesLeft, "1"},
        {"CHAIN.TXT", "/bbs/CHAIN.TXT", 16, "59", &C::minutesLeft, "0"},
        {"CHAIN.TXT", "/bbs/CHAIN.TXT", 16, "-61", &C::minutesLeft, "-1"},
        {"CHAIN.TXT", "/bbs/CHAIN.TXT", 16, "", &C::minutesLeft, "0"},
        {"CHAIN.TXT", "/bbs/CHAIN.TXT", 14, "0", &C::graphicsFlag, "0"},
    };
    for (const LineCase& c : cases) {
        SCOPED_TRACE(std::string(c.fixture) + " line " + std::to_string(c.line) + " \"" + c.value + "\"");
        const CallerInfo caller = callerFrom(c.path, withLine(fixture(c.fixture), c.line, c.value));
        EXPECT_EQ(caller.*c.field, c.expected);
    }
}

// CALLINFO.BBS of 29 lines, with no real speed on line 31: the code of line 2.
TEST(DropFileLines, CallInfoSpeedCodesStandForTheirSpeeds) {
    // Codes are rounded to a whole number, halves to the even one: 2.5 becomes 2, 1200 Baud, and
    // 3.5 becomes 4, 19200 Baud. A number outside 0 to 7 is kept as a bare number, so 14400.0
    // gives "14400". A word without a number gives "0", not the speed of code 0.
    const std::pair<const char*, const char*> cases[] = {
        {"0", "2400 Baud"},   {"1", "300 Baud"},    {"2", "1200 Baud"},   {"3", "9600 Baud"},
        {" 4", "19200 Baud"}, {"5", "Local"},       {"6", "38400 Baud"},  {"7", "57600 Baud"},
        {"2.5", "1200 Baud"}, {"3.5", "19200 Baud"}, {"8", "8"},          {"FAST", "0"},
        {"-1", "-1"},         {"14400.0", "14400"},
    };
    // 29 lines are the fewest this kind accepts, as the error tests below show, so the file is
    // still read.
    const std::string text = firstLines(fixture("CALLINFO.BBS"), 29);
    for (const auto& [code, speed] : cases) {
        SCOPED_TRACE(std::string("code \"") + code + "\"");
        EXPECT_EQ(callerFrom("/bbs/CALLINFO.BBS", withLine(text, 2, code)).baudText, speed);
    }
}

// PCBOARD.SYS with a few bytes changed, and the field that follows.
struct ByteCase {
    // Offsets count from 0. Bytes containing a NUL are built with an explicit length, because a
    // string made from the bare literal would end at the first one.
    const char* name;
    std::size_t offset;
    std::string bytes;
    std::string CallerInfo::*field;
    const char* expected;
};

// The speed is five characters at offset 18, and the five before it, from 13, hold the port speed.
// When a NUL cuts the speed to "3840", the port speed replaces it only if it begins with the same
// digits: 38400 does, 57600 does not.
TEST(DropFileBytes, PcBoardFieldsComeFromTheirOffsets) {
    using C = CallerInfo;
    // The minutes are a signed 16-bit number at offset 109, low byte first: 2c 01 is 0x012c, or
    // 300, and fb ff is -5. dc 05 is 1500, which is capped at 1440. The one-byte cases keep the
    // fixture's high byte, which is 0 because its minutes are 55. The byte 1a is plain data in
    // this binary kind and does not end the file.
    const ByteCase cases[] = {
        {"minutes 300, both bytes", 109, std::string("\x2c\x01", 2), &C::minutesLeft, "300"},
        {"minutes 255", 109, "\xff", &C::minutesLeft, "255"},
        {"minutes 26, the EOF mark", 109, "\x1a", &C::minutesLeft, "26"},
        {"minutes over a day", 109, std::string("\xdc\x05", 2), &C::minutesLeft, "1440"},
        {"minutes below 0", 109, std::string("\xfb\xff", 2), &C::minutesLeft, "-5"},
        {"name ended by NUL", 84, std::string("JOHN\0\0\0X", 8), &C::userName, "JOHN"},
        {"speed ended by NUL", 18, std::string("Loc\0\0", 5), &C::baudText, "Loc"},
        {"speed cut short by its NUL", 13, std::string("38400" "3840\0", 10), &C::baudText, "38400"},
        {"speed cut short, other port speed", 13, std::string("57600" "3840\0", 10), &C::baudText, "3840"},
        {"no graphics", 11, "N", &C::graphicsFlag, ""},
        {"lower-case y", 11, "y", &C::graphicsFlag, ""},
        {"five-digit speed", 18, "38400", &C::baudText, "38400"},
        {"blank inside the speed", 18, "2 4  ", &C::baudText, "2 4"},
        {"name of 25 characters", 84, "ABCDEFGHIJKLMNOPQRSTUVWXY", &C::userName, "ABCDEFGHIJKLMNOPQRSTUVWXY"},
        {"blank name", 84, std::string(25, ' '), &C::userName, ""},
        {"local port", 125, "0", &C::portText, "0"},
    };
    for (const ByteCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::string block = fixture("PCBOARD.SYS");
        // Overwrites as many bytes as it puts in, so the block keeps its length and the later
        // offsets do not move.
        block.replace(c.offset, c.bytes.size(), c.bytes);
        EXPECT_EQ(callerFrom("/pcb/PCBOARD.SYS", block).*c.field, c.expected);
    }
}

// --- the error path ----------------------------------------------------------

struct ErrorCase {
    // The files on the machine, the tail that is given, and the path the error line must name.
    const char* name;
    std::map<std::string, std::string> files;
    const char* tail;
    const char* upperPath;
};

TEST(DropFileErrors, UnusableDropFileGivesTheErrorLine) {
    const std::string doorSys = fixture("DOOR.SYS");
    // The files of no known kind hold a good DOOR.SYS, so it is the name that fails them. A
    // wildcard is refused whether it matches one file or two. The error line shows the path in
    // upper case and leaves out the config path, though the lookup itself is case-sensitive:
    // /bbs/door.sys does not find /bbs/DOOR.SYS.
    const ErrorCase cases[] = {
        {"missing", {}, "/bbs/DOOR.SYS", "/BBS/DOOR.SYS"},
        {"missing, with a config path", {}, "/bbs/Door.Sys /doors/DUCTW.CFG", "/BBS/DOOR.SYS"},
        {"existing but of no known kind", {{"/bbs/USER.TXT", doorSys}}, "/bbs/USER.TXT", "/BBS/USER.TXT"},
        {"mixed case of no known kind", {{"/bbs/Node1/user.txt", doorSys}}, "/bbs/Node1/user.txt",
         "/BBS/NODE1/USER.TXT"},
        {"names are case-sensitive", {{"/bbs/DOOR.SYS", doorSys}}, "/bbs/door.sys", "/BBS/DOOR.SYS"},
        {"wildcard matching twice",
         {{"/bbs/node1/DOOR.SYS", doorSys}, {"/bbs/node2/DOOR.SYS", doorSys}},
         "/bbs/node?/DOOR.SYS", "/BBS/NODE?/DOOR.SYS"},
        {"wildcard matching once cannot be opened", {{"/bbs/node1/DOOR.SYS", doorSys}}, "/bbs/node?/DOOR.SYS",
         "/BBS/NODE?/DOOR.SYS"},
        {"empty file", {{"/bbs/DOOR.SYS", ""}}, "/bbs/DOOR.SYS", "/BBS/DOOR.SYS"},
    };
    for (const ErrorCase& c : cases) {
        SCOPED_TRACE(c.name);
        const DropFileResult result = readWith(c.files, c.tail);
        EXPECT_FALSE(result.caller.has_value());
        EXPECT_EQ(result.errorLine, errorLineFor(c.upperPath));
    }
}

struct ShortCase {
    const char* fixture;
    const char* path;
    // The smallest size that is still read; one line or byte fewer gives the error line.
    std::size_t needed;  // lines, or bytes for the binary kind
};

TEST(DropFileErrors, FileShorterThanItsKindNeedsGivesTheErrorLine) {
    const ShortCase cases[] = {
        {"DORINFO1.DEF", "/bbs/DORINFO1.DEF", 12}, {"DOOR.SYS", "/bbs/DOOR.SYS", 20},
        {"INFO.BBS", "/bbs/INFO.BBS", 9},          {"CALLINFO.BBS", "/bbs/CALLINFO.BBS", 29},
        {"SFDOORS.DAT", "/bbs/SFDOORS.DAT", 11},   {"CHAIN.TXT", "/bbs/CHAIN.TXT", 21},
    };
    for (const ShortCase& c : cases) {
        SCOPED_TRACE(c.fixture);
        const std::string text = fixture(c.fixture);
        const DropFileResult enough = readWith({{c.path, firstLines(text, c.needed)}}, c.path);
        EXPECT_TRUE(enough.caller.has_value());
        // The last needed line present but cut off by a DOS end-of-file mark.
        const std::string cutByMark = firstLines(text, c.needed - 1) + "\x1a" + crlfLines(text)[c.needed - 1];
        // Both texts offer one readable line too few: the first simply stops there, and in the
        // second the needed line stands behind the mark.
        for (const std::string& bytes : {firstLines(text, c.needed - 1), cutByMark}) {
            const DropFileResult result = readWith({{c.path, bytes}}, c.path);
            EXPECT_FALSE(result.caller.has_value());
            EXPECT_EQ(result.errorLine, errorLineFor(upperCased(c.path)));
        }
    }
    // PCBOARD.SYS is measured in bytes. The port character at offset 125 already lies within 126
    // bytes, yet the reader asks for 127.
    const std::string block = fixture("PCBOARD.SYS");
    EXPECT_TRUE(readWith({{"/pcb/PCBOARD.SYS", block.substr(0, 127)}}, "/pcb/PCBOARD.SYS").caller.has_value());
    const DropFileResult result = readWith({{"/pcb/PCBOARD.SYS", block.substr(0, 126)}}, "/pcb/PCBOARD.SYS");
    EXPECT_FALSE(result.caller.has_value());
    EXPECT_EQ(result.errorLine, errorLineFor("/PCB/PCBOARD.SYS"));
}

}  // namespace
}  // namespace dw::test
