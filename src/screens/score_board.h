#pragma once
// The score board: last week's champion, the highest weekly score ever and
// the ten leading players of the week in a framed table of 19 lines, for
// the two bulletin files and for the screen.
#include <cstdint>
#include <string>
#include <vector>

#include "door/game_config.h"
#include "records/player_values.h"
#include "term/terminal.h"

namespace dw {

enum class ScoreBoardMode {
    AsciiBulletin = 1,  // the plain bulletin: no colour codes
    AnsiBulletin = 2,   // the colour-coded bulletin: "@X" codes written as text
    Screen = 3,         // the caller's screen
};

inline constexpr int kScoreBoardLines = 19;

// The 19 lines, with the colour codes of the mode.
std::vector<std::string> scoreBoardLines(ScoreBoardMode mode, const std::string& championName,
                                         std::int32_t championScore, const ScoreTable& table, SerialDate thisWeekStart);

// The board's lines as a file: each line ends in CR LF.
std::string scoreBoardFile(const std::vector<std::string>& lines);

// Sends the board to the mode's destination: the bulletin file at its
// configured path, written whole, or the screen. False when a bulletin
// file could not be written; it is then left as it was.
bool buildScoreBoard(Terminal& term, const GameConfig& config, ScoreBoardMode mode, const VisitRecords& records);

// The board on a cleared screen; it waits for nothing.
void showScores(Terminal& term, const VisitRecords& records);

}  // namespace dw
