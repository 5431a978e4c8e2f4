#pragma once
// The game's own way out of a call: the goodbye screen, then back to the BBS.
#include "door/game_config.h"
#include "door/visit_supervision.h"
#include "term/terminal.h"

namespace dw {

// Clears the screen, greets on the days around Christmas, thanks the caller,
// names the BBS and returns to it with the leave event disabled.
[[noreturn]] void sayGoodbye(Terminal& term, VisitSupervision& supervisor, const GameConfig& config);

// True on 23, 24 and 25 December.
bool christmasDay(const DateTime& date);

}  // namespace dw
