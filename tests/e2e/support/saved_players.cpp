/*
 * Looks a player up by name in the raw bytes of a saved data file; the check for today tests the
 * file's size before that lookup, then picks the day's flag by the local weekday.
 */
#include "support/saved_players.h"

#include <ctime>

namespace dw::e2e {

namespace {

constexpr std::size_t kRecordSize = 57;
constexpr std::size_t kNameWidth = 25;
constexpr std::size_t kFirstPlayerRow = 3;

std::int32_t littleEndian32(std::string_view bytes, std::size_t at) {
    std::uint32_t value = 0;
    // Starts at the highest byte, so 19 00 00 00 (hex) gives 25; the unsigned cast keeps a byte of
    // 80 hex or more from spreading its sign.
    for (std::size_t i = 4; i-- > 0;) value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
    return static_cast<std::int32_t>(value);
}

}  // namespace

std::optional<SavedPlayer> savedPlayer(std::string_view dataFile, std::string_view name) {
    // Cut or padded to the full field, so the start of a longer name does not match.
    std::string field(name.substr(0, kNameWidth));
    field.resize(kNameWidth, ' ');
    // Rows count from 1: row 3 starts at byte 114. Testing the row's end skips a cut-off last
    // record, which keeps the fixed offsets below in range.
    for (std::size_t row = kFirstPlayerRow; row * kRecordSize <= dataFile.size(); ++row) {
        const std::string_view record = dataFile.substr((row - 1) * kRecordSize, kRecordSize);
        if (record.substr(0, kNameWidth) != field) continue;
        return SavedPlayer{std::string(record.substr(0, kNameWidth)), littleEndian32(record, 33),
                           littleEndian32(record, 37), std::string(record.substr(49, 8))};
    }
    return std::nullopt;
}

int todayNumber() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return local.tm_wday + 1;
}

// On failure saved keeps its old value.
testing::AssertionResult playedToday(const harness::NodeFolder& node, std::string_view name, SavedPlayer& saved) {
    const std::optional<std::string> data = node.read("DUCTW.DAT");
    if (!data) return testing::AssertionFailure() << "no DUCTW.DAT";
    if (data->size() != kDataFileSize) return testing::AssertionFailure() << "DUCTW.DAT has " << data->size() << " bytes";
    const std::optional<SavedPlayer> row = savedPlayer(*data, name);
    if (!row) return testing::AssertionFailure() << "no row of " << name;
    if (row->dayFlags[static_cast<std::size_t>(todayNumber() - 1)] != '2') {
        return testing::AssertionFailure() << "today is not marked played: " << row->dayFlags;
    }
    saved = *row;
    return testing::AssertionSuccess();
}

}  // namespace dw::e2e
