/*
 * Feeds output bytes to a libvterm terminal and reads the screen back as characters and PC text
 * attributes, so that two screens can be compared. cell() converts one position from the
 * terminal's current state; text(), rowText(), find(), dump() and screenDifferences() all build on
 * it. Rows and columns count from 1 here and from 0 in libvterm.
 */
#include "harness/vterm_screen.h"

#include <vterm.h>

#include <array>
#include <cstdio>
#include <stdexcept>

#include "platform/cp437.h"

namespace dw::harness {

namespace {

// PC colour of each ANSI colour number (the PC has blue and red swapped).
constexpr std::array<std::uint8_t, 8> kPcOfAnsi{0, 4, 2, 6, 1, 5, 3, 7};
// Outside both ranges the conversions yield: 0 to 15 for a foreground, 0 to 7 for a background.
constexpr std::uint8_t kUnknownColour = 0xFF;

// ANSI 30-37 with bold is the bright half, PC 8 to 15, as BBS terminals
// show it; 90-97 are bright by themselves.
std::uint8_t foregroundOf(const VTermScreenCell& cell) {
    const VTermColor& colour = cell.fg;
    if (VTERM_COLOR_IS_DEFAULT_FG(&colour)) return cell.attrs.bold ? 15 : 7;
    if (!VTERM_COLOR_IS_INDEXED(&colour) || colour.indexed.idx > 15) return kUnknownColour;
    const std::uint8_t index = colour.indexed.idx;
    const bool bright = index >= 8 || cell.attrs.bold;
    // ANSI 1 with bold gives 4 + 8 = 12, and so does ANSI 9, whose low three bits are also 1.
    return static_cast<std::uint8_t>(kPcOfAnsi[index & 7] + (bright ? 8 : 0));
}

std::uint8_t backgroundOf(const VTermScreenCell& cell) {
    const VTermColor& colour = cell.bg;
    if (VTERM_COLOR_IS_DEFAULT_BG(&colour)) return 0;
    // The attribute byte has three bits for the background, below the blink bit, so a bright
    // background cannot be expressed.
    if (!VTERM_COLOR_IS_INDEXED(&colour) || colour.indexed.idx > 7) return kUnknownColour;
    return kPcOfAnsi[colour.indexed.idx];
}

std::string hex(unsigned value) {
    char text[8];
    std::snprintf(text, sizeof text, "%02X", value);
    return text;
}

std::string describe(const ScreenCell& cell) {
    std::string text = "'";
    appendUtf8(text, cell.character);
    return text + "' U+" + hex(static_cast<unsigned>(cell.character)) + " attribute " + hex(cell.attribute);
}

}  // namespace

VtermScreen::VtermScreen(int rows, int columns, VtermInput input) : rows_(rows), columns_(columns) {
    terminal_ = vterm_new(rows, columns);
    if (terminal_ == nullptr) throw std::runtime_error("vterm_new failed");
    vterm_set_utf8(terminal_, input == VtermInput::Utf8 ? 1 : 0);
    // Answers to queries would go back to the program; nobody sends them.
    vterm_output_set_callback(terminal_, [](const char*, size_t, void*) {}, nullptr);
    screen_ = vterm_obtain_screen(terminal_);
    vterm_screen_reset(screen_, 1);
}

// The screen belongs to the terminal and is freed with it.
VtermScreen::~VtermScreen() { vterm_free(terminal_); }

void VtermScreen::feed(std::string_view bytes) {
    if (!bytes.empty()) vterm_input_write(terminal_, bytes.data(), bytes.size());
}

ScreenCell VtermScreen::cell(int row, int column) const {
    VTermScreenCell cell{};
    // A position off the screen gives this marker cell instead of an error.
    if (vterm_screen_get_cell(screen_, VTermPos{row - 1, column - 1}, &cell) == 0) return ScreenCell{U'?', 0xFF};
    ScreenCell result;
    // A cell holding no character reads as a space, so it equals a written space of the same
    // colours. Combining characters after the first are left out.
    result.character = cell.chars[0] == 0 ? U' ' : static_cast<char32_t>(cell.chars[0]);
    std::uint8_t foreground = foregroundOf(cell);
    std::uint8_t background = backgroundOf(cell);
    if (foreground == kUnknownColour || background == kUnknownColour) {
        result.attribute = kUnknownColour;
        return result;
    }
    if (cell.attrs.reverse) {
        // As SGR 7 on a PC: the colours swap, brightness and blink stay.
        const std::uint8_t swapped = static_cast<std::uint8_t>((foreground & 8) | background);
        // The old foreground is still needed here, hence the temporary: 15 on 1 becomes 9 on 7.
        background = foreground & 7;
        foreground = swapped;
    }
    // Foreground 14 on background 1 gives 16 + 14 = 0x1E, or 0x9E when blinking.
    result.attribute = static_cast<std::uint8_t>(background * 16 + foreground + (cell.attrs.blink ? 0x80 : 0));
    return result;
}

std::string VtermScreen::text(int row, int column, int width) const {
    std::string text;
    // Cut off at the right edge. The result is UTF-8, so it can have more bytes than columns.
    for (int c = column; c < column + width && c <= columns_; ++c) appendUtf8(text, cell(row, c).character);
    return text;
}

std::string VtermScreen::rowText(int row) const {
    std::string text = this->text(row, 1, columns_);
    // For a blank row find_last_not_of gives npos, and npos + 1 wraps to 0, so everything is
    // erased.
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

std::pair<int, int> VtermScreen::cursor() const {
    VTermPos position{};
    vterm_state_get_cursorpos(vterm_obtain_state(terminal_), &position);
    return {position.row + 1, position.col + 1};
}

std::optional<int> VtermScreen::find(std::string_view wanted) const {
    for (int row = 1; row <= rows_; ++row) {
        // Each row is searched alone, so a text that wraps onto the next row is not found.
        if (text(row, 1, columns_).find(wanted) != std::string::npos) return row;
    }
    return std::nullopt;
}

std::string VtermScreen::dump(int first, int last) const {
    std::string lines;
    for (int row = first; row <= last; ++row) {
        char number[8];
        std::snprintf(number, sizeof number, "%2d|", row);
        lines += number + rowText(row) + "\n";
    }
    return lines;
}

std::vector<std::string> screenDifferences(const VtermScreen& expected, const VtermScreen& actual, int first,
                                           int last, std::size_t limit) {
    std::vector<std::string> differences;
    for (int row = first; row <= last; ++row) {
        for (int column = 1; column <= expected.columns(); ++column) {
            const ScreenCell want = expected.cell(row, column);
            const ScreenCell got = actual.cell(row, column);
            if (want == got) continue;
            // Tested before adding, so the dots appear only when there are more differences than
            // limit, as one entry beyond it.
            if (differences.size() == limit) {
                differences.push_back("...");
                return differences;
            }
            differences.push_back("row " + std::to_string(row) + " column " + std::to_string(column) + ": " +
                                  describe(want) + " against " + describe(got));
        }
    }
    return differences;
}

}  // namespace dw::harness
