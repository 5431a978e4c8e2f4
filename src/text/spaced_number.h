#pragma once
// How the game shows every counter and score: one leading blank for a
// number that is not negative, a minus sign for one that is.
#include <string>

namespace dw {

inline std::string spacedNumber(long value) {
    std::string digits = std::to_string(value);
    return value < 0 ? digits : " " + digits;
}

}  // namespace dw
