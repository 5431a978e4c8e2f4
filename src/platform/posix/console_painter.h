#pragma once
// Shows the PC text screen on an ANSI terminal: 80 x 25 cells at its top
// left, sending only the cells that changed since the last paint.
#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "platform/video_memory.h"

namespace dw {

class ConsolePainter {
public:
    // Appends to out the bytes that turn the picture painted last into
    // screen, cursor included; nothing when they are the same.
    void paint(const VideoMemory& screen, std::string& out);
    // Makes the next paint clear the terminal and send every cell, after
    // something else (the shell) has drawn on it.
    void invalidate() { valid_ = false; }
    // Bytes that leave the terminal clean at exit: colours reset, cursor
    // shown, on the line below the cursor; empty when nothing was painted.
    std::string finish() const;

private:
    void moveTo(int row, int column, std::string& out);
    void setAttribute(std::uint8_t attribute, std::string& out);

    std::array<Cell, VideoMemory::kColumns * VideoMemory::kRows> painted_{};
    bool valid_ = false;
    bool everPainted_ = false;
    std::optional<std::uint8_t> attribute_;  // the terminal's colours, when known
    int row_ = 0;                            // the terminal's cursor; 0 when unknown
    int column_ = 0;
};

}  // namespace dw
