/*
 * Turns a record into 57 bytes and back. encodeRecord appends the fields in order and uses no
 * offsets, while decodeRecord reads at the fixed offsets below, so a change to a width or to the
 * order has to be made in both. Names and flags are forced to their widths on the way out and kept
 * with their padding on the way in.
 */
#include "records/player_record.h"

#include <bit>

namespace dw {

namespace {

constexpr std::size_t kWeekStartAt = 25;
constexpr std::size_t kWeekScoreAt = 33;
constexpr std::size_t kBestScoreAt = 37;
constexpr std::size_t kLastOnAt = 41;
constexpr std::size_t kDayFlagsAt = 49;

// Lowest byte first: 258 in 4 bytes becomes 2, 1, 0, 0.
void putUnsigned(std::string& out, std::uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

std::uint64_t getUnsigned(std::string_view in, std::size_t at, int bytes) {
    std::uint64_t value = 0;
    for (int i = bytes - 1; i >= 0; --i) {
        // Without the cast a byte of 128 or more could be negative as a char and set all the
        // higher bits.
        value = (value << 8) | static_cast<unsigned char>(in[at + static_cast<std::size_t>(i)]);
    }
    return value;
}

std::string fixedField(std::string_view text, std::size_t width, char pad) {
    std::string field(text.substr(0, width));
    field.resize(width, pad);
    return field;
}

}  // namespace

std::string nameField(std::string_view name) { return fixedField(name, kNameWidth, ' '); }

PlayerRecord blankRecord(SerialDate weekStart, SerialDate lastOn) {
    return PlayerRecord{nameField(kBlankName), weekStart, 0, 0, lastOn, kNoDaysPlayed};
}

std::string encodeRecord(const PlayerRecord& record) {
    std::string out = nameField(record.name);
    out.reserve(kRecordSize);
    putUnsigned(out, std::bit_cast<std::uint64_t>(record.weekStart), 8);
    putUnsigned(out, static_cast<std::uint32_t>(record.weekScore), 4);
    putUnsigned(out, static_cast<std::uint32_t>(record.bestScore), 4);
    putUnsigned(out, std::bit_cast<std::uint64_t>(record.lastOn), 8);
    out += fixedField(record.dayFlags, kDayFlagsWidth, '0');
    return out;
}

PlayerRecord decodeRecord(std::string_view bytes) {
    PlayerRecord record;
    record.name = std::string(bytes.substr(0, kNameWidth));
    record.weekStart = std::bit_cast<double>(getUnsigned(bytes, kWeekStartAt, 8));
    // Going through 32 bits unsigned brings a negative score back: 4294967295 becomes -1.
    record.weekScore = static_cast<std::int32_t>(static_cast<std::uint32_t>(getUnsigned(bytes, kWeekScoreAt, 4)));
    record.bestScore = static_cast<std::int32_t>(static_cast<std::uint32_t>(getUnsigned(bytes, kBestScoreAt, 4)));
    record.lastOn = std::bit_cast<double>(getUnsigned(bytes, kLastOnAt, 8));
    record.dayFlags = std::string(bytes.substr(kDayFlagsAt, kDayFlagsWidth));
    return record;
}

}  // namespace dw
