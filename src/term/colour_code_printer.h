#pragma once
// The game's printers: texts with "@X" colour codes, and rainbow texts.
#include <optional>
#include <string_view>

#include "term/printer.h"

namespace dw {

struct ColourPair {
    int foreground;
    int background;
    friend bool operator==(const ColourPair&, const ColourPair&) = default;
};

// The colours of the two characters after "@X": background digit (any
// other character is 0), foreground digit or code minus 55 for letters.
// nullopt when the code is cut off or names no PC colour.
std::optional<ColourPair> colourCodeColours(char background, char foreground);

// Moves to row and column, then prints text in runs between colour codes;
// "@@" prints one "@" (text/colour_code_escape.h), any other "@" not
// followed by "X" is dropped.
void printWithCodes(Printer& out, std::string_view text, int row, int column);

// Prints text one character at a time in the bright colours 10 to 15.
void printRainbow(Printer& out, std::string_view text);

}  // namespace dw
