#include "support/scrolling_art.h"

#include <array>
#include <string_view>

namespace dw::test {

namespace {

// xorshift64*: small, fast, and the same stream on every machine.
class Draw {
public:
    explicit Draw(std::uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15u + 1) {}
    std::uint64_t next() {
        state_ ^= state_ >> 12;
        state_ ^= state_ << 25;
        state_ ^= state_ >> 27;
        return state_ * 0x2545F4914F6CDD1Du;
    }
    // 0 to bound - 1.
    int below(int bound) { return static_cast<int>((next() >> 33) % static_cast<std::uint64_t>(bound)); }

private:
    std::uint64_t state_;
};

// Shades, blocks, half blocks and box lines, the bulk of art.
constexpr std::string_view kBlocks = "\xB0\xB1\xB2\xDB\xDC\xDD\xDE\xDF\xB3\xBA\xC4\xCD\xC9\xBB\xC8\xBC\xDA\xBF\xC0\xD9";
// Control codes that show their PC picture on both screens: faces, suits,
// notes, arrows and triangles. BEL, BS, TAB, LF, FF, CR, ESC and the AVATAR
// leads act instead, and NUL shows as nothing.
constexpr std::string_view kPictures =
    "\x01\x02\x03\x04\x05\x06\x0E\x0F\x10\x11\x12\x13\x14\x15\x17\x18\x1A\x1C\x1D\x1E\x1F";
constexpr std::string_view kLetters = "  .,:;'`-_=+*#@%&oO0ilmnrstuvwxyzADEHILMNORSTW";

constexpr std::array<std::string_view, 12> kColours = {
    "\x1b[0;1;33;44m", "\x1b[1;36m",    "\x1b[0;31m", "\x1b[35m",    "\x1b[0m",      "\x1b[1;30;40m",
    "\x1b[32;42m",     "\x1b[0;34;47m", "\x1b[1m",    "\x1b[37;41m", "\x1b[5;1;37m", "\x1b[0;36;40m",
};

void glyph(Draw& draw, std::string& out) {
    const int kind = draw.below(100);
    const std::string_view from = kind < 55 ? kBlocks : kind < 61 ? kPictures : kLetters;
    out += from[static_cast<std::size_t>(draw.below(static_cast<int>(from.size())))];
}

// Runs of glyphs between colour changes and now and then a skip to the
// right, as art made with an editor moves over blank stretches.
void glyphs(Draw& draw, int count, std::string& out) {
    while (count > 0) {
        const int choice = draw.below(100);
        if (choice < 35) {
            out += kColours[static_cast<std::size_t>(draw.below(static_cast<int>(kColours.size())))];
        } else if (choice < 39 && count > 4) {
            const int skip = 2 + draw.below(count > 12 ? 9 : count - 3);
            out += "\x1b[" + std::to_string(skip) + "C";
            count -= skip;
            continue;
        }
        const int run = std::min(count, 1 + draw.below(8));
        for (int i = 0; i < run; ++i) glyph(draw, out);
        count -= run;
    }
}

}  // namespace

std::string scrollingArt(std::size_t bytes, std::uint64_t seed) {
    Draw draw(seed);
    std::string out;
    out.reserve(bytes + 512);
    int linesLeft = 0;
    while (out.size() < bytes) {
        if (linesLeft == 0) {
            // The next piece of art starts on a cleared screen.
            out += "\x1b[0m\x1b[2J";
            linesLeft = 60 + draw.below(400);
        }
        --linesLeft;
        const int shape = draw.below(100);
        if (shape < 40) {
            glyphs(draw, 20 + draw.below(60), out);  // short of the edge
            out += "\r\n";
        } else if (shape < 75) {
            glyphs(draw, 80, out);  // to the edge: the wrap is the line's end
        } else if (shape < 92) {
            glyphs(draw, 81 + draw.below(120), out);  // on into the next row
            out += "\r\n";
        } else {
            out += "\x1b[0m\r\n";
        }
    }
    return out;
}

}  // namespace dw::test
