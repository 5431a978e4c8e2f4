/*
 * Plays one load on the screen, from the delivery to the last piece. startLoad readies the load
 * model and draws everything around it, then placePieces reads a row key per turn and hands it to
 * placeAt, kill or a confirmation. Each move changes the shared Load first and the screen is then
 * redrawn from it, so no count is kept here. A move returns an outcome only when it ends the load.
 */
#include "screens/play_screen.h"

#include "game/grid_geometry.h"
#include "screens/play_prompts.h"
#include "term/colour_code_printer.h"
#include "text/spaced_number.h"

namespace dw {

namespace {

// As wide as the column prompt, so the key echo lands in the same column.
constexpr const char* kRowPrompt = "@X0DGrid Row(A-J)    ? ";
constexpr const char* kColumnPrompt = "@X0DGrid Column(0-9) ? ";
constexpr const char* kPlacedColour = "@X3F";

constexpr int kPipesUsedRow = 6;
constexpr int kPipesLeftRow = 7;
constexpr int kGridsUsedRow = 8;

}  // namespace

LoadOutcome PlayScreen::playLoad(const SidePanelValues& panel) {
    startLoad(panel);
    return placePieces();
}

// The panel is taken by value because its LoadsToday is filled in here. That can only happen after
// begin(), which counts this load.
void PlayScreen::startLoad(SidePanelValues panel) {
    Printer& out = term_;
    drawGridLabels(out);
    load_.begin();
    PlayValues& values = load_.values;
    // Only a limit configured as 0 or less gets here; the load is played all the same.
    if (panel.gamesPerTurn < values.LoadsToday) {
        // The test is strict: with a limit of 3, a LoadsToday of 3 passes without this message.
        printWithCodes(out, "@X0C LIMIT " + spacedNumber(panel.gamesPerTurn) + " REACHED", 21, 43);
        out.kitBeep();
        term_.pauseSeconds(5);
    }
    printWithCodes(out, "@X0FNext!", 4, kQueueColumn);
    printWithCodes(out, "@X0F NOW ", 10, kQueueColumn);
    panel.LoadsToday = values.LoadsToday;
    drawSidePanel(out, panel);
    printWithCodes(out, "@X0EDelivering Pipes!", 5, kMessageColumn);
    shuffleTruck();
    showCounters();
    // The boxes show the truck's pieces in order, so they have to wait until the shuffle is over.
    showQueueBoxes(out, load_.truck(), load_.truck().TruckCount());
    writeAt(out, 5, kMessageColumn, "Pipes All Here . ");
    placeStartPipe();
    // Drawn a second time because the start pipe has gone onto the grid since showCounters ran.
    showCounter(out, kGridsUsedRow, values.GridsUsed);
    showCounter(out, kPipesLeftRow, load_.truck().TruckCount());
    writeAt(out, 16, kMessageColumn, " Q to quit back to BBS  ");
    writeAt(out, 17, kMessageColumn, " K - Kills Now Pipe     ");
    writeAt(out, 18, kMessageColumn, " X when Done Playing    ");
    writeAt(out, 19, kMessageColumn, "Enter Your Co-ordinates ");
}

void PlayScreen::shuffleTruck() {
    // Handed over as a function, so each call takes a fresh reading of the time and the ticks
    // while the delivery goes on.
    const auto clock = [this] { return ClockReading{term_.now(), term_.biosTicks()}; };
    const auto showCount = [this](int count) { showCounter(term_, kPipesLeftRow, count, "@X0D"); };
    load_.deliver(clock, showCount);
    // Puts the truck's own count in place of the last number shown during the delivery.
    showCounter(term_, kPipesLeftRow, load_.truck().TruckCount(), "@X0D");
}

void PlayScreen::placeStartPipe() {
    const StartPipe& start = load_.placeStartPipe();
    drawCell(term_, start.cell(), StartGlyph(start.kind), kPlacedColour);
}

void PlayScreen::showCounters() {
    showCounter(term_, kPipesUsedRow, load_.values.PipesUsed);
    showCounter(term_, kPipesLeftRow, load_.truck().TruckCount());
    showCounter(term_, kGridsUsedRow, load_.values.GridsUsed);
}

LoadOutcome PlayScreen::placePieces() {
    for (;;) {
        clearPromptRows(term_, kMessageColumn);
        printWithCodes(term_, kRowPrompt, 20, kMessageColumn);
        const RowKey rowKey = readRowKey(term_);
        // Stays empty while the load goes on. A declined quit or X, a refused cell and an ordinary
        // placing all lead back to the row prompt.
        std::optional<LoadOutcome> end;
        switch (rowKey.action) {
            case RowKey::Action::Quit:
                if (quitConfirmed(term_)) end = LoadOutcome::Quit;
                break;
            case RowKey::Action::Kill: end = kill(); break;
            case RowKey::Action::Done:
                if (surePrompt(term_)) end = LoadOutcome::Done;
                break;
            case RowKey::Action::Row: end = placeAt(rowKey.row); break;
        }
        if (end) return *end;
    }
}

std::optional<LoadOutcome> PlayScreen::placeAt(int row) {
    printWithCodes(term_, kColumnPrompt, 21, kMessageColumn);
    const int columnNumber = readColumnNumber(term_);
    if (!surePrompt(term_)) return std::nullopt;
    // The row counts from 0 and the column from 1: the keys C and 4 give row 2 and column number
    // 5.
    const int cell = cellNumber(row, columnNumber);
    const PlaceOutcome outcome = load_.place(cell);
    // An occupied cell is refused without a word; the piece stays offered.
    if (outcome == PlaceOutcome::Occupied) return std::nullopt;
    // The piece is read back from the board, so what is drawn is what the model really holds in
    // that cell.
    drawCell(term_, cell, piecePicture(pieceKind(load_.board().at(cell))), kPlacedColour);
    showCounters();
    // Both endings return before the queue is redrawn; only a load that goes on needs the boxes
    // for its next piece.
    if (outcome == PlaceOutcome::GridFull) return gridFull();
    if (outcome == PlaceOutcome::TruckEmpty) return truckEmpty();
    showQueueBoxes(term_, load_.truck(), load_.truck().TruckCount());
    return std::nullopt;
}

std::optional<LoadOutcome> PlayScreen::kill() {
    const KillOutcome outcome = load_.kill();
    // Grids Used is left alone here, since a killed piece fills no cell.
    showCounter(term_, kPipesUsedRow, load_.values.PipesUsed);
    showCounter(term_, kPipesLeftRow, load_.truck().TruckCount());
    // Unlike in placeAt, the boxes are redrawn before the empty truck is handled, so the last
    // killed piece does not stay on view.
    showQueueBoxes(term_, load_.truck(), load_.truck().TruckCount());
    if (outcome == KillOutcome::TruckEmpty) return truckEmpty();
    return std::nullopt;
}

LoadOutcome PlayScreen::gridFull() {
    showCounter(term_, kGridsUsedRow, load_.values.GridsUsed);
    printWithCodes(term_, "@X0F WELL DONE  .   ", 21, kMessageColumn);
    int row = 16;
    for (const char* line : {"  CONGRATULATIONS .   ", "You Have All The Grid ", "Filled. Hold On While ",
                             "We Test All The Joints", "  For Possible Leaks. ", "  CALCULATING  SCORES "}) {
        writeAt(term_, row++, kMessageColumn, line);
    }
    // There is no pause, unlike in truckEmpty: the text asks the player to hold on and stays up
    // while control moves on.
    return LoadOutcome::GridFull;
}

LoadOutcome PlayScreen::truckEmpty() {
    showCounter(term_, kGridsUsedRow, load_.values.GridsUsed);
    printWithCodes(term_, "Truck Empty         ", 21, kMessageColumn);
    // Gives the player time to read the message before the load ends.
    term_.pauseSeconds(4);
    return LoadOutcome::TruckEmpty;
}

}  // namespace dw
