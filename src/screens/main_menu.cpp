/*
 * Draws one of three fixed menu forms and reads the answer; the form's keys pass through the
 * caller, who may add one before readMenuChoice gets them.
 */
#include "screens/main_menu.h"

#include "term/colour_code_printer.h"

namespace dw {

namespace {

struct MenuLine {
    const char* text;
    int row;
    int column;
};

struct Form {
    MenuLine lines[5];
    // Keeps the drawing off the fifth entry of a four-line form, whose text is a null pointer.
    int lineCount;
    int cursorRow;
    int cursorColumn;
    const char* validKeys;
};

// clang-format off
constexpr Form kForms[] = {
    {{{"@X0D    1 -  View Instructions           ", 17, 8},
      {"    2 -  View Scores        ", 18, 8},
      {"    3 -  Play Game          ", 17, 44},
      {"    4 -  Quit to BBS        ", 18, 44},
      {"    Your Choice ?           ", 19, 30}},
     5, 19, 48, "1234"},
    {{{"@X0D    1 -  View Instructions           ", 20, 8},
      {"    3 -  Play Game          ", 20, 44},
      {"    4 -  Quit Before Playing", 21, 44},
      {"    Your Choice ?           ", 21, 8}},
     4, 21, 28, "134"},
    {{{"@X0D    2 -  View Scores                 ", 21, 8},
      {"    3 -  Play Game          ", 20, 44},
      {"    4 -  Quit Before Playing", 21, 44},
      {"    Your Choice ?           ", 20, 8}},
     4, 20, 28, "234"},
};
// clang-format on

}  // namespace

std::string drawMenuForm(Terminal& term, MenuForm form) {
    // The enum value is the index, so kForms must keep the order of MenuForm.
    const Form& f = kForms[static_cast<int>(form)];
    for (int i = 0; i < f.lineCount; ++i) printWithCodes(term, f.lines[i].text, f.lines[i].row, f.lines[i].column);
    term.kitLocate(f.cursorRow, f.cursorColumn);
    return f.validKeys;
}

char readMenuChoice(Terminal& term, const std::string& validKeys) {
    for (;;) {
        // The key is upper-cased before the search, so a letter in validKeys must be a capital. An
        // empty set would accept nothing and keep the loop polling.
        const char key = term.pollPromptKey().upper();
        if (key != '\0' && validKeys.find(key) != std::string::npos) return key;
    }
}

}  // namespace dw
