/*
 * Copies the text, putting a second "@" before each one: "a@b" becomes "a@@b".
 */
#include "text/colour_code_escape.h"

namespace dw {

std::string escapeColourCodes(std::string_view text) {
    std::string escaped;
    escaped.reserve(text.size());
    for (const char c : text) {
        if (c == kColourCodeStart) escaped += kColourCodeStart;
        escaped += c;
    }
    return escaped;
}

}  // namespace dw
