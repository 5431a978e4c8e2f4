#pragma once
// A table case's text as the name of its test, which may hold only letters,
// digits and underscores, so that ctest lists it in a line a terminal shows:
// "writers/synchronet/DOOR.SYS" is writers_synchronet_DOOR_SYS.
#include <string>
#include <string_view>

namespace dw::test {

inline std::string caseName(std::string_view text) {
    std::string name;
    for (const char c : text) {
        const bool kept = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (kept) {
            name += c;
        } else if (!name.empty() && name.back() != '_') {
            name += '_';
        }
    }
    while (!name.empty() && name.back() == '_') name.pop_back();
    return name;
}

}  // namespace dw::test
