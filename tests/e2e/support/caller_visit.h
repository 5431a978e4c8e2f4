#pragma once
// The caller's keys for the steps of a visit, typed over the link; each
// step waits until the caller has received the door's answer to it.
#include <gtest/gtest.h>

#include <optional>
#include <string_view>

#include "support/door_session.h"
#include "support/game_screen_reader.h"

namespace dw::e2e {

// Who plays: the caller over the link, or the sysop at the console of a
// door started with no drop file.
enum class VisitSide { Caller, Console };

class CallerVisit {
public:
    explicit CallerVisit(DoorSession& door, VisitSide side = VisitSide::Caller) : door_(door), side_(side) {}

    // The screen of the one who plays.
    const VtermScreen& screen() const { return side_ == VisitSide::Caller ? door_.caller() : door_.console(); }

    // The main menu over the title screen.
    void reachMenu();
    // "3": the game screen, waiting for the first row.
    void startLoad();
    // The menu, the game screen and a piece at A0: a load under way.
    void playFirstPiece();
    // A row letter, a column digit and "y" at the Sure prompt; then the
    // next row prompt (the same piece again when the cell was taken).
    void place(const GridCell& cell);
    // "k": the piece offered now is thrown away for the next one.
    void kill();
    // Kills pieces until a cross is offered, then lays it where the start
    // pipe's fluid runs first, so the leak test scores it. Gives the start pipe.
    StartPipe layCrossAtOutlet();
    // "x" and "y": the leak test, then "Play Another One? ".
    void finishLoad();
    // "n" at "Play Another One? ": the end of the visit up to its question
    // "WANT TO SEE THE SCORES?", after about ten seconds of pauses.
    void stopPlaying();
    // "y": the score board, waiting for any key.
    void showScores();
    // The key after the score board, or "n" instead of the board: the goodbye.
    void leaveScores(char key);
    // "q" at a row prompt: the quit question.
    void askToQuit();
    // The load's score on the game screen ("This Game:").
    std::optional<int> loadScore() const;

private:
    void type(std::string_view keys);
    void typeAndExpect(std::string_view keys, std::string_view answer);
    // Keys that use a pipe, or none for the first prompt of a load.
    void typeAndExpectRowPrompt(std::string_view keys, int pipesMore);

    DoorSession& door_;
    VisitSide side_;
    int pipesUsed_ = 0;
};

// Waits up to a few seconds for the console to show what the caller sees on
// rows 1 to 23, then tells where the two screens differ, if they do.
testing::AssertionResult consoleShowsCallerScreen(DoorSession& door);

inline constexpr const char* kRowPrompt = "Grid Row(A-J)    ? ";
inline constexpr const char* kGoodbyeText = "Ned Vantrel thanks you for playing Ductwright.";

}  // namespace dw::e2e
