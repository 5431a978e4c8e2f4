/*
 * Reads the answers of the placing loop one key at a time and passes over keys that do not fit.
 * pollKey supplies the keys, also to answerYesNo in surePrompt; quitConfirmed hands over only its
 * question.
 */
#include "screens/play_prompts.h"

#include <optional>

#include "screens/game_screen.h"
#include "screens/yes_no_prompt.h"
#include "term/colour_code_printer.h"

namespace dw {

Key pollKey(Terminal& term) {
    for (;;) {
        Key key = term.pollPromptKey();
        // A poll may end without a key's text; the loop then polls again.
        if (!key.text().empty()) return key;
    }
}

RowKey readRowKey(Terminal& term) {
    using Action = RowKey::Action;
    for (;;) {
        const char key = pollKey(term).upper();
        std::optional<RowKey> rowKey;
        if (key == 'Q') {
            rowKey = RowKey{Action::Quit, 0};
        } else if (key == 'X') {
            rowKey = RowKey{Action::Done, 0};
        } else if (key == 'K') {
            rowKey = RowKey{Action::Kill, 0};
        } else if (key >= 'A' && key <= 'J') {
            // A gives row 0 and J gives row 9. K, the next letter, stays free for the kill.
            rowKey = RowKey{Action::Row, key - 'A'};
        }
        if (!rowKey) continue;
        printWithCodes(term, std::string(1, key), 20, kQueueColumn);
        return *rowKey;
    }
}

int readColumnNumber(Terminal& term) {
    for (;;) {
        const char key = pollKey(term).upper();
        if (key >= '0' && key <= '9') {
            printWithCodes(term, std::string(1, key), 21, kQueueColumn);
            // Blanks the hint that an earlier wrong key may have left here.
            printWithCodes(term, "@X00                    @X0D", 22, 3);
            // Key 0 gives 1, key 7 gives 8 and key 9 gives 10.
            return key - '0' + 1;
        }
        // The same text at the same place: a flood of wrong keys needs it
        // written once, after the last of them.
        if (!term.keyWaiting()) printWithCodes(term, "Enter A Number (0-9)", 22, 3);
    }
}

bool surePrompt(Terminal& term) {
    printWithCodes(term, "@X0E  Sure  (Y/N)   ? ", 22, kMessageColumn);
    // A no returns before the echo, and the placing loop then goes back to the row prompt.
    if (!answerYesNo([&term] { return pollKey(term); })) return false;
    printWithCodes(term, "Y", 22, kQueueColumn);
    return true;
}

bool quitConfirmed(Terminal& term) {
    return answerYesNo(term, [&term] { printWithCodes(term, "WANNA QUIT? (Y/N)", 21, kMessageColumn); });
}

}  // namespace dw
