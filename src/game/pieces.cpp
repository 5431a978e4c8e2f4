/*
 * Turns a piece number into its kind, and a kind into the two picture lines drawn for it. The
 * kind's number less one is the index into either table, so the table rows must stay in the order
 * of the enums.
 */
#include "game/pieces.h"

#include <array>

namespace dw {

namespace {

// Lower half, upper half and full block, and the double-line box pieces.
constexpr char kLow = '\xDC';
constexpr char kHigh = '\xDF';
constexpr char kFull = '\xDB';

std::string line(char a, char b, char c, char d, char e) { return std::string{a, b, c, d, e}; }

const std::array<Picture, 7>& pieceTable() {
    // Built on the first call and kept until the program ends, so the references piecePicture
    // hands out stay valid.
    static const std::array<Picture, 7> table = {{
        {line(kLow, kLow, kLow, kLow, kLow), line(kHigh, kHigh, kHigh, kHigh, kHigh)},
        {line(kLow, kFull, kFull, kFull, kLow), line(kHigh, kFull, kFull, kFull, kHigh)},
        {line(' ', kFull, kFull, kFull, ' '), line(' ', kFull, kFull, kFull, ' ')},
        {line(' ', kLow, kLow, kLow, kLow), line(' ', kFull, kFull, kFull, kHigh)},
        {line(' ', kFull, kFull, kFull, kLow), line(' ', kHigh, kHigh, kHigh, kHigh)},
        {line(kLow, kFull, kFull, kFull, ' '), line(kHigh, kHigh, kHigh, kHigh, ' ')},
        {line(kLow, kLow, kLow, kLow, ' '), line(kHigh, kFull, kFull, kFull, ' ')},
    }};
    return table;
}

const std::array<Picture, 4>& startTable() {
    constexpr char kLeftTee = '\xCC', kRightTee = '\xB9', kDouble = '\xCD', kBottomTee = '\xCF', kTopTee = '\xCB';
    static const std::array<Picture, 4> table = {{
        {line(kLeftTee, kLow, kLow, kLow, kLow), line(kLeftTee, kHigh, kHigh, kHigh, kHigh)},
        {line(kLow, kLow, kLow, kLow, kRightTee), line(kHigh, kHigh, kHigh, kHigh, kRightTee)},
        {line(' ', kFull, kFull, kFull, ' '), line(kDouble, kBottomTee, kBottomTee, kBottomTee, kDouble)},
        {line(kDouble, kTopTee, kTopTee, kTopTee, kDouble), line(' ', kFull, kFull, kFull, ' ')},
    }};
    return table;
}

}  // namespace

PieceKind pieceKind(int pieceNumber) {
    // The first number of each kind after Horizontal; the Cross has one more.
    constexpr std::array<int, 6> kFirsts = {18, 36, 53, 70, 87, 104};
    // Each threshold reached moves the kind one on from Horizontal: 40 reaches 18 and 36, which
    // gives 3, Vertical. No number is refused: anything below 18, even 0, comes out as Horizontal
    // and anything from 104 up as ElbowLeftDown.
    int kind = 1;
    for (const int first : kFirsts) {
        if (pieceNumber >= first) ++kind;
    }
    return static_cast<PieceKind>(kind);
}

const Picture& piecePicture(PieceKind kind) { return pieceTable()[static_cast<std::size_t>(kind) - 1]; }

const Picture& StartGlyph(StartKind kind) { return startTable()[static_cast<std::size_t>(kind) - 1]; }

}  // namespace dw
