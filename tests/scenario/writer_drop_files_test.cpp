// Whole calls from the drop files of real BBS packages
// (fixtures/dropfiles/writers, with MANIFEST.tsv and the invented caller of
// its README): each gives the player, minutes, speed and graphics its
// writer meant, and every file the door read rightly before keeps giving
// the same DUCTW.DAT, byte for byte, and the same status line.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <string>

#include "door/command_tail.h"
#include "door/drop_file_reader.h"
#include "support/case_name.h"
#include "support/drop_file_fixture.h"
#include "support/visit_run.h"

namespace dw::test {
namespace {

std::uint64_t fnv1a(const std::string& bytes) {
    std::uint64_t hash = 14695981039346656037ULL;
    for (const char c : bytes) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 1099511628211ULL;
    }
    return hash;
}

struct KeptCall {
    const char* file;      // under fixtures/dropfiles
    const char* nameField;  // the caller's row's 25-byte name in DUCTW.DAT
    std::uint64_t dataHash;  // FNV-1a of the whole DUCTW.DAT
    const char* statusRow;   // row 25 at the first key wait, columns 1 to 71
};

void PrintTo(const KeptCall& c, std::ostream* os) { *os << c.file; }

// Taken from the door before it learnt the writers' quirks.
const KeptCall kKeptCalls[] = {
    {"writers/synchronet/DOOR.SYS", "John O'Brien             ", 0xa320333141e55e56ULL, " John O'Brien                            38400 Baud                    "},
    {"writers/synchronet-native/door.sys", "John O'Brien             ", 0xa320333141e55e56ULL, " John O'Brien                            38400 Baud                    "},
    {"writers/synchronet-native/door32.sys", "John Patrick O'Brien     ", 0x76a5bb995d1d5390ULL, " John Patrick O'Brien                    38400 Baud                    "},
    {"writers/synchronet/DOOR32.SYS", "John Patrick O'Brien     ", 0x76a5bb995d1d5390ULL, " John Patrick O'Brien                    38400 Baud                    "},
    {"writers/synchronet/DORINFO1.DEF", "John O'Brien             ", 0xa320333141e55e56ULL, " John O'Brien                            38400 BAUD,N,8,1              "},
    {"writers/synchronet/node2/DORINFO2.DEF", "John O'Brien             ", 0xa320333141e55e56ULL, " John O'Brien                            38400 BAUD,N,8,1              "},
    {"writers/synchronet/SFDOORS.DAT", "John O'Brien             ", 0xa320333141e55e56ULL, " John O'Brien                            38400 Baud                    "},
    {"writers/synchronet/PCBOARD.SYS", "John O'Brien             ", 0xa320333141e55e56ULL, " John O'Brien                            Telne                         "},
    {"writers/mystic/DOOR.SYS", "John Patrick O'Brien     ", 0x76a5bb995d1d5390ULL, " John Patrick O'Brien                    38400 Baud                    "},
    {"writers/mystic/DORINFO1.DEF", "John O'Brien             ", 0xa320333141e55e56ULL, " John O'Brien                            38400 BAUD,N,8,1              "},
    {"writers/mystic/door32.sys", "John Patrick O'Brien     ", 0x76a5bb995d1d5390ULL, " John Patrick O'Brien                    38400 Baud                    "},
    {"DORINFO1.DEF", "John O'Brien             ", 0xa320333141e55e56ULL, " John O'Brien                            19200 BAUD,N,8,1              "},
    {"DOOR.SYS", "Mary-Ann Smith           ", 0xeea64bba42597259ULL, " Mary-Ann Smith                          14400 Baud                    "},
    {"DOOR32.SYS", "John Smith               ", 0xa314791008c2bde1ULL, " John Smith                              38400 Baud                    "},
    {"INFO.BBS", "Peter Van Dyke           ", 0xef341f180dd0d411ULL, " Peter Van Dyke                          9600                          "},
    {"SFDOORS.DAT", "Lucy Van Pelt            ", 0xa7cf2ecb36d5e4eeULL, " Lucy Van Pelt                           2400 Baud                     "},
    {"CHAIN.TXT", "Robert Tables            ", 0x3a54e424846c9216ULL, " Robert Tables                           2400                          "},
    {"PCBOARD.SYS", "Elmer J. Fudd            ", 0xc236032340c1fb19ULL, " Elmer J. Fudd                           9600                          "},
};

// A call from the drop file: one load of three pieces and the end of play,
// typed at the console.
struct WriterCall {
    WriterCall(const std::string& file, const DoorOptions& options = {}) : path("/bbs/" + file) {
        node.machine.files[path] = dropFileFixture(file);
        for (const std::string& key : join({{"3"}, loadKeys({"B0", "C1", "D2"}), {"n", "n"}})) {
            node.machine.localTextWhenIdle(key);
        }
        Door door(node.machine, path, options);
        exitCode = door.run();
    }
    // The caller as start-up read it from the same file.
    CallerInfo caller(const DoorOptions& options) {
        return readCallerInfo(node.machine, splitCommandTail(path), options).caller.value_or(CallerInfo{});
    }

