/*
 * Copies the name and blanks control bytes in place, so its length stays the same.
 */
#include "text/printable_name.h"

namespace dw {

std::string printableName(std::string_view name) {
    std::string result(name);
    for (char& c : result) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 32 || byte == 127) c = ' ';
    }
    return result;
}

}  // namespace dw
