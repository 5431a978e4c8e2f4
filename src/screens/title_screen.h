#pragma once
// The title screen: the backdrop that every visit screen is printed over.
namespace dw {

class Terminal;

// Clears the screen and draws the frame, the picture and the two rainbow
// lines; the cursor is left after the version line.
void showTitle(Terminal& term);

}  // namespace dw
