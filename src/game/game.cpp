/*
 * Runs one load of the puzzle up to the moment its placing ends. startLoad resets the load's
 * values, shuffles the truck and sets the start pipe; placePieces then prompts until a handler
 * returns an outcome, an empty one meaning that the player is asked again. Handlers change the
 * board or the truck first and repaint the counters afterwards. The board is still filled on
 * return, because the leak test has to walk it and empties it when done.
 */
#include "game/game.h"

#include "game/grid_geometry.h"
#include "game/placement.h"
#include "game/play_prompts.h"
#include "term/colour_code_printer.h"
#include "text/spaced_number.h"

namespace dw {

namespace {

// As wide as the column prompt, so the key echo lands in the same column.
constexpr const char* kRowPrompt = "@X0DGrid Row(A-J)    ? ";
constexpr const char* kColumnPrompt = "@X0DGrid Column(0-9) ? ";
// Colour of pieces as they are placed; the leak test repaints those the fluid passes in another.
constexpr const char* kPlacedColour = "@X3F";

constexpr int kPipesUsedRow = 6;
constexpr int kPipesLeftRow = 7;
constexpr int kGridsUsedRow = 8;

}  // namespace

// The dw:: is needed in these forwarders, since inside the class the member of the same name hides
// the free function.
void Game::drawFrame() { dw::drawFrame(kit_.out); }

void Game::drawSidePanel(const SidePanelValues& panel) { dw::drawSidePanel(kit_.out, panel); }

void Game::clearPromptRows(int column) { dw::clearPromptRows(kit_.out, column); }

void Game::startDay() {
    // This also puts playEndState back to NotEnded. The random generator is left alone, so a new
    // day continues its sequence and does not repeat the last one.
    values = PlayValues{};
    board_.clear();
    scoreBeforeWalk_.reset();
}

LoadOutcome Game::playLoad(const SidePanelValues& panel) {
    startLoad(panel);
    return placePieces();
}

void Game::startLoad(SidePanelValues panel) {
    KitOutput& out = kit_.out;
    drawGridLabels(out);
    ++values.LoadsToday;
    // Only a limit configured as 0 or less gets here; the load is played all the same.
    if (panel.gamesPerTurn < values.LoadsToday) {
        printWithCodes(out, "@X0C LIMIT " + spacedNumber(panel.gamesPerTurn) + " REACHED", 21, 43);
        out.kitBeep();
        kit_.input.pauseSeconds(5);
    }
    printWithCodes(out, "@X0FNext!", 4, kQueueColumn);
    printWithCodes(out, "@X0F NOW ", 10, kQueueColumn);
    // panel is a copy, so the game's own count replaces the caller's figure without changing the
    // caller's struct.
    panel.LoadsToday = values.LoadsToday;
    dw::drawSidePanel(out, panel);
    printWithCodes(out, "@X0EDelivering Pipes!", 5, kMessageColumn);
    values.LoadScore = 0;
    values.PipesUsed = 0;
    values.GridsUsed = 0;
    board_.clear();
    // A score kept from a walk that was cut short would otherwise become the starting score of
    // this load's leak test.
    scoreBeforeWalk_.reset();
    shuffleTruck();
    // The start pipe takes one cell and is counted before it is drawn, so 99 placed pieces bring
    // the count to 100.
    values.GridsUsed = 1;
    showCounters();
    showQueueBoxes(out, truck_, truck_.TruckCount());
    writeAt(out, 5, kMessageColumn, "Pipes All Here . ");
    placeStartPipe();
    showCounter(out, kGridsUsedRow, values.GridsUsed);
    showCounter(out, kPipesLeftRow, truck_.TruckCount());
    writeAt(out, 16, kMessageColumn, " Q to quit back to BBS  ");
    writeAt(out, 17, kMessageColumn, " K - Kills Now Pipe     ");
    writeAt(out, 18, kMessageColumn, " X when Done Playing    ");
    writeAt(out, 19, kMessageColumn, "Enter Your Co-ordinates ");
}

void Game::shuffleTruck() {
    const auto clock = [this] { return ClockReading{kit_.platform.now(), kit_.platform.biosTicks()}; };
    const auto showCount = [this](int count) { showCounter(kit_.out, kPipesLeftRow, count, "@X0D"); };
    truck_.shuffle(random_, clock, showCount);
    showCounter(kit_.out, kPipesLeftRow, truck_.TruckCount(), "@X0D");
}

void Game::placeStartPipe() {
    start_ = chooseStartPipe(random_, board_);
    const Picture& picture = StartGlyph(start_.kind);
    printWithCodes(kit_.out, kPlacedColour + picture.top, RowTop(start_.row), ColumnLeft(start_.column));
    printWithCodes(kit_.out, kPlacedColour + picture.bottom, RowTop(start_.row) + 1, ColumnLeft(start_.column));
    // The leak test finds the start pipe by its board value and not through start_, so without
    // this write there would be nothing to walk.
    board_.putStart(start_.cell(), start_.kind);
}

void Game::showCounters() {
    showCounter(kit_.out, kPipesUsedRow, values.PipesUsed);
    showCounter(kit_.out, kPipesLeftRow, truck_.TruckCount());
    showCounter(kit_.out, kGridsUsedRow, values.GridsUsed);
}

// Each turn clears and redraws the prompts, so a declined question or a refused cell simply leaves
// end empty and comes round again.
LoadOutcome Game::placePieces() {
    for (;;) {
        dw::clearPromptRows(kit_.out, kMessageColumn);
        printWithCodes(kit_.out, kRowPrompt, 20, kMessageColumn);
        const RowKey rowKey = readRowKey(kit_);
        std::optional<LoadOutcome> end;
        switch (rowKey.action) {
            case RowKey::Action::Quit:
                if (quitConfirmed(kit_)) {
                    values.playEndState = PlayEndState::Stopped;
                    end = LoadOutcome::Quit;
                }
                break;
            case RowKey::Action::Kill: end = kill(); break;
            case RowKey::Action::Done:
                if (surePrompt(kit_)) end = LoadOutcome::Done;
                break;
            case RowKey::Action::Row: end = placeAt(rowKey.row); break;
        }
        if (end) return *end;
    }
}

std::optional<LoadOutcome> Game::placeAt(int rowKey) {
    printWithCodes(kit_.out, kColumnPrompt, 21, kMessageColumn);
    const int columnNumber = readColumnNumber(kit_);
    // The question comes before the cell is looked at, so a player may confirm a cell that is then
    // refused; neither case changes a counter.
    if (!surePrompt(kit_)) return std::nullopt;
    // Row C and digit 4 arrive as row index 2 and column number 5, which gives cell 2 * 10 + 5 =
    // 25.
    const int cell = cellNumber(rowKey, columnNumber);
    // Taken before placing, which works on the truck: the picture drawn below must come from the
    // slot of the piece just placed, not from the one after it.
    const int slot = truck_.TruckCount();
    const PlaceOutcome outcome = placeCurrentPiece(board_, truck_, cell);
    // An occupied cell is refused without a word; the piece stays offered.
    if (outcome == PlaceOutcome::Occupied) return std::nullopt;
    drawCell(kit_.out, cell, truck_.PieceGlyph(slot), kPlacedColour);
    ++values.PipesUsed;
    ++values.GridsUsed;
    showCounters();
    if (outcome == PlaceOutcome::GridFull) return gridFull();
    if (outcome == PlaceOutcome::TruckEmpty) return truckEmpty();
    // Reached only when the load goes on; both endings above return without redrawing the queue.
    showQueueBoxes(kit_.out, truck_, truck_.TruckCount());
    return std::nullopt;
}

std::optional<LoadOutcome> Game::kill() {
    const KillOutcome outcome = killCurrentPiece(truck_);
    // GridsUsed stays as it is because no cell was filled: after 10 pieces placed and 2 killed,
    // PipesUsed is 12 and GridsUsed is 11.
    ++values.PipesUsed;
    showCounter(kit_.out, kPipesUsedRow, values.PipesUsed);
    showCounter(kit_.out, kPipesLeftRow, truck_.TruckCount());
    showQueueBoxes(kit_.out, truck_, truck_.TruckCount());
    if (outcome == KillOutcome::TruckEmpty) return truckEmpty();
    return std::nullopt;
}

// There is no pause here, unlike in truckEmpty: the text stays up while the leak test walks, and
// that test clears rows 16 to 21 when it finishes.
LoadOutcome Game::gridFull() {
    showCounter(kit_.out, kGridsUsedRow, values.GridsUsed);
    printWithCodes(kit_.out, "@X0F WELL DONE  .   ", 21, kMessageColumn);
    int row = 16;
    for (const char* line : {"  CONGRATULATIONS .   ", "You Have All The Grid ", "Filled. Hold On While ",
                             "We Test All The Joints", "  For Possible Leaks. ", "  CALCULATING  SCORES "}) {
        writeAt(kit_.out, row++, kMessageColumn, line);
    }
    return LoadOutcome::GridFull;
}

LoadOutcome Game::truckEmpty() {
    showCounter(kit_.out, kGridsUsedRow, values.GridsUsed);
    printWithCodes(kit_.out, "Truck Empty         ", 21, kMessageColumn);
    kit_.input.pauseSeconds(4);
    return LoadOutcome::TruckEmpty;
}

}  // namespace dw
