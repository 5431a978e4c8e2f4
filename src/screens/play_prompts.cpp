#include "screens/play_prompts.h"

#include <optional>

#include "screens/game_screen.h"
#include "screens/yes_no_prompt.h"
#include "term/colour_code_printer.h"
#include "text/upper_case.h"

namespace dw {

std::string pollKey(Terminal& term) {
    for (;;) {
        std::string key = term.pollPromptKey();
        if (!key.empty()) return upperCase(key);
    }
}

RowKey readRowKey(Terminal& term) {
    using Action = RowKey::Action;
    for (;;) {
        const std::string key = pollKey(term);
        std::optional<RowKey> rowKey;
        if (key == "Q") {
            rowKey = RowKey{Action::Quit, 0};
        } else if (key == "X") {
            rowKey = RowKey{Action::Done, 0};
        } else if (key == "K") {
            rowKey = RowKey{Action::Kill, 0};
        } else if (key.size() == 1 && key[0] >= 'A' && key[0] <= 'J') {
            rowKey = RowKey{Action::Row, key[0] - 'A'};
        }
        if (!rowKey) continue;
        printWithCodes(term, key, 20, kQueueColumn);
        return *rowKey;
    }
}

int readColumnNumber(Terminal& term) {
    for (;;) {
        const std::string key = pollKey(term);
        if (key.size() == 1 && key[0] >= '0' && key[0] <= '9') {
            printWithCodes(term, key, 21, kQueueColumn);
            printWithCodes(term, "@X00                    @X0D", 22, 3);
            return key[0] - '0' + 1;
        }
        // The same text at the same place: a flood of wrong keys needs it
        // written once, after the last of them.
        if (!term.keyWaiting()) {
            printWithCodes(term, "Enter A Number (0-9)", 22, 3);
        }
    }
}

bool surePrompt(Terminal& term) {
    printWithCodes(term, "@X0E  Sure  (Y/N)   ? ", 22, kMessageColumn);
    if (!answerYesNo([&term] { return pollKey(term); })) return false;
    printWithCodes(term, "Y", 22, kQueueColumn);
    return true;
}

bool quitConfirmed(Terminal& term) {
    return answerYesNo(term, [&term] { printWithCodes(term, "WANNA QUIT? (Y/N)", 21, kMessageColumn); });
}

}  // namespace dw
