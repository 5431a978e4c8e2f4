#pragma once
// The game screen of one load: the load start, the placing loop with its
// prompts and the leak test, each move shown as the load model answers it.
// The visit loop drives it and decides what follows each load.
#include <optional>

#include "game/load.h"
#include "screens/game_screen.h"
#include "term/terminal.h"

namespace dw {

// How a load's placing came to an end; every one goes on to the leak test.
enum class LoadOutcome {
    GridFull,    // the last empty cell was filled
    TruckEmpty,  // the last piece was placed or killed
    Done,        // X, confirmed
    Quit,        // Q, confirmed: the day's play is stopped
};

class PlayScreen {
public:
    PlayScreen(Terminal& term, Load& load) : term_(term), load_(load) {}
    PlayScreen(const PlayScreen&) = delete;
    PlayScreen& operator=(const PlayScreen&) = delete;

    // One load: the load start (shuffle, start pipe, side panel with the
    // load's own LoadsToday) and the placing loop until the load is over.
    LoadOutcome playLoad(const SidePanelValues& panel);

    // Lets the fluid run from the start pipe, scores and repaints what it
    // passes, adds the full-grid bonus and empties the board. Safe to call
    // again after the leave event cut a walk or a load short.
    void leakTest();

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
    std::optional<LoadOutcome> placeAt(int row);
    // K: the current piece is thrown away without a question.
    std::optional<LoadOutcome> kill();
    // The endings' messages before the leak test.
    LoadOutcome gridFull();
    LoadOutcome truckEmpty();
    // Clears the message rows and shows the full-grid bonus.
    void finishLeakTest(int flowCount);
    // The load's running score beside "Score :".
    void showScore();

    Terminal& term_;
    Load& load_;
};

}  // namespace dw
