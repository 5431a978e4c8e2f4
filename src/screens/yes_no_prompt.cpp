/*
 * Loops until a key settles the question; the terminal overload only lends its key wait, and an
 * arrow, read as NUL, goes round again.
 */
#include "screens/yes_no_prompt.h"

namespace dw {

bool answerYesNo(const std::function<Key()>& readKey, const std::function<void()>& ask) {
    for (;;) {
        if (ask) ask();
        const char key = readKey().upper();
        if (key == 'Y') return true;
        if (key == 'N') return false;
    }
}

bool answerYesNo(Terminal& term, const std::function<void()>& ask) {
    return answerYesNo([&term] { return term.waitKey(); }, ask);
}

}  // namespace dw
