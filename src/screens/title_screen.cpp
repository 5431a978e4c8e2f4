#include "screens/title_screen.h"

#include <string>

#include "ductwright_version.h"
#include "screens/title_art.h"
#include "term/colour_code_printer.h"
#include "term/terminal.h"

namespace dw {

namespace {

constexpr char kShade = '\xB2';
constexpr std::string_view kFrameColour = "@X02";

// A piece of the frame: count shade blocks in green.
std::string framePiece(int count) {
    return std::string(kFrameColour) + std::string(static_cast<std::size_t>(count), kShade);
}

// Thick bands above and below, three blocks wide at the sides. Rows 3 and
// 20 belong to both a band and the sides and are drawn twice.
void drawFrame(Printer& out) {
    const std::string band = framePiece(77);
    const std::string side = framePiece(3);
    for (int row = 1; row <= 3; ++row) printWithCodes(out, band, row, 2);
    for (int row = 3; row <= 20; ++row) {
        printWithCodes(out, side, row, 76);
        printWithCodes(out, side, row, 2);
    }
    for (int row = 20; row <= 23; ++row) printWithCodes(out, band, row, 2);
}

}  // namespace

void showTitle(Terminal& term) {
    term.kitClearScreen();
    drawFrame(term);
    int row = kTitleArtTopRow;
    for (const std::string_view line : titleArt()) printWithCodes(term, line, row++, kTitleArtColumn);
    term.kitLocate(2, 29);
    printRainbow(term, " A Game by Ned Vantrel ");
    term.kitLocate(21, 33);
    printRainbow(term, std::string(" Version ") + kVersion + " ");
}

}  // namespace dw
