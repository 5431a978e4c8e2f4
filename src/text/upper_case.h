#pragma once
// Upper case as DOS makes it: only the letters a to z change.
#include <string>
#include <string_view>

namespace dw {

inline std::string upperCase(std::string_view text) {
    std::string upper(text);
    for (char& c : upper) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return upper;
}

}  // namespace dw
