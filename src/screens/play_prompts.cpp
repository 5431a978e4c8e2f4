#include "screens/play_prompts.h"

#include <optional>

#include "screens/game_screen.h"
#include "term/colour_code_printer.h"
#include "text/upper_case.h"

namespace dw {

std::string pollKey(Kit& kit) {
    for (;;) {
        std::string key = kit.input.pollPromptKey();
        if (!key.empty()) return upperCase(key);
    }
}

RowKey readRowKey(Kit& kit) {
    using Action = RowKey::Action;
    for (;;) {
        const std::string key = pollKey(kit);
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
        printWithCodes(kit.out, key, 20, kQueueColumn);
        return *rowKey;
    }
}

int readColumnNumber(Kit& kit) {
    for (;;) {
        const std::string key = pollKey(kit);
        if (key.size() == 1 && key[0] >= '0' && key[0] <= '9') {
            printWithCodes(kit.out, key, 21, kQueueColumn);
            printWithCodes(kit.out, "@X00                    @X0D", 22, 3);
            return key[0] - '0' + 1;
        }
        // The same text at the same place: a flood of wrong keys needs it
        // written once, after the last of them.
        if (!kit.keys.keyWaiting() && !kit.input.biosKeyWaiting()) {
            printWithCodes(kit.out, "Enter A Number (0-9)", 22, 3);
        }
    }
}

bool surePrompt(Kit& kit) {
    printWithCodes(kit.out, "@X0E  Sure  (Y/N)   ? ", 22, kMessageColumn);
    for (;;) {
        const std::string key = pollKey(kit);
        if (key == "Y") {
            printWithCodes(kit.out, key, 22, kQueueColumn);
            return true;
        }
        if (key == "N") return false;
    }
}

bool quitConfirmed(Kit& kit) {
    for (;;) {
        printWithCodes(kit.out, "WANNA QUIT? (Y/N)", 21, kMessageColumn);
        const std::string key = upperCase(kit.input.waitKey());
        if (key == "Y") return true;
        if (key == "N") return false;
    }
}

}  // namespace dw
