#include "screens/instructions.h"

#include <span>
#include <string_view>

#include "term/colour_code_printer.h"
#include "term/terminal.h"

namespace dw {

namespace {

struct PageLine {
    int row;
    std::string_view text;
};

// Each page's first line is its heading; the rest are printed at column 1
// of their rows, and a line without a colour code keeps the colour before.
constexpr PageLine kPageOne[] = {
    {2, "                       INSTRUCTIONS FOR PLAYING DUCTWRIGHT "},
    {3, "  "},
    {4, "@X0E   The playing area is a 10 by 10 grid. When you first start the game, a pipe"},
    {5, "   will be on the grid. Your job is to connect more pipes to it until the grid"},
    {6, "   is completely full. The pipes you add must continue the flow of fluid as "},
    {7, "   points are awarded only to pipes that will actually continue the flow."},
    {8, "   25 points are awarded for each piece connected that continue the flow with "},
    {9, "   a bonus of 50 points for using the second direction on a cross piece.   "},
    {10, "  "},
    {11, "@X0A   Enter the co-ordinate where you want to place the NOW! pipe and then at  "},
    {12, "   the You Sure prompt, press Y to place it in the grid."},
    {13, "  "},
    {14, "@X0F   When you get a pipe that you don't want to use, press the K key and the  "},
    {15, "   piece will be exterminated. Caution should be used in your planning. Once"},
    {16, "   a pipe is added to the grid, it can not be removed."},
    {17, "  "},
    {18, "@X0B   Exterminated pipes are gone permanatly from play!"},
    {19, "  "},
    {20, "@X0D   Pressing the 'Q' key will exit back to the BBS."},
    {21, "  "},
    {22, "@X0C                                      Press Any Key."},
};

constexpr PageLine kPageTwo[] = {
    {3, "                   INSTRUCTIONS FOR PLAYING ..CONTINUED "},
    {4, "  "},
    {5, "  "},
    {6, "@X0E       THE PIPES:  "},
    {7, "  "},
    {8, " It should be noted that the CROSS pipe will allow the fluid to cross over"},
    {9, " in that if fluid is flowing from right to left, it will continue out the "},
    {10, " the other side. If the fluid is flowin up or down, it continues accordingly"},
    {11, " There is a 50 point bonus for using both directions in a cross piece."},
    {12, " Fluid in a cross pipe will not turn a corner part way through it."},
    {13, "  "},
    {14, "@X0B  All other pipes are Simple. Fluid flows in the direction of the pipe."},
    {15, "  "},
    {16, "@X0F  Pressing the X key will go to the checking routine ending your turn! "},
};

// Clears the screen and prints one page. The heading goes where the clear
// left the cursor, so it lands on the top row, above its nominal row.
void showPage(Terminal& term, std::span<const PageLine> page) {
    term.kitClearScreen();
    printRainbow(term, page.front().text);
    for (const PageLine& line : page.subspan(1)) printWithCodes(term, line.text, line.row, 1);
}

}  // namespace

void showInstructions(Terminal& term) {
    showPage(term, kPageOne);
    term.waitKey();
    showPage(term, kPageTwo);
}

}  // namespace dw
