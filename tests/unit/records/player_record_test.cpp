/*
 * Pins the byte layout of a player record and of the 75-record score table built from it. Encoding
 * is compared with a stored binary fixture as well as with its own decoding, so a change made to
 * both directions alike still shows up. A record takes 57 bytes: 25 of name, an 8-byte date, two
 * 4-byte scores, another 8-byte date and 8 day flags.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "records/data_file.h"
#include "records/player_record.h"
#include "support/records_rows.h"

namespace dw::test {
namespace {

std::string fixture(const std::string& name) {
    // Binary mode keeps line-end translation away from the record's bytes. A file that cannot be
    // opened reads as an empty string, which the size assertion in the golden test catches.
    std::ifstream in(std::string(DW_FIXTURE_DIR) + "/records/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The golden record: "Ann Smith" in the week of Sunday 13 December 2026,
// 70000 points (past 16 bits), a negative best score, last on Thursday
// 17 December at 10:30, Sunday, Tuesday and Thursday played.
PlayerRecord goldenRecord() {
    // The fraction .4375 of a day is 10.5 hours. The name is written out to its full 25 characters
    // because decoding keeps the padding.
    return PlayerRecord{"Ann Smith                ", 46369.0, 70000, -4525, 46373.4375, "22020000"};
}

TEST(RecordsCodec, GoldenRecordBytes) {
    const std::string golden = fixture("player_record.bin");
    ASSERT_EQ(golden.size(), kRecordSize);
    EXPECT_EQ(encodeRecord(goldenRecord()), golden);
    EXPECT_EQ(decodeRecord(golden), goldenRecord());
}

TEST(RecordsCodec, NameFieldIsCutOrPadded) {
    PlayerRecord record = goldenRecord();
    record.name = "Bartholomew Fitzgerald-Smythe";  // 29 characters
    EXPECT_EQ(encodeRecord(record).substr(0, 25), "Bartholomew Fitzgerald-Sm");
    record.name = "Al";
    EXPECT_EQ(encodeRecord(record).substr(0, 25), "Al" + std::string(23, ' '));
    EXPECT_EQ(decodeRecord(encodeRecord(record)).name, "Al" + std::string(23, ' '));
}

TEST(RecordsCodec, BlankRecord) {
    const std::string bytes = encodeRecord(blankRecord(46369.0, 46369.0));
    EXPECT_EQ(bytes.substr(0, 25), "No One Yet               ");
    // Both scores lie at offsets 33 to 40, between the two dates; the flags start at 49.
    EXPECT_EQ(bytes.substr(33, 8), std::string(8, '\0'));  // no points, no best score
    EXPECT_EQ(bytes.substr(49), "00000000");
}

TEST(RecordsCodec, TableRoundTrip) {
    ScoreTable table = tableWith({playerRow("Ann Smith", 900, "22000000", 500), playerRow("Bob", -3, "00002000")});
    table.row(2) = goldenRecord();
    table.row(75) = playerRow("Last Place", 1, "20000000");
    const std::string bytes = encodeScoreTable(table);
    ASSERT_EQ(bytes.size(), 4275u);
    EXPECT_EQ(bytes.substr(57, 57), fixture("player_record.bin"));  // record 2 at offset 57
    // Record r starts at (r - 1) * 57, so record 75 starts at 4218 and ends with the table at
    // 4275.
    EXPECT_EQ(bytes.substr(74 * 57, 10), "Last Place");
    const auto back = decodeScoreTable(bytes);
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, table);
}

// One byte too few, one too many and no bytes at all each give an empty result instead of a
// partial table.
TEST(RecordsCodec, OnlyExactly75RecordsDecode) {
    const std::string bytes = encodeScoreTable(tableWith({}));
    EXPECT_FALSE(decodeScoreTable(bytes.substr(0, 4274)));
    EXPECT_FALSE(decodeScoreTable(bytes + "x"));
    EXPECT_FALSE(decodeScoreTable(""));
}

}  // namespace
}  // namespace dw::test
