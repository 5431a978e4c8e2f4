#pragma once
// Code page 437, the PC character set, against Unicode: how the local
// screen shows a byte on a UTF-8 terminal and which byte a typed UTF-8
// character stands for.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace dw {

// The code point that shows the PC glyph of byte (0x00 as a blank, 0x01-0x1F
// and 0x7F as their pictures, not as controls).
char32_t cp437ToUnicode(std::uint8_t byte);

// Appends codePoint as UTF-8; one that is no character (a surrogate or past
// U+10FFFF) becomes U+FFFD.
void appendUtf8(std::string& out, char32_t codePoint);

// A whole CP437 text as UTF-8, glyph by glyph.
std::string cp437ToUtf8(std::string_view text);

// The CP437 byte for codePoint: ASCII (controls included) as itself, the
// PC glyphs and the upper half by the table; nullopt when CP437 has none.
std::optional<std::uint8_t> unicodeToCp437(char32_t codePoint);

}  // namespace dw
