// The door's files as a careless BBS, a full disk or a stray editor leaves
// them: drop files and DUCTW.CFG with lines missing, binary garbage, lines
// of a megabyte, numbers out of every range and names of 200 characters;
// DUCTW.DAT truncated, too long, or holding NaN, infinities and extreme
// integers. Each ends in the error line or is taken as the door's rules
// take it, and DUCTW.DAT is never replaced by less than it held.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <fstream>
#include <iterator>
#include <limits>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "app/door.h"
#include "door/game_config.h"
#include "door/text_file.h"
#include "records/data_file.h"
#include "records/day_save.h"
#include "records/records_start_up.h"
#include "support/door_files.h"
#include "support/open_kit.h"
#include "support/records_rows.h"
#include "support/simulated_platform.h"
#include "text/upper_case.h"

namespace dw::test {
namespace {

constexpr std::size_t kMegabyte = 1 << 20;
constexpr std::int32_t kMostPoints = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kLeastPoints = std::numeric_limits<std::int32_t>::min();

std::string fixture(const std::string& name) {
    std::ifstream in(std::string(DW_FIXTURE_DIR) + "/dropfiles/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The first count lines of a drop file, each with its CR LF.
std::string firstLines(const std::string& bytes, std::size_t count) {
    std::size_t end = 0;
    for (std::size_t line = 0; line < count; ++line) end = bytes.find("\r\n", end) + 2;
    return bytes.substr(0, end);
}

std::string garbage(std::size_t size, bool withLineEnds, unsigned seed = 1) {
    std::mt19937 random(seed);
    std::string bytes;
    while (bytes.size() < size) {
        const char byte = static_cast<char>(random() & 0xFF);
        if (withLineEnds || (byte != '\r' && byte != '\n')) bytes += byte;
    }
    return bytes;
}

// The status row with a message centred on it, as the sysop sees it.
std::string statusMessageRow(const std::string& message) {
    std::string row(80, ' ');
    row.replace(static_cast<std::size_t>((80 - static_cast<int>(message.size())) / 2 - 1), message.size(), message);
    return row;
}

// Columns 1 to 71: the time field at 72 is repainted over any message.
bool sawStatus(const SimulatedPlatform& machine, const std::string& row) {
    for (const std::string& seen : machine.statusRowHistory()) {
        if (seen.compare(0, 71, row, 0, 71) == 0) return true;
    }
    return false;
}

// One call on a node with the sample DUCTW.CFG; the sysop types keys at
// the local keyboard, which serves a local and a remote call alike.
struct NodeCall {
    NodeCall(const std::string& dropPath, const std::string& dropBytes, const std::string& keys) : path(dropPath) {
        machine.files["DUCTW.CFG"] = sampleConfig();
        machine.files[dropPath] = dropBytes;
        machine.localTextWhenIdle(keys);
    }
    int run() {
        Door door(machine, path);
        return door.run();
    }
    std::string row(int r) const { return screenRow(machine.presentedScreen(), r); }

    std::string path;
    SimulatedPlatform machine;
};

// --- drop files ---------------------------------------------------------

struct UnusableDropFile {
    const char* name;
    std::string path;
    std::string bytes;
};

void PrintTo(const UnusableDropFile& c, std::ostream* os) { *os << c.name; }

std::vector<UnusableDropFile> unusableDropFiles() {
    return {
        {"DorinfoOneLineShort", "/bbs/DORINFO1.DEF", firstLines(fixture("DORINFO1.DEF"), 11)},
        {"DoorSysOneLineShort", "/bbs/DOOR.SYS", firstLines(fixture("DOOR.SYS"), 19)},
        {"InfoBbsOneLineShort", "/bbs/INFO.BBS", firstLines(fixture("INFO.BBS"), 8)},
        {"CallInfoOneLineShort", "/bbs/CALLINFO.BBS", firstLines(fixture("CALLINFO.BBS"), 28)},
        {"SfDoorsOneLineShort", "/bbs/SFDOORS.DAT", firstLines(fixture("SFDOORS.DAT"), 10)},
        {"ChainTxtOneLineShort", "/bbs/CHAIN.TXT", firstLines(fixture("CHAIN.TXT"), 20)},
        {"Door32OneLineShort", "/bbs/DOOR32.SYS", firstLines(fixture("DOOR32.SYS"), 10)},
        {"PcBoardOneByteShort", "/bbs/PCBOARD.SYS", fixture("PCBOARD.SYS").substr(0, 126)},
        {"Empty", "/bbs/DOOR.SYS", ""},
        {"GarbageWithoutLineEnds", "/bbs/DOOR.SYS", garbage(4096, false)},
        {"MegabyteLine", "/bbs/DORINFO1.DEF", std::string(kMegabyte, 'A')},
        {"EndOfFileMarkFirst", "/bbs/DOOR.SYS", "\x1a" + fixture("DOOR.SYS")},
        {"GarbageOfFewLines", "/bbs/CHAIN.TXT", garbage(40, true)},
        // Whole, but past the bound on what the door reads.
        {"PastTheReadBound", "/bbs/DOOR.SYS", fixture("DOOR.SYS") + std::string(kMostTextFileBytes, '\n')},
    };
}

class HostileDropFile : public ::testing::TestWithParam<UnusableDropFile> {};

// Before anything is opened: one error line on the local screen, nothing
// to the caller, no link, no data file.
TEST_P(HostileDropFile, EndsWithTheErrorLine) {
    NodeCall call(GetParam().path, GetParam().bytes, "");
    EXPECT_EQ(call.run(), 0);
    const std::string line = "ERROR: " + upperCase(GetParam().path) + " not found or BBS type not recognized.";
    EXPECT_EQ(call.row(2), line + std::string(80 - line.size(), ' '));
    EXPECT_EQ(call.machine.openedPort(), -1);
    EXPECT_EQ(call.machine.callerReceived(), "");
    EXPECT_EQ(call.machine.files.count(kDataFileName), 0u);
}

INSTANTIATE_TEST_SUITE_P(Files, HostileDropFile, ::testing::ValuesIn(unusableDropFiles()),
                         [](const auto& info) { return std::string(info.param.name); });

std::string words(std::size_t size) {
    std::string name;
    while (name.size() < size) name += "JOHN ";
    return name.substr(0, size);
}

struct LongName {
    const char* name;
    std::string path;
    std::string bytes;
    std::string connection;  // as the status line shows it at column 42
};

void PrintTo(const LongName& c, std::ostream* os) { *os << c.name; }

std::vector<LongName> longNames() {
    const std::string name = words(200);
    std::string dorinfo = fixture("DORINFO1.DEF");
    const std::string fixtureName = "JOHN\r\nO'BRIEN\r\n";
    dorinfo.replace(dorinfo.find(fixtureName), fixtureName.size(), name.substr(0, 100) + "\r\n" + name.substr(100) + "\r\n");
    return {
        {"DoorSys200", "/bbs/DOOR.SYS", doorSys(name, "60", "GR"), "2400 Baud"},
        {"DoorSysMegabyte", "/bbs/DOOR.SYS", doorSys(words(kMegabyte), "60", "GR"), "2400 Baud"},
        {"Door32", "/bbs/DOOR32.SYS",
         "2\r\n7\r\n38400\r\nBBS 1.0\r\n12\r\n" + name + "\r\nJohnny\r\n20\r\n60\r\n1\r\n3\r\n", "38400 Baud"},
        {"Dorinfo", "/bbs/DORINFO1.DEF", dorinfo, "19200 BAUD,N,8,1"},
    };
}

class HostileCallerName : public ::testing::TestWithParam<LongName> {};

// A name longer than its field runs on under the connection text, which
// is written after it; the saved row keeps the first 25 characters.
TEST_P(HostileCallerName, FillsTheStatusLineAndIsCutInTheDataFile) {
    NodeCall call(GetParam().path, GetParam().bytes, "c3xynn");
    EXPECT_EQ(call.run(), 0);
    const std::vector<std::string>& status = call.machine.statusRowHistory();
    ASSERT_FALSE(status.empty());
    const std::string shown = status.front();
    EXPECT_EQ(shown.substr(0, 41), " John John John John John John John John ");
    if (!GetParam().connection.empty()) {
        EXPECT_EQ(shown.substr(41, GetParam().connection.size()), GetParam().connection);
    }
    const auto table = decodeScoreTable(call.machine.files.at(kDataFileName));
    ASSERT_TRUE(table);
    EXPECT_EQ(table->row(kFirstPlayerRow).name, "John John John John John ");
    EXPECT_EQ(table->row(kFirstPlayerRow).dayFlags, "00002000");
}

INSTANTIATE_TEST_SUITE_P(Files, HostileCallerName, ::testing::ValuesIn(longNames()),
                         [](const auto& info) { return std::string(info.param.name); });

struct MinutesCase {
    const char* minutes;
    std::string timeField;  // columns 72 to 80 of the first status line
    bool endsAtOnce;        // the time limit ends the call before the menu
};

// The minutes are read as the kit reads an integer (digits up to the first
// other character) and held to a day; none or fewer end the call at once.
TEST(HostileDropFileNumbers, MinutesOutOfRange) {
    for (const MinutesCase& c : {MinutesCase{"-5", "", true}, MinutesCase{"0", "", true},
                                  MinutesCase{"-2147483649", "", true},
                                  MinutesCase{"99999999999999999999", " 1440 min", false},
                                  MinutesCase{"1e308", " 1 min.  ", false}, MinutesCase{"&HFFFF", " 1440 min", false},
                                  MinutesCase{"nan", "", true}}) {
        SCOPED_TRACE(c.minutes);
        NodeCall call("/bbs/DOOR.SYS", doorSys("JOHN SMITH", c.minutes, "GR"), "4");
        EXPECT_EQ(call.run(), 0);
        const std::string& sent = call.machine.callerReceived();
        const bool timeLimit = sent.find("**** Time Limit Exceeded. Call Back Tomorrow ****") != std::string::npos;
        EXPECT_EQ(timeLimit, c.endsAtOnce);
        EXPECT_EQ(sent.find("Ned Vantrel thanks you") == std::string::npos, c.endsAtOnce);
        if (!c.endsAtOnce) {
            EXPECT_EQ(call.machine.statusRowHistory().front().substr(71), c.timeField);
        }
    }
}

// DOOR32.SYS numbers past 32 bits are held there: the handle is opened as
// the largest descriptor number, which simply is not there on a real node.
TEST(HostileDropFileNumbers, Door32HandleBeyondThirtyTwoBits) {
    NodeCall call("/bbs/DOOR32.SYS",
                  "99999999999\r\n99999999999\r\n38400\r\nBBS\r\n12\r\nJohn\r\nJ\r\n20\r\n60\r\n-9\r\n3\r\n", "4");
    EXPECT_EQ(call.run(), 0);
    EXPECT_EQ(call.machine.openedLink().kind, LinkRequest::Kind::Descriptor);
    EXPECT_EQ(call.machine.openedLink().number, std::numeric_limits<std::int32_t>::max());
    EXPECT_TRUE(call.machine.openedLink().telnet == false);
}

// --- DUCTW.CFG ----------------------------------------------------------

struct ConfigCase {
    const char* name;
    std::optional<std::string> bytes;  // nullopt: no file
    std::string errorLine;
};

void PrintTo(const ConfigCase& c, std::ostream* os) { *os << c.name; }

std::vector<ConfigCase> unusableConfigs() {
    const std::string fewer = "ERROR: DUCTW.CFG has fewer than 11 lines.";
    const std::string sample = sampleConfig();
    return {
        {"Missing", std::nullopt, "ERROR: DUCTW.CFG not found."},
        {"Empty", "", fewer},
        {"TenLines", firstLines(sample, 10), fewer},
        {"GarbageWithoutLineEnds", garbage(4096, false, 2), fewer},
        {"MegabyteLine", std::string(kMegabyte, 'B'), fewer},
        {"EndOfFileMarkInLineFive", firstLines(sample, 4) + "\x1a" + sample.substr(firstLines(sample, 4).size()), fewer},
        // Whole, but past the bound on what the door reads: as if unreadable.
        {"PastTheReadBound", sample + std::string(kMostTextFileBytes, '\n'), "ERROR: DUCTW.CFG not found."},
    };
}

class HostileConfigFile : public ::testing::TestWithParam<ConfigCase> {};

TEST_P(HostileConfigFile, EndsWithTheErrorLineBeforeTheLinkOpens) {
    NodeCall call("/bbs/DOOR.SYS", doorSys("JOHN SMITH", "60", "GR"), "");
    call.machine.files.erase("DUCTW.CFG");
    if (GetParam().bytes) call.machine.files["DUCTW.CFG"] = *GetParam().bytes;
    EXPECT_EQ(call.run(), 0);
    EXPECT_EQ(call.row(2), GetParam().errorLine + std::string(80 - GetParam().errorLine.size(), ' '));
    EXPECT_EQ(call.machine.openedPort(), -1);
    EXPECT_EQ(call.machine.callerReceived(), "");
}

INSTANTIATE_TEST_SUITE_P(Files, HostileConfigFile, ::testing::ValuesIn(unusableConfigs()),
                         [](const auto& info) { return std::string(info.param.name); });

struct ConfigNumbers {
    const char* text;
    std::int32_t limited;  // lines 6 and 7: held to at most 7
    std::int32_t plain;    // line 8: taken as it stands
};

// Numbers read by sign, digits, fraction and exponent (E or D); the first
// other character ends them, halves go to the even neighbour, 32 bits at most.
TEST(HostileConfigNumbers, HeldToTheirLimits) {
    for (const ConfigNumbers& c :
         {ConfigNumbers{"-5", -5, -5}, ConfigNumbers{"99999999999", 7, kMostPoints},
          ConfigNumbers{"-1E30", kLeastPoints, kLeastPoints}, ConfigNumbers{"1D3", 7, 1000},
          ConfigNumbers{"2.5", 2, 2}, ConfigNumbers{"3.5", 4, 4}, ConfigNumbers{"  6 games", 6, 6},
          ConfigNumbers{"nan", 0, 0}, ConfigNumbers{"\xff\xfe", 0, 0}, ConfigNumbers{"", 0, 0}}) {
        SCOPED_TRACE(c.text);
        SimulatedPlatform machine;
        machine.files["DUCTW.CFG"] =
            dosLines({"t", "BBS", "Ned", "Sysop", "", c.text, c.text, c.text, "NONE", "none", "NONE"});
        const ConfigResult result = readGameConfig(machine, "DUCTW.CFG");
        ASSERT_TRUE(result.config);
        EXPECT_EQ(result.config->gamesPerTurn, c.limited);
        EXPECT_EQ(result.config->turnsPerCall, c.limited);
        EXPECT_EQ(result.config->serialIrq, c.plain);
        EXPECT_TRUE(bulletinOff(result.config->asciiBulletinPath));
        EXPECT_TRUE(bulletinOff(result.config->ansiBulletinPath));
        EXPECT_EQ(result.config->greetingName, "Ned Sysop");
    }
}

// A megabyte BBS name and a 200-character greeting go to the caller as
// they stand in the goodbye; games and turns below one give no load.
TEST(HostileConfigText, HugeTextsAreSaidAndNoGamesMeansNoLoad) {
    const std::string bbs(kMegabyte, 'B');
    const std::string greeting = words(200);
    NodeCall call("/bbs/DOOR.SYS", doorSys("JOHN SMITH", "60", "GR"), "3xynn");
    call.machine.files["DUCTW.CFG"] =
        dosLines({std::string(300, '\xb2'), bbs, "Ned", "Sysop", "", "-5", "-3", "0", "DUCTW.ASC", "NONE", greeting});
    EXPECT_EQ(call.run(), 0);
    const std::string& sent = call.machine.callerReceived();
    EXPECT_NE(sent.find(greeting + " and Ned Vantrel thanks you for playing Ductwright."), std::string::npos);
    EXPECT_NE(sent.find("Returning you to "), std::string::npos);
    EXPECT_NE(sent.find(bbs), std::string::npos);
    EXPECT_EQ(sent.find("Play Another"), std::string::npos);
    EXPECT_EQ(call.machine.files.count("NONE"), 0u);
    EXPECT_EQ(call.machine.files.count("DUCTW.ASC"), 1u);
}

// --- DUCTW.DAT ----------------------------------------------------------

class HostileDataFile : public ::testing::TestWithParam<std::size_t> {};

// Any size but 4275 bytes is left exactly as it was, and the sysop alone
// is told; the caller still plays.
TEST_P(HostileDataFile, WrongSizeIsLeftUntouched) {
    const std::string whole = encodeScoreTable(tableWith({playerRow("Ann", 500, "02000000")}));
    const std::string damaged = (whole + garbage(GetParam(), true, 4)).substr(0, GetParam());
    NodeCall call("/bbs/DOOR.SYS", doorSys("JOHN SMITH", "60", "GR"), "3xynn");
    call.machine.files[kDataFileName] = damaged;
    EXPECT_EQ(call.run(), 0);
    EXPECT_EQ(call.machine.files.at(kDataFileName), damaged);
    EXPECT_TRUE(sawStatus(call.machine,
                          statusMessageRow("DUCTW.DAT is not 4275 bytes: left untouched, scores not saved")));
    EXPECT_NE(call.machine.callerReceived().find("Play Another"), std::string::npos);
    EXPECT_EQ(call.machine.callerReceived().find("DUCTW"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Sizes, HostileDataFile,
                         ::testing::Values(0, 1, kRecordSize, kDataFileSize - 1, kDataFileSize + 1, kDataFileSize * 2, kMegabyte),
                         [](const auto& info) { return std::to_string(info.param) + "Bytes"; });

// A table as no door writes it: dates that are NaN or infinite, scores at
// both ends of 32 bits, names of 0xFF bytes and day flags of garbage.
ScoreTable oddTable() {
    ScoreTable table = tableWith({playerRow("John Smith", kMostPoints - 10, "22000000"),
                                  playerRow("Ann", 900, "\xff\xff\xff\xff\xff\xff\xff\xff"),
                                  playerRow(std::string(25, '\xff'), 300, "00000000"),
                                  playerRow("Zed", kLeastPoints, "02000000", kLeastPoints)});
    table.row(kHighScoreRow).weekScore = kMostPoints;
    table.row(kHighScoreRow).lastOn = std::numeric_limits<double>::infinity();
    table.row(4).lastOn = std::numeric_limits<double>::quiet_NaN();
    table.row(5).lastOn = -std::numeric_limits<double>::infinity();
    table.row(6).weekStart = std::numeric_limits<double>::quiet_NaN();
    table.row(9).lastOn = std::numeric_limits<double>::denorm_min();
    return table;
}

// Rows compared byte for byte, so that NaN dates compare too.
std::multiset<std::string> encodedRows(const ScoreTable& table, int from) {
    std::multiset<std::string> rows;
    for (int r = from; r <= kTableRows; ++r) rows.insert(encodeRecord(table.row(r)));
    return rows;
}

// The day's points stop at the largest score instead of wrapping round,
// and every other row is still there exactly as it was, wherever the sort
// put it (a score below zero sinks under the free rows).
TEST(HostileDataValues, ExtremeScoresAndOddDatesSurviveASave) {
    SimulatedPlatform machine;
    const ScoreTable odd = oddTable();
    machine.files[kDataFileName] = encodeScoreTable(odd);
    VisitRecords records;
    ASSERT_EQ(loadPlayerRecords(machine, thursdayVisit(), "John Smith", records), DataFileProblem::None);
    EXPECT_EQ(records.values.callerWeekScore, kMostPoints - 10);
    records.values.dayTotal = 5000;
    ASSERT_EQ(saveDayResult(machine, records, DayEnd{PlayEndState::LimitReached, 0}), DataFileProblem::None);

    const auto saved = decodeScoreTable(machine.files.at(kDataFileName));
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->row(kFirstPlayerRow).name, nameField("John Smith"));
    EXPECT_EQ(saved->row(kFirstPlayerRow).weekScore, kMostPoints);
    EXPECT_EQ(saved->row(kFirstPlayerRow).dayFlags, "22002000");
    EXPECT_EQ(encodedRows(*saved, kFirstPlayerRow + 1), encodedRows(odd, kFirstPlayerRow + 1));
    EXPECT_EQ(encodeRecord(saved->row(kHighScoreRow)), encodeRecord(odd.row(kHighScoreRow)));
    EXPECT_EQ(encodeRecord(saved->row(kChampionRow)), encodeRecord(odd.row(kChampionRow)));
}

// The same table through a whole call with the score board shown, and
// the file afterwards holds every row it held.
TEST(HostileDataValues, ScoreBoardOfOddValuesIsShown) {
    NodeCall call("/bbs/DOOR.SYS", doorSys("JOHN SMITH", "60", "GR"), "2 3xynn");
    const ScoreTable odd = oddTable();
    call.machine.files[kDataFileName] = encodeScoreTable(odd);
    EXPECT_EQ(call.run(), 0);
    const auto saved = decodeScoreTable(call.machine.files.at(kDataFileName));
    ASSERT_TRUE(saved);
    EXPECT_EQ(encodedRows(*saved, kFirstPlayerRow + 1), encodedRows(odd, kFirstPlayerRow + 1));
    EXPECT_EQ(saved->row(kFirstPlayerRow).weekScore, kMostPoints - 10);
    EXPECT_EQ(saved->row(kFirstPlayerRow).dayFlags, "22002000");
}

// A champion row whose week is NaN belongs to no week: the file is rolled
// over as for any other week, last week's leader becoming the champion
// and the high score kept, and the new file is whole.
TEST(HostileDataValues, NanWeekRollsTheFileOver) {
    SimulatedPlatform machine;
    ScoreTable odd = oddTable();
    odd.row(kChampionRow).weekStart = std::numeric_limits<double>::quiet_NaN();
    machine.files[kDataFileName] = encodeScoreTable(odd);
    VisitRecords records;
    EXPECT_EQ(loadPlayerRecords(machine, thursdayVisit(), "Ann", records), DataFileProblem::None);
    const auto rolled = decodeScoreTable(machine.files.at(kDataFileName));
    ASSERT_TRUE(rolled);
    EXPECT_EQ(rolled->row(kChampionRow).name, nameField("John Smith"));
    EXPECT_EQ(rolled->row(kChampionRow).weekScore, kMostPoints - 10);
    EXPECT_EQ(rolled->row(kChampionRow).weekStart, thursdayVisit().thisWeekStart);
    EXPECT_EQ(rolled->row(kHighScoreRow), odd.row(kHighScoreRow));
    EXPECT_EQ(rolled->row(kFirstPlayerRow).name, nameField(kBlankName));
}

}  // namespace
}  // namespace dw::test
