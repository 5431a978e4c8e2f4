#pragma once
// The two pages of playing instructions offered by the main menu.
namespace dw {

class Terminal;

// Shows page 1, waits for any key, then shows page 2 and returns at once;
// page 2 ends at row 16 so that the menu can be printed below it.
void showInstructions(Terminal& term);

}  // namespace dw
