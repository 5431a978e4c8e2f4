#include "screens/title_art.h"

#include <array>
#include <cstddef>

namespace dw {

namespace {

// The PC glyphs the picture uses. The art below is written in UTF-8 so that
// it can be read in the source; it becomes CP437 while compiling.
struct Glyph {
    char32_t unicode;
    unsigned char pc;
};
// clang-format off
constexpr Glyph kGlyphs[] = {
    {U'▒', 0xB1}, {U'▓', 0xB2}, {U'╣', 0xB9}, {U'║', 0xBA}, {U'╗', 0xBB}, {U'╝', 0xBC},
    {U'╚', 0xC8}, {U'╔', 0xC9}, {U'╩', 0xCA}, {U'╦', 0xCB}, {U'╠', 0xCC}, {U'═', 0xCD},
    {U'█', 0xDB}, {U'▄', 0xDC}, {U'▌', 0xDD}, {U'▐', 0xDE}, {U'▀', 0xDF},
    {U'∙', 0xF9},
};
// clang-format on

// The PC byte that shows a glyph of the art; printable ASCII is itself.
consteval char pcByte(char32_t unicode) {
    if (unicode >= 0x20 && unicode < 0x7F) return static_cast<char>(unicode);
    for (const Glyph& glyph : kGlyphs) {
        if (glyph.unicode == unicode) return static_cast<char>(glyph.pc);
    }
    // Reached only while compiling: a glyph missing above stops the build.
    throw "the title art uses a glyph without a PC byte";
}

template <std::size_t N>
struct ArtLine {
    std::array<char, N> bytes{};
    std::size_t size = 0;
    constexpr std::string_view text() const { return {bytes.data(), size}; }
};

// One line of art in UTF-8 as its CP437 bytes.
template <std::size_t N>
consteval ArtLine<N> artLine(const char8_t (&utf8)[N]) {
    ArtLine<N> line;
    for (std::size_t i = 0; i + 1 < N;) {  // the last element is the NUL
        const auto lead = static_cast<unsigned char>(utf8[i]);
        std::size_t length = 1;
        char32_t unicode = lead;
        if (lead >= 0xE0) {
            length = 3;
            unicode = lead & 0x0Fu;
        } else if (lead >= 0xC0) {
            length = 2;
            unicode = lead & 0x1Fu;
        }
        for (std::size_t k = 1; k < length; ++k) {
            unicode = (unicode << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3Fu);
        }
        line.bytes[line.size++] = pcByte(unicode);
        i += length;
    }
    return line;
}

// Rows 5 to 12: "DUCT" over "WRIGHT" in light green double lines; to the
// right a grey elbow pipe with a red valve, dripping light blue at a joint,
// held by a fitter in a red cap and shirt and light blue overalls.
// Row 13: the credit. Rows 14 and 15: grey bricks with brown mortar, each
// course offset by half a brick.
// clang-format off
constexpr auto kRow5 = artLine(u8"@X0A        ╔══╗   ║   ║  ╔════  ══╦══        "
                               u8"@X07  ▐█▌             @X04▄█▄");
constexpr auto kRow6 = artLine(u8"@X0A        ║  ╚╗  ║   ║  ║        ║          "
                               u8"@X07  ▐█▌             ▐█▌");
constexpr auto kRow7 = artLine(u8"@X0A        ║   ║  ║   ║  ║        ║          "
                               u8"@X08 ▐███▌           @X04▄███▄");
constexpr auto kRow8 = artLine(u8"@X0A        ╚═══╝  ╚═══╝  ╚════    ║          "
                               u8"@X07  ▐█▌  @X04▄█▄ @X08▄    @X04█ @X09███ @X04█");
constexpr auto kRow9 = artLine(u8"@X0A  ║   ║  ╔═══╗  ═╦═  ╔════  ║   ║  ══╦══  "
                               u8"@X07  ▐████████@X08█@X07████▀ @X09███ @X07▀");
constexpr auto kRow10 = artLine(u8"@X0A  ║   ║  ║   ║   ║   ║      ╠═══╣    ║    "
                                u8"@X08           ▀      @X09█ █");
constexpr auto kRow11 = artLine(u8"@X0A  ║ ║ ║  ╠══╦╝   ║   ║  ═╗  ║   ║    ║    "
                                u8"@X09           ∙      █ █");
constexpr auto kRow12 = artLine(u8"@X0A  ╚═╩═╝  ║  ╚╗  ═╩═  ╚═══╝  ║   ║    ║    "
                                u8"@X09          ▄▄▄    @X08▀▀ ▀▀");
// clang-format on
constexpr auto kRow13 = artLine(u8"@X0F      A Game by Fernbright");
constexpr auto kRow14 = artLine(
    u8"@X07▓▓▓▓@X67▒@X07▓▓▓▓@X67▒@X07▓▓▓▓@X67▒@X07▓▓▓▓@X67▒@X07▓▓▓▓@X67▒@X07▓▓▓▓@X67▒@X07▓▓▓▓@X67▒"
    u8"@X07▓▓▓▓@X67▒@X07▓▓▓▓@X67▒@X07▓▓▓▓@X67▒@X07▓▓▓▓@X67▒@X07▓▓▓▓@X67▒@X07▓▓▓▓@X67▒@X07▓");
constexpr auto kRow15 = artLine(
    u8"@X07▓▓@X67▒@X07▓▓▓▓@X67▒@X07▓▓▓▓@X67▒@X07▓▓▓▓@X67▒@X07▓▓▓▓@X67▒@X07▓▓▓▓@X67▒@X07▓▓▓▓@X67▒"
    u8"@X07▓▓▓▓@X67▒@X07▓▓▓▓@X67▒@X07▓▓▓▓@X67▒@X07▓▓▓▓@X67▒@X07▓▓▓▓@X67▒@X07▓▓▓▓@X67▒@X07▓▓▓");

constexpr std::array<std::string_view, 11> kRows = {
    kRow5.text(),  kRow6.text(),  kRow7.text(),  kRow8.text(),  kRow9.text(),  kRow10.text(),
    kRow11.text(), kRow12.text(), kRow13.text(), kRow14.text(), kRow15.text(),
};

}  // namespace

std::span<const std::string_view> titleArt() { return kRows; }

}  // namespace dw
