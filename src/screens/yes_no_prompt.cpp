#include "screens/yes_no_prompt.h"

#include "text/upper_case.h"

namespace dw {

bool answerYesNo(const std::function<std::string()>& readKey, const std::function<void()>& ask) {
    for (;;) {
        if (ask) ask();
        const std::string key = upperCase(readKey());
        if (key == "Y") return true;
        if (key == "N") return false;
    }
}

bool answerYesNo(Terminal& term, const std::function<void()>& ask) {
    return answerYesNo([&term] { return term.waitKey(); }, ask);
}

}  // namespace dw