    std::string path;
    Node node;
    int exitCode = -1;
};

class WriterDropFile : public ::testing::TestWithParam<KeptCall> {};

TEST_P(WriterDropFile, GivesTheSameScoresFileAndStatusLine) {
    const KeptCall& c = GetParam();
    WriterCall call(c.file);
    const Node& node = call.node;
    EXPECT_EQ(call.exitCode, 0);

    const auto data = node.machine.files.find(kDataFileName);
    ASSERT_NE(data, node.machine.files.end());
    const ScoreTable table = node.table();
    std::string status;
    for (const std::string& row : node.machine.statusRowHistory()) {
        if (row.find_first_not_of(' ') != std::string::npos) {
            status = row.substr(0, 71);
            break;
        }
    }
    EXPECT_EQ(table.row(3).name, c.nameField);
    EXPECT_EQ(fnv1a(data->second), c.dataHash);
    EXPECT_EQ(status, c.statusRow);
}

INSTANTIATE_TEST_SUITE_P(Kept, WriterDropFile, ::testing::ValuesIn(kKeptCalls),
                         [](const auto& info) { return caseName(info.param.file); });

struct MeantCall {
    const char* file;     // under fixtures/dropfiles/writers
    const char* options;  // "alias" for --alias, a number for --minutes=N
    const char* name;     // as DUCTW.DAT keeps it, without its padding
    const char* minutes;
    const char* speed;
    const char* graphics;
};

void PrintTo(const MeantCall& c, std::ostream* os) { *os << c.file << " " << c.options; }

DoorOptions optionsOf(const std::string& words) {
    DoorOptions options;
    options.aliasName = words.find("alias") != std::string::npos;
    const std::size_t digits = words.find_first_of("0123456789");
    if (digits != std::string::npos) options.mostDropFileMinutes = std::stoi(words.substr(digits));
    if (words.find("no-avatar") != std::string::npos) options.noAvatar = true;
    return options;
}

// What each writer meant for the invented caller: the real name where the
// kind's name line holds it, the alias with --alias where the kind has an
// alias line, and --minutes where the writer puts a constant or seconds.
const MeantCall kMeantCalls[] = {
    {"synchronet/DOOR.SYS", "", "John O'Brien", "25", "38400 Baud", "1"},
    // Its line 36 is the chat handle: --alias is for the other writers.
    {"synchronet/DOOR.SYS", "alias", "Johnny", "25", "38400 Baud", "1"},
    {"synchronet-native/door.sys", "", "John O'Brien", "25", "38400 Baud", "1"},
    {"synchronet-native/door32.sys", "", "John Patrick O'Brien", "25", "38400 Baud", "1"},
    {"synchronet-native/door32.sys", "alias", "John O'Brien", "25", "38400 Baud", "1"},
    {"synchronet/DOOR32.SYS", "", "John Patrick O'Brien", "25", "38400 Baud", "1"},
    {"synchronet/DOOR32.SYS", "alias", "John O'Brien", "25", "38400 Baud", "1"},
    {"synchronet/DORINFO1.DEF", "", "John O'Brien", "25", "38400 BAUD,N,8,1", "1"},
    {"synchronet/node2/DORINFO2.DEF", "alias", "John O'Brien", "25", "38400 BAUD,N,8,1", "1"},
    {"synchronet/CHAIN.TXT", "", "John Patrick O'Brien", "25", "38400", "1"},
    {"synchronet/CHAIN.TXT", "alias", "John O'Brien", "25", "38400", "1"},
    {"synchronet/CALLINFO.BBS", "", "John O'Brien", "25", "38400 Baud", "1"},
    {"synchronet/SFDOORS.DAT", "", "John O'Brien", "25", "38400 Baud", "1"},
    {"synchronet/PCBOARD.SYS", "", "John O'Brien", "25", "Telne", "1"},
    {"enigma/DOOR.SYS", "", "John Patrick O'Brien", "256", "57600 Baud", "1"},
    {"enigma/DOOR.SYS", "alias 25", "John O'Brien", "25", "57600 Baud", "1"},
    // The first word on both name lines; graphics 2 meaning ANSI.
    {"enigma/DORINFO1.DEF", "", "John", "546", "57600", "2"},
    {"enigma/DORINFO1.DEF", "25 no-avatar", "John", "25", "57600", "1"},
    {"enigma/node11/DORINFOa.DEF", "25 no-avatar", "John", "25", "57600", "1"},
    {"enigma/door32.sys", "", "John Patrick O'Brien", "546", "115200 Baud", "1"},
    {"enigma/door32.sys", "alias 25", "John O'Brien", "25", "115200 Baud", "1"},
    // A floor of 60 minutes on telnet.
    {"wwiv/dorinfo1.def", "", "John O'Brien", "60", "0 BAUD,N,8,1", "1"},
    {"wwiv/door.sys", "", "John Patrick O'Brien", "60", "38400 Baud", "1"},
    {"wwiv/door.sys", "alias 25", "John O'Brien", "25", "38400 Baud", "1"},
    {"wwiv/chain.txt", "", "John Patrick O'Brien", "25", "KB", "1"},
    {"wwiv/chain.txt", "alias", "John O'Brien", "25", "KB", "1"},
    {"wwiv/callinfo.bbs", "", "John Patrick O'Brien", "60", "38400 Baud", "1"},
    // Seconds where the format has minutes.
    {"wwiv/pcboard.sys", "", "John O'Brien", "1440", "38400", "1"},
    {"wwiv/pcboard.sys", "25", "John O'Brien", "25", "38400", "1"},
    {"wwiv/door32.sys", "", "John Patrick O'Brien", "1440", "38400 Baud", "1"},
    {"wwiv/door32.sys", "alias 25", "John O'Brien", "25", "38400 Baud", "1"},
    {"mystic/DOOR.SYS", "", "John Patrick O'Brien", "25", "38400 Baud", "1"},
    {"mystic/DOOR.SYS", "alias", "John O'Brien", "25", "38400 Baud", "1"},
    {"mystic/DORINFO1.DEF", "", "John O'Brien", "25", "38400 BAUD,N,8,1", "1"},
    {"mystic/CHAIN.TXT", "", "John Patrick O'Brien", "25", "38400", "1"},
    {"mystic/CHAIN.TXT", "alias", "John O'Brien", "25", "38400", "1"},
    {"mystic/door32.sys", "", "John Patrick O'Brien", "25", "38400 Baud", "1"},
    {"mystic/door32.sys", "alias", "John O'Brien", "25", "38400 Baud", "1"},
};

class WriterMeant : public ::testing::TestWithParam<MeantCall> {};

TEST_P(WriterMeant, GivesThePlayerMinutesSpeedAndGraphics) {
    const MeantCall& c = GetParam();
    const DoorOptions options = optionsOf(c.options);
    WriterCall call(std::string("writers/") + c.file, options);
    EXPECT_EQ(call.exitCode, 0);
    std::string stored(c.name);
    stored.resize(25, ' ');
    EXPECT_EQ(call.node.table().row(3).name, stored);
    const CallerInfo caller = call.caller(options);
    EXPECT_EQ(caller.minutesLeft, c.minutes);
    EXPECT_EQ(caller.baudText, c.speed);
    EXPECT_EQ(caller.graphicsFlag, c.graphics);
}

INSTANTIATE_TEST_SUITE_P(Writers, WriterMeant, ::testing::ValuesIn(kMeantCalls), [](const auto& info) {
    return caseName(std::string(info.param.file) + " " + info.param.options);
});

// Every file of the writers' folder has its row above.
TEST(WriterMeant, EveryWriterFileIsInTheTable) {
    std::ifstream manifest(std::string(DW_FIXTURE_DIR) + "/dropfiles/writers/MANIFEST.tsv");
    std::string line;
    std::getline(manifest, line);  // the heading
    std::size_t files = 0;
    while (std::getline(manifest, line)) {
        const std::string file = line.substr(0, line.find('\t'));
        ++files;
        bool listed = false;
        for (const MeantCall& c : kMeantCalls) listed = listed || file == c.file;
        EXPECT_TRUE(listed) << file;
    }
    EXPECT_EQ(files, 24u);
}

}  // namespace
}  // namespace dw::test
