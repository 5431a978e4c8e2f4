#pragma once
// The caller's answer to a yes/no question, the same at every prompt.
#include <functional>

#include "term/terminal.h"

namespace dw {

// Y or N, upper-cased; every other key is ignored. Where ask is given it
// draws the question before each key, so a wrong key asks again. readKey
// is how the prompt reads a key.
bool answerYesNo(const std::function<Key()>& readKey, const std::function<void()>& ask = {});
// The same through the terminal's key wait.
bool answerYesNo(Terminal& term, const std::function<void()>& ask = {});

}  // namespace dw
