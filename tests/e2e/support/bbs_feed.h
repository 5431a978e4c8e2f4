#pragma once
// What an ANSI BBS caller's terminal received, as libvterm must be fed to
// paint the same picture. libvterm is a UTF-8 VT terminal; a BBS terminal
// shows code page 437 and differs from a VT in a few conventions, which are
// translated here in the feed and never in the door's bytes:
// - every byte that is no control shows its PC glyph, 0x80-0xFF and the
//   low pictures (0x00-0x1F but BEL, BS, TAB, LF, CR and ESC) included,
//   where a VT takes 0x80-0x9F as C1 controls;
// - ESC[2J also homes the cursor (ANSI.SYS did; a VT leaves it in place);
// - a glyph in column 80 moves the cursor to the start of the next line at
//   once, scrolling at the bottom (the PC's teletype output did; a VT waits
//   in column 80 for the next glyph): CR LF is fed after it. The door's
//   screens seen in the tests end in column 79, so this is a safeguard.
// Bold with colours 30-37 is the bright half of the PC palette; that is
// how VtermScreen reads the colours, so it needs nothing here.
#include <string>
#include <string_view>

namespace dw::e2e {

class BbsFeed {
public:
    static constexpr int kColumns = 80;

    // Without clearHomes, a VT terminal in code page 437: ESC[2J leaves the
    // cursor where it was.
    explicit BbsFeed(bool clearHomes = true) : clearHomes_(clearHomes) {}

    // The bytes to feed for the next piece of the stream; sequences split
    // between pieces are followed across them.
    std::string translate(std::string_view received);

private:
    enum class State {
        Text,    // between sequences
        Escape,  // after ESC
        Csi,     // after ESC[, up to the final byte
    };
    void glyph(std::string& fed);
    void finishCsi(char final, std::string& fed);
    int parameter(std::size_t index) const;

    bool clearHomes_;
    State state_ = State::Text;
    std::string parameters_;
    int column_ = 1;       // the cursor's column, as far as the wrap needs it
    int savedColumn_ = 1;  // ESC[s
};

}  // namespace dw::e2e
