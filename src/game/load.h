#pragma once
// The puzzle of one visit as a model: the board, the truck, the start pipe
// and the per-load and per-day values, with what each move does to them.
// It draws nothing and waits for nothing; the play screen asks the caller
// and shows the outcomes.
#include <cstdint>
#include <functional>
#include <optional>

#include "game/board.h"
#include "game/leak_walk.h"
#include "game/pipe_random.h"
#include "game/placement.h"
#include "game/start_pipe.h"
#include "game/truck.h"

namespace dw {

// The values of the day and of the load in progress, readable and
// resettable by the visit loop and the load end.
struct PlayValues {
    int LoadsToday = 0;
    int PipesUsed = 0;
    int GridsUsed = 0;
    std::int32_t LoadScore = 0;
};

// Points added when the fluid reached every cell of the grid.
inline constexpr std::int32_t kFullGridBonus = 1000;

class Load {
public:
    explicit Load(std::uint64_t seed = PipeRandom::kFirstSeed) : random_(seed) {}
    Load(const Load&) = delete;
    Load& operator=(const Load&) = delete;

    // A new day of play: the day's and the load's values start again.
    void startDay();
    // A new load: counted, its values and the board start again.
    void begin();
    // Fills the truck (see Truck::shuffle); the first grid is in use.
    void deliver(const std::function<ClockReading()>& clock, const std::function<void(int)>& showCount);
    // Chooses the start pipe and puts it on the board.
    const StartPipe& placeStartPipe();

    // The current piece into cell 1..100; a placed piece counts as a pipe
    // and a grid used. An occupied cell changes nothing.
    PlaceOutcome place(int cell);
    // The current piece thrown away; it counts as a pipe used.
    KillOutcome kill();

    // The leak test's scoring. A walk over the board as it stands; a walk
    // the leave event cut short starts over from the score the load had
    // before it, so its points count once.
    LeakWalk startLeakTest();
    void addFlowPoints(int points) { values.LoadScore += points; }
    // Adds kFullGridBonus when the fluid reached every cell; says whether it did.
    bool addFullGridBonus(int flowCount);
    // The board is emptied only now, so that a cut walk can run again on it.
    void endLeakTest();

    PlayValues values;

    const Board& board() const { return board_; }
    // The board in play, for setting one up by hand.
    Board& board() { return board_; }
    const Truck& truck() const { return truck_; }
    const StartPipe& startPipe() const { return start_; }

private:
    // Every value of the load from nothing and an empty board; the day's count of loads as given.
    void startOver(int loadsToday);

    PipeRandom random_;
    Board board_;
    Truck truck_;
    StartPipe start_;
    // The score before the walk under way, for a walk the leave event cut short.
    std::optional<std::int32_t> scoreBeforeWalk_;
};

}  // namespace dw
