#pragma once
// The game screen: the frame, the grid with its coordinate labels, the side
// panel, the two queue boxes, single cells and the prompt rows.
#include <cstdint>
#include <string>
#include <string_view>

#include "game/pieces.h"
#include "game/truck.h"
#include "term/printer.h"

namespace dw {

// Fixed columns of the screen.
inline constexpr int kMessageColumn = 2;
inline constexpr int kCounterColumn = 13;
inline constexpr int kQueueColumn = 21;

// What the side panel shows; the end of a visit redraws it with its own values.
struct SidePanelValues {
    int LoadsToday = 0;
    int gamesPerTurn = 0;
    std::string topScorerName;
    std::int32_t topScoreShown = 0;
    std::string callerName;
};

// Moves to the place and prints the text as it stands, in the current colour.
void writeAt(Printer& out, int row, int column, std::string_view text);

// The shaded frame and the title, once per day after the screen is cleared.
void drawFrame(Printer& out);
// Every cell shows its own coordinates again; pieces on the screen are gone.
void drawGridLabels(Printer& out);
void drawSidePanel(Printer& out, const SidePanelValues& values);
// The current piece (slot) and the next one (slot - 1), blank where none is left.
void showQueueBoxes(Printer& out, const Truck& truck, int slot);
void clearQueueBoxes(Printer& out);
// The picture in a cell, each line after the colour code.
void drawCell(Printer& out, int cell, const Picture& picture, std::string_view colourCode);
// Blanks rows 20 to 22 from the column on.
void clearPromptRows(Printer& out, int column);
// A side-panel counter (rows 6, 7 and 8) with its colour code.
void showCounter(Printer& out, int row, long value, std::string_view colourCode = "@X0E");

}  // namespace dw
