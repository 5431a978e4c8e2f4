#pragma once
// The main menu's three forms: A over the title, B under the score board,
// C under the instructions. Each names the keys it accepts.
#include <string>

#include "term/terminal.h"

namespace dw {

enum class MenuForm {
    Title,              // A: keys 1 to 4
    AfterScores,        // B: keys 1, 3, 4
    AfterInstructions,  // C: keys 2, 3, 4
};

// Draws the form and leaves the cursor where the choice is typed; returns
// the keys it accepts.
std::string drawMenuForm(Terminal& term, MenuForm form);

// Polls for a key of the valid set, upper-cased. Other keys are dropped
// without an echo. Sleeps between polls.
char readMenuChoice(Terminal& term, const std::string& validKeys);

}  // namespace dw
