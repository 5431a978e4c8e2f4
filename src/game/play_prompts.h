#pragma once
// The key readers of the play loop. All but the quit question poll for a
// key and sleep between polls; keys are upper-cased before they are compared.
#include <string>

#include "term/kit.h"

namespace dw {

// RowKey values beside the row indexes 0..9 for A..J.
inline constexpr int kQuitRowKey = 20;
inline constexpr int kDoneRowKey = 25;
inline constexpr int kKillRowKey = 30;

// The next key from either keyboard, upper-cased; sleeps until one comes.
std::string pollKey(Kit& kit);

// RowKey: A..J, Q, X or K, echoed at row 20; other keys are ignored.
int readRowKey(Kit& kit);
// ColumnNumber 1..10 for the digits 0..9, echoed at row 21; other keys
// are refused with a hint at row 22.
int readColumnNumber(Kit& kit);
// "Sure (Y/N)" at row 22; true for Y, which is echoed.
bool surePrompt(Kit& kit);
// "WANNA QUIT? (Y/N)" at row 21, asked again after any other key.
bool quitConfirmed(Kit& kit);

}  // namespace dw
