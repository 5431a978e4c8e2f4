#include "term/colour_code_printer.h"

#include <string>

namespace dw {

namespace {
int digitValue(char c) { return c >= '0' && c <= '9' ? c - '0' : 0; }
}  // namespace

std::optional<ColourPair> colourCodeColours(char background, char foreground) {
    const auto code = static_cast<unsigned char>(foreground);
    const int fg = code <= 57 ? digitValue(foreground) : code - 55;
    // Letters past "F" would name no colour; such a code is ignored.
    if (fg > 15) return std::nullopt;
    return ColourPair{fg, digitValue(background)};
}

void printWithCodes(Printer& out, std::string_view text, int row, int column) {
    out.kitLocate(row, column);
    std::string pending;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '@') {
            pending += text[i];
            continue;
        }
        // "@@" is a text's own "@" (escapeColourCodes), shown as it is.
        if (i + 1 < text.size() && text[i + 1] == '@') {
            pending += text[++i];
            continue;
        }
        if (!pending.empty()) {
            out.kitPrint(pending);
            pending.clear();
        }
        if (i + 1 < text.size() && text[i + 1] == 'X') {
            // A code cut off by the end of the text is dropped whole.
            if (i + 3 < text.size()) {
                if (const auto colours = colourCodeColours(text[i + 2], text[i + 3])) {
                    out.kitSetColour(colours->foreground, colours->background);
                }
            }
            i += 3;
        }
        // Otherwise the "@" alone is dropped.
    }
    if (!pending.empty()) out.kitPrint(pending);
}

void printRainbow(Printer& out, std::string_view text) {
    int colour = 9;
    for (const char c : text) {
        if (++colour > 15) colour = 10;
        out.kitSetColour(colour, 0);
        out.kitPrint(std::string_view(&c, 1));
    }
}

}  // namespace dw
