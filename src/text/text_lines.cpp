/*
 * Cuts a text into lines without their line ends, and strips the padding from fixed-width fields.
 */
#include "text/text_lines.h"

namespace dw {

std::vector<std::string> splitTextLines(std::string_view text) {
    if (const auto eof = text.find('\x1a'); eof != std::string_view::npos) text = text.substr(0, eof);
    std::vector<std::string> lines;
    std::size_t start = 0;
    // A line end at the very end adds no empty line, and an empty text gives no lines.
    while (start < text.size()) {
        const std::size_t end = text.find_first_of("\r\n", start);
        if (end == std::string_view::npos) {
            lines.emplace_back(text.substr(start));
            break;
        }
        lines.emplace_back(text.substr(start, end - start));
        start = end + 1;
        // CR LF counts as one end: "a\r\n\nb" gives "a", "" and "b".
        if (text[end] == '\r' && start < text.size() && text[start] == '\n') ++start;
    }
    return lines;
}

std::string withoutTrailingBlanks(std::string_view text) {
    const std::size_t end = text.find_last_not_of(' ');
    return std::string(end == std::string_view::npos ? std::string_view{} : text.substr(0, end + 1));
}

}  // namespace dw
