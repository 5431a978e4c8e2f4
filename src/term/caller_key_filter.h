#pragma once
// Takes the key sequences of the caller's terminal out of the caller's
// bytes: the arrows (ESC [ A-D, ESC O A-D), the ESC [ n ~ keys (Home, End,
// Delete, F5-F12, with parameters such as ESC [ 1 ; 5 ~), ESC O P-S (F1-F4),
// the Linux console's ESC [ [ A-E and ESC with one key (Alt or Meta). Each
// is one key that no prompt takes, so it is dropped whole and none of its
// letters reaches the door. A lone ESC is the Escape key once the wait for
// the rest of a sequence has run out. Pure: the owner reads the link and
// keeps the time.
#include <optional>

namespace dw {

class CallerKeyFilter {
public:
    static constexpr char kEscape = 27;

    // The key this byte completes, if any: the byte itself, or an ESC that
    // the byte shows to be a key of its own.
    std::optional<char> feed(char byte);
    // The wait for the rest of a sequence ran out: a lone ESC becomes its
    // key; a sequence cut short is dropped.
    std::optional<char> expire();
    // A sequence has begun and its end has not come.
    bool holding() const { return state_ != State::Ground; }
    void reset() { state_ = State::Ground; }

private:
    // Where the filter is in the bytes of one key.
    enum class State {
        Ground,     // between keys
        Escape,     // an ESC came
        CsiStart,   // ESC [
        Csi,        // ESC [ and parameters so far
        LinuxFKey,  // ESC [ [: the letter of an F key follows
        Ss3,        // ESC O and parameters so far
    };

    State state_ = State::Ground;
};

}  // namespace dw
