#pragma once
// A terminal screen kept by libvterm, read back as PC text cells: the
// character as a Unicode code point and the colours as a PC attribute. The
// end-to-end tests read the door's screens through it; the benchmarks
// measure the local screen against it as the reference interpreter.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct VTerm;
struct VTermScreen;

namespace dw::harness {

struct ScreenCell {
    char32_t character = U' ';
    std::uint8_t attribute = 7;  // background x 16 + foreground, blink in bit 7
    friend bool operator==(const ScreenCell&, const ScreenCell&) = default;
};

// How the terminal takes its input's bytes.
enum class VtermInput {
    Utf8,   // as a UTF-8 terminal
    Bytes,  // each byte a character of its own
};

class VtermScreen {
public:
    VtermScreen(int rows, int columns, VtermInput input = VtermInput::Utf8);
    ~VtermScreen();
    VtermScreen(const VtermScreen&) = delete;
    VtermScreen& operator=(const VtermScreen&) = delete;

    // Bytes as the terminal receives them.
    void feed(std::string_view bytes);

    int rows() const { return rows_; }
    int columns() const { return columns_; }
    // Rows and columns count from 1.
    ScreenCell cell(int row, int column) const;
    // The characters of a row from column on, width cells, as UTF-8.
    std::string text(int row, int column, int width) const;
    // The whole row as UTF-8 without its trailing blanks.
    std::string rowText(int row) const;
    // Where the cursor is, row and column from 1.
    std::pair<int, int> cursor() const;
    // The first row that holds text, if any.
    std::optional<int> find(std::string_view text) const;
    // Rows first to last, one per line, for failure messages.
    std::string dump(int first, int last) const;

private:
    int rows_;
    int columns_;
    VTerm* terminal_;
    VTermScreen* screen_;
};

// The cells where two screens differ on rows first to last, one per line,
// at most limit of them; empty when they agree.
std::vector<std::string> screenDifferences(const VtermScreen& expected, const VtermScreen& actual, int first,
                                           int last, std::size_t limit = 20);

}  // namespace dw::harness
