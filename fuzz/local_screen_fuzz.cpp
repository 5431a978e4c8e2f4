// The local-screen interpreter on any bytes, ANSI and AVATAR: the cursor
// stays in its window, and the same bytes give the same screen whether
// they come whole, in two prints split at a point of the input's choosing
// (sequences and repeats cut at any byte) or a byte at a time.
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_input.h"
#include "repeat_limits.h"
#include "term/local_screen.h"

namespace {

bool sameScreen(const dw::VideoMemory& a, const dw::LocalScreen& sa, const dw::VideoMemory& b,
                const dw::LocalScreen& sb) {
    return a.cells == b.cells && a.cursorRow == b.cursorRow && a.cursorColumn == b.cursorColumn &&
           sa.cursorRow() == sb.cursorRow() && sa.cursorColumn() == sb.cursorColumn() &&
           sa.currentAttribute() == sb.currentAttribute();
}

void requireCursorInWindow(const dw::LocalScreen& screen) {
    dw::fuzz::require(screen.cursorRow() >= screen.windowTop() && screen.cursorRow() <= screen.windowBottom());
    dw::fuzz::require(screen.cursorColumn() >= screen.windowLeft() && screen.cursorColumn() <= screen.windowRight());
}

}  // namespace

// First byte: bit 0 AVATAR on the local screen, the rest the window's rows
// (1 to 25); the next two: where the second print starts (little-endian,
// taken modulo the length); the rest: what was sent to the caller.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace dw;
    fuzz::FuzzInput input(data, size);
    const std::uint8_t mode = input.byte();
    const bool avatar = (mode & 1) != 0;
    const int rows = (mode >> 1) % VideoMemory::kRows + 1;
    const std::size_t splitChoice = input.byte() | static_cast<std::size_t>(input.byte()) << 8;
    const std::string bytes = input.rest();
    const std::size_t split = bytes.empty() ? 0 : splitChoice % (bytes.size() + 1);

    VideoMemory wholeVideo;
    LocalScreen whole(wholeVideo);
    whole.reset(rows, avatar);
    whole.setRepeatLimits(fuzz::kRepeatLimits);
    whole.show(bytes);
    requireCursorInWindow(whole);

    VideoMemory splitVideo;
    LocalScreen twoParts(splitVideo);
    twoParts.reset(rows, avatar);
    twoParts.setRepeatLimits(fuzz::kRepeatLimits);
    twoParts.show(std::string_view(bytes).substr(0, split));
    requireCursorInWindow(twoParts);
    twoParts.show(std::string_view(bytes).substr(split));
    requireCursorInWindow(twoParts);
    fuzz::require(sameScreen(wholeVideo, whole, splitVideo, twoParts));

    // show() reads text and ESC[ on a fast path of its own; the byte
    // machine alone must paint the same cells.
    VideoMemory byteVideo;
    LocalScreen oneByOne(byteVideo);
    oneByOne.reset(rows, avatar);
    oneByOne.setRepeatLimits(fuzz::kRepeatLimits);
    for (const char byte : bytes) oneByOne.interpretByte(static_cast<std::uint8_t>(byte));
    fuzz::require(byteVideo.cells == wholeVideo.cells && oneByOne.cursorRow() == whole.cursorRow() &&
                  oneByOne.cursorColumn() == whole.cursorColumn() &&
                  oneByOne.currentAttribute() == whole.currentAttribute());
    return 0;
}
