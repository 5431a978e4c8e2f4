#pragma once
// The game's message area: rows 20 to 22 from the message column.
#include "screens/game_screen.h"
#include "term/colour_code_printer.h"
#include "term/terminal.h"

namespace dw {

inline constexpr int kLastMessageRow = 22;

// Blanks rows 20 to 22 from the message column, in yellow.
inline void clearMessageRows(Terminal& term) {
    for (int row = 20; row <= kLastMessageRow; ++row) {
        printWithCodes(term, "@X0E                        ", row, kMessageColumn);
    }
}

}  // namespace dw
