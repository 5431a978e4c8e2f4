#pragma once
// The pipe pieces of a load and the start pipes: their kinds and the two
// five-character picture lines each one is drawn with.
#include <string>

namespace dw {

// Pieces in every truck, numbered 1 to 120.
inline constexpr int kTruckSize = 120;

enum class PieceKind {
    Horizontal = 1,  // numbers 1-17: left and right
    Cross,           // 18-35: a left-right and an up-down channel
    Vertical,        // 36-52: up and down
    ElbowRightDown,  // 53-69
    ElbowUpRight,    // 70-86
    ElbowUpLeft,     // 87-103
    ElbowLeftDown,   // 104-120
};

// The start pipe has one opening, its outlet; the board holds 120 + kind.
enum class StartKind {
    StartRight = 1,
    StartLeft,
    StartUp,
    StartDown,
};

// Two lines of five code page 437 characters, top first.
struct Picture {
    std::string top;
    std::string bottom;
    friend bool operator==(const Picture&, const Picture&) = default;
};

// The kind a piece number (1..120) stands for.
PieceKind pieceKind(int pieceNumber);

const Picture& piecePicture(PieceKind kind);

// The start pipe as it comes out of a wall on the side opposite its outlet.
const Picture& StartGlyph(StartKind kind);

}  // namespace dw
