/*
 * Checks that cursorPlaceOf turns a packed key into a row and column, or into nothing when the
 * sequence isn't a plain cursor position.
 */
#include "term/local_screen_codes.h"

#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <string_view>

namespace dw::local_screen {
namespace {

// The key of the bytes after ESC[ up to the final byte, as the fast path
// hands it over, and the final byte's place.
std::optional<CursorPlace> placeOf(std::string_view sequence) {
    // Starts at zero so the bytes past a short sequence are known. The sequence must hold one to
    // eight bytes: more would overrun the key, and an empty one would make size() - 1 wrap.
    std::uint64_t key = 0;
    std::memcpy(&key, sequence.data(), sequence.size());
    return cursorPlaceOf(key, sequence.size() - 1);
}

TEST(LocalScreenCodes, CursorPlacesFromTheirKeys) {
    struct Case {
        std::string_view sequence;
        std::optional<std::pair<int, int>> place;
    };
    // An empty or zero value counts as 1, so "00;09H" gives row 1, column 9. Three digits, a third
    // value or another final byte gives no place.
    const Case cases[] = {
        {"H", {{1, 1}}},          {"f", {{1, 1}}},          {"5H", {{5, 1}}},       {"12;34H", {{12, 34}}},
        {"25;80f", {{25, 80}}},   {";7H", {{1, 7}}},        {"7;H", {{7, 1}}},      {";H", {{1, 1}}},
        {"0;0H", {{1, 1}}},       {"00;09H", {{1, 9}}},     {"99;99H", {{99, 99}}}, {"1;2;3H", std::nullopt},
        {"123;1H", std::nullopt}, {"1;123H", std::nullopt}, {"1:2H", std::nullopt}, {"12;34m", std::nullopt},
        {"5A", std::nullopt},     {";;H", std::nullopt},    {"100H", std::nullopt}, {"1;2H", {{1, 2}}},
    };
    for (const Case& c : cases) {
        const std::optional<CursorPlace> place = placeOf(c.sequence);
        ASSERT_EQ(place.has_value(), c.place.has_value()) << c.sequence;
        if (place) {
            EXPECT_EQ(place->row, c.place->first) << c.sequence;
            EXPECT_EQ(place->column, c.place->second) << c.sequence;
        }
    }
}

}  // namespace
}  // namespace dw::local_screen
