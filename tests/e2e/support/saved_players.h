#pragma once
// The player rows of a DUCTW.DAT the door saved, read the way the file is
// laid out: 75 records of 57 bytes, little-endian.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "harness/node_folder.h"

namespace dw::e2e {

inline constexpr std::size_t kDataFileSize = 75 * 57;

struct SavedPlayer {
    std::string name;  // as stored: 25 characters, blank-padded
    std::int32_t weekScore = 0;
    std::int32_t bestScore = 0;
    std::string dayFlags;  // character d for weekday d, "2" when played
};

// The row stored under name (rows 3 to 75), if any.
std::optional<SavedPlayer> savedPlayer(std::string_view dataFile, std::string_view name);
// Today's weekday as the door counts it: 1 = Sunday to 7 = Saturday.
int todayNumber();
// After a visit that played today: the node's DUCTW.DAT is whole, holds
// the row of name and marks today played; the row goes into saved. The
// failure says which of those is missing.
testing::AssertionResult playedToday(const harness::NodeFolder& node, std::string_view name, SavedPlayer& saved);

}  // namespace dw::e2e
