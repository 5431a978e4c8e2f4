#pragma once
// What the caller's terminal profile changes in the bytes on their way to
// the caller: code page 437 as UTF-8, and a cursor home after each ESC[2J
// for terminals whose clear leaves the cursor where it was. The kit's texts
// and the local screen never see these changes.
#include <cstdint>
#include <string>
#include <string_view>

#include "term/terminal_profile.h"

namespace dw {

class TerminalTranslation {
public:
    void setProfile(TerminalProfile profile);
    TerminalProfile profile() const { return profile_; }
    // False for today's BBS bytes: the text goes out as it stands.
    bool active() const { return utf8_ || homeAfterClear_; }
    // The bytes for the caller; sequences split between texts are followed
    // across them.
    std::string translate(std::string_view text);

private:
    enum class State : std::uint8_t {
        Text,        // between sequences
        Escape,      // after ESC
        Csi,         // after ESC[, up to the final byte
        MusicStart,  // after ESC[M: "F" starts notes, anything else is text
        Music,       // after ESC[MF, up to ^N or ESC: notes for the terminal to play
    };
    void textByte(std::uint8_t byte, std::string& out) const;
    void textOrEscape(std::uint8_t byte, std::string& out);
    void csiByte(std::uint8_t byte, std::string& out);

    TerminalProfile profile_ = TerminalProfile::Bbs;
    bool utf8_ = false;
    bool homeAfterClear_ = false;
    State state_ = State::Text;
    // The parameters of the sequence being read, as far as "2" can match.
    std::string_view::size_type parameterBytes_ = 0;
    bool parameterIsTwo_ = false;
};

}  // namespace dw
