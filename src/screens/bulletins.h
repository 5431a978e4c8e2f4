#pragma once
// The two bulletin files the BBS shows its callers: the score board plain
// and colour-coded, each written whole; "NONE" switches one off.
#include "door/game_config.h"
#include "records/player_values.h"
#include "term/terminal.h"

namespace dw {

struct BulletinsWritten {
    bool ansiSkipped = false;  // the colour-coded one is off: the last message stays at row 22
    bool failed = false;       // a bulletin could not be written; the sysop was told
};

// Tells the caller which bulletin is being written, waits 2 seconds for
// each, and writes it from the table in memory.
BulletinsWritten writeBulletins(Terminal& term, const GameConfig& config, const VisitRecords& records);

}  // namespace dw
