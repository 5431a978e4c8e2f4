#pragma once
// A generated stream shaped like the ANSI art BBS callers are shown:
// screens of lines that wrap at column 80 or end in CR LF, so that nearly
// every line feeds at the bottom row and scrolls; colour changes every few
// glyphs, code page 437 shades, blocks and lines among letters, and the
// pictures of control codes (faces, suits, arrows) that art uses as glyphs.
// Only bytes whose meaning a BBS terminal and the door's screen share.
#include <cstddef>
#include <cstdint>
#include <string>

namespace dw::test {

// At least bytes long, the same for the same seed.
std::string scrollingArt(std::size_t bytes, std::uint64_t seed);

}  // namespace dw::test
