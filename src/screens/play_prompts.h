#pragma once
// The key readers of the play loop. All but the quit question poll for a
// key and sleep between polls; keys are upper-cased before they are compared.

#include "term/terminal.h"

namespace dw {

// The answer at the row prompt: a row, or one of the three commands.
struct RowKey {
    enum class Action {
        Row,   // A..J: row is 0..9
        Quit,  // Q
        Done,  // X: the load ends
        Kill,  // K: the current piece is thrown away
    };
    Action action = Action::Row;
    int row = 0;
};

// The next key from either keyboard; sleeps until one comes.
Key pollKey(Terminal& term);

// RowKey: A..J, Q, X or K, echoed at row 20; other keys are ignored.
RowKey readRowKey(Terminal& term);
// ColumnNumber 1..10 for the digits 0..9, echoed at row 21; other keys
// are refused with a hint at row 22.
int readColumnNumber(Terminal& term);
// "Sure (Y/N)" at row 22; true for Y, which is echoed.
bool surePrompt(Terminal& term);
// "WANNA QUIT? (Y/N)" at row 21, asked again after any other key.
bool quitConfirmed(Terminal& term);

}  // namespace dw
