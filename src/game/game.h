#pragma once
// The puzzle of one visit: the board, the truck and the per-load and per-day
// values, the play loop of a load and the leak test that scores it. The
// visit loop drives it and decides what follows each load.
#include <cstdint>
#include <optional>

#include "game/board.h"
#include "game/game_screen.h"
#include "game/pipe_random.h"
#include "game/start_pipe.h"
#include "game/truck.h"
#include "term/kit.h"

namespace dw {

// How a load's placing came to an end; every one goes on to the leak test.
enum class LoadOutcome {
    GridFull,    // the last empty cell was filled
    TruckEmpty,  // the last piece was placed or killed
    Done,        // X, confirmed
    Quit,        // Q, confirmed: playEndState is Stopped
};

enum class PlayEndState {
    NotEnded = 0,
    LimitReached = 1,  // the day's loads are used up
    Stopped = 2,       // the caller quit, stopped or declined to go on
};

// The values of the day and of the load in progress, readable and
// resettable by the visit loop and the load end.
struct PlayValues {
    int LoadsToday = 0;
    int PipesUsed = 0;
    int GridsUsed = 0;
    std::int32_t LoadScore = 0;
    PlayEndState playEndState = PlayEndState::NotEnded;
};

class Game {
public:
    explicit Game(Kit& kit, std::uint64_t seed = PipeRandom::kFirstSeed) : kit_(kit), random_(seed) {}
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    // The shaded frame and the title; after the screen was cleared.
    void drawFrame();
    void drawSidePanel(const SidePanelValues& values);
    void clearPromptRows(int column);

    // A new day of play: the day's and the load's values start again.
    void startDay();

    // One load: the load start (shuffle, start pipe, side panel with the
    // game's own LoadsToday) and the placing loop until the load is over.
    LoadOutcome playLoad(const SidePanelValues& panel);

    // Lets the fluid run from the start pipe, scores and repaints what it
    // passes, adds the full-grid bonus and empties the board. Safe to call
    // again after the leave event cut a walk or a load short: the walk
    // starts over from the score the load had before it.
    void leakTest();

    PlayValues values;

    const Board& board() const { return board_; }
    // The board in play, for setting one up by hand.
    Board& board() { return board_; }
    const Truck& truck() const { return truck_; }
    const StartPipe& startPipe() const { return start_; }

private:
    // Grid labels, the load counted, the panel, the shuffle and the start pipe.
    void startLoad(SidePanelValues panel);
    // The shuffle with its delivery count in the Pipes Left place.
    void shuffleTruck();
    void placeStartPipe();
    // Pipes Used, Pipes Left and Grids Used.
    void showCounters();
    // The placing loop; returns once the load is over.
    LoadOutcome placePieces();
    // The column prompt, the Sure prompt and the placing; none means back
    // to the row prompt.
    std::optional<LoadOutcome> placeAt(int rowKey);
    // K: the current piece is thrown away without a question.
    std::optional<LoadOutcome> kill();
    // The endings' messages before the leak test.
    LoadOutcome gridFull();
    LoadOutcome truckEmpty();
    // Clears the message rows, adds the full-grid bonus and empties the board.
    void finishLeakTest(int flowCount);
    // The load's running score beside "Score :".
    void showScore();

    Kit& kit_;
    PipeRandom random_;
    Board board_;
    Truck truck_;
    StartPipe start_;
    // The score before the walk under way, for a walk the leave event cut short.
    std::optional<std::int32_t> scoreBeforeWalk_;
};

}  // namespace dw
