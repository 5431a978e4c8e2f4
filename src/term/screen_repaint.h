#pragma once
// Draws the caller's screen again from the cells the local screen holds:
// after sysop chat or the shell has scrolled both screens, and when a
// caller asks for a redraw. The bytes go through the kit's printers, so
// both screens and the kit's record of the caller's colours agree after.
#include <cstdint>

#include "platform/video_memory.h"
#include "term/clock_check.h"
#include "term/kit_output.h"
#include "term/local_screen.h"

namespace dw {

// The caller's screen as the local screen holds it at one moment.
struct ScreenCopy {
    VideoMemory video;
    int cursorRow = 1;
    int cursorColumn = 1;
    std::uint8_t attribute = 7;
};

class ScreenRepaint {
public:
    ScreenRepaint(KitOutput& out, LocalScreen& screen, VideoMemory& video, ClockCheck& status)
        : out_(out), screen_(screen), video_(video), status_(status) {}

    ScreenCopy copy() const;
    // Both screens show the copy again: cells, colours, cursor, and the
    // status area. A plain-text caller cannot be drawn on, so only the
    // sysop's screen is put back for one.
    void repaint(const ScreenCopy& copy);
    // Draws the screen as it stands now.
    void redraw() { repaint(copy()); }

private:
    void drawRow(const ScreenCopy& copy, int row, Cell blank);
    void drawLastCell(Cell last, Cell beforeLast);
    void restoreLocally(const ScreenCopy& copy);

    KitOutput& out_;
    LocalScreen& screen_;
    VideoMemory& video_;
    ClockCheck& status_;
};

}  // namespace dw
