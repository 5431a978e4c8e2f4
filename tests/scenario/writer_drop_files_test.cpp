// Whole calls from the drop files of real BBS packages
// (fixtures/dropfiles/writers, with MANIFEST.tsv): every file the door read
// as its writer meant keeps giving the same DUCTW.DAT, byte for byte, and
// the same status line.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>

#include "support/visit_run.h"

namespace dw::test {
namespace {

std::string writerFile(const std::string& name) {
    std::ifstream in(std::string(DW_FIXTURE_DIR) + "/dropfiles/" + name, std::ios::binary);
    EXPECT_TRUE(in) << "missing fixture " << name;
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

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

class WriterDropFile : public ::testing::TestWithParam<KeptCall> {};

// One load of three pieces and the end of play, typed at the console.
TEST_P(WriterDropFile, GivesTheSameScoresFileAndStatusLine) {
    const KeptCall& c = GetParam();
    const std::string path = std::string("/bbs/") + c.file;
    Node node;
    node.machine.files[path] = writerFile(c.file);
    for (const std::string& key : join({{"3"}, loadKeys({"B0", "C1", "D2"}), {"n", "n"}})) {
        node.machine.localTextWhenIdle(key);
    }
    Door door(node.machine, path);
    EXPECT_EQ(door.run(), 0);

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

INSTANTIATE_TEST_SUITE_P(Kept, WriterDropFile, ::testing::ValuesIn(kKeptCalls));

}  // namespace
}  // namespace dw::test
