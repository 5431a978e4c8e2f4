#pragma once
// The names of the login mode: one player's name must never pass for
// another's on the score board. Names match whatever their case and their
// runs of blanks, and bytes that code page 437 shows as a blank (0 and 255)
// or the score board's own "No One Yet" cannot be taken.
#include <cstddef>
#include <string>
#include <string_view>

namespace dw {

struct CheckedName {
    enum class Verdict {
        Usable,    // name holds it, proper-cased, blanks folded
        Unusable,  // empty, or a byte that shows as nothing or a blank
        Reserved,  // the free row's marker
    };
    Verdict verdict = Verdict::Unusable;
    std::string name;
};

// What becomes of a name as the caller typed it.
CheckedName checkName(std::string_view typed);

// The most bytes of a name: what a player's record holds.
inline constexpr std::size_t kMostNameBytes = 25;

bool isControlByte(char c);

// True for a name the login would register as it is typed: 1 to 25 bytes,
// none of them a control byte, usable by checkName.
bool registrable(std::string_view name);

// What names match by: upper case, blanks around taken away and each run
// of blanks inside one blank.
std::string nameKey(std::string_view name);

}  // namespace dw
