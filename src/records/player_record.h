#pragma once
// One 57-byte record of the player data file, encoded field by field in
// little-endian whatever the host, never by copying a packed struct.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "records/serial_date.h"

namespace dw {

inline constexpr std::size_t kRecordSize = 57;
inline constexpr std::size_t kNameWidth = 25;
inline constexpr std::size_t kDayFlagsWidth = 8;
inline constexpr const char* kBlankName = "No One Yet";
inline constexpr const char* kNoDaysPlayed = "00000000";

struct PlayerRecord {
    std::string name;  // as read, with its blanks; a caller's own row may hold more than 25 until saved
    SerialDate weekStart = 0;
    std::int32_t weekScore = 0;
    std::int32_t bestScore = 0;
    SerialDate lastOn = 0;
    std::string dayFlags = kNoDaysPlayed;  // character d for weekday d, "0" open, "2" played
    friend bool operator==(const PlayerRecord&, const PlayerRecord&) = default;
};

// A name in its 25-character form: cut when longer, blank-padded when shorter.
std::string nameField(std::string_view name);

// "No One Yet" with nobody's scores.
PlayerRecord blankRecord(SerialDate weekStart, SerialDate lastOn);

std::string encodeRecord(const PlayerRecord& record);
// bytes must hold at least kRecordSize bytes; the rest is ignored.
PlayerRecord decodeRecord(std::string_view bytes);

}  // namespace dw
