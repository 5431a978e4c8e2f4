#pragma once
// One key as the screens read it: a character typed on either side, or a
// local key without one (an arrow, a function key), which the kit holds as
// NUL and its scan code.
#include <string>
#include <utility>

namespace dw {

class Key {
public:
    Key() = default;
    explicit Key(std::string text) : text_(std::move(text)) {}

    // The key's character; NUL for a key without one.
    char character() const { return text_.size() == 1 ? text_[0] : '\0'; }
    // The character as the screens' choices compare it: only a to z change.
    char upper() const {
        const char c = character();
        return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
    }
    // The kit's text of the key: one character, or NUL and the scan code.
    const std::string& text() const { return text_; }

    friend bool operator==(const Key&, const Key&) = default;

private:
    std::string text_;
};

}  // namespace dw
