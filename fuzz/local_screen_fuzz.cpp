// The local-screen interpreter on any bytes, ANSI and AVATAR: the cursor
// stays in its window, and the same bytes give the same screen whether
// they come whole or one at a time (sequences split across prints).
#include <cstdint>
#include <string>

#include "fuzz_input.h"
#include "term/local_screen.h"

namespace {

bool sameScreen(const dw::VideoMemory& a, const dw::LocalScreen& sa, const dw::VideoMemory& b,
                const dw::LocalScreen& sb) {
    return a.cells == b.cells && a.cursorRow == b.cursorRow && a.cursorColumn == b.cursorColumn &&
           sa.cursorRow() == sb.cursorRow() && sa.cursorColumn() == sb.cursorColumn() &&
           sa.currentAttribute() == sb.currentAttribute();
}

}  // namespace

// First byte: bit 0 AVATAR on the local screen, the rest the window's rows
// (1 to 25); the rest: what was sent to the caller.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace dw;
    fuzz::FuzzInput input(data, size);
    const std::uint8_t mode = input.byte();
    const bool avatar = (mode & 1) != 0;
    const int rows = (mode >> 1) % VideoMemory::kRows + 1;
    const std::string bytes = input.rest();

    VideoMemory wholeVideo;
    LocalScreen whole(wholeVideo);
    whole.reset(rows, avatar);
    whole.show(bytes);

    VideoMemory splitVideo;
    LocalScreen split(splitVideo);
    split.reset(rows, avatar);
    for (const char byte : bytes) {
        split.show(std::string_view(&byte, 1));
        fuzz::require(split.cursorRow() >= split.windowTop() && split.cursorRow() <= split.windowBottom());
        fuzz::require(split.cursorColumn() >= split.windowLeft() && split.cursorColumn() <= split.windowRight());
    }
    fuzz::require(sameScreen(wholeVideo, whole, splitVideo, split));
    return 0;
}
