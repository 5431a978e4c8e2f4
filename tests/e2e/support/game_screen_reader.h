#pragma once
// What a caller reads off the game screen: where the start pipe is and
// which way it points, whether the current piece is a cross, the score.
#include <optional>
#include <string>

#include "support/harness.h"

namespace dw::e2e {

// A grid cell by its row letter index (A = 0) and column digit (0 to 9).
struct GridCell {
    int row = 0;
    int column = 0;
    friend bool operator==(const GridCell&, const GridCell&) = default;
    // The keys that name it at the prompts, such as "f1".
    std::string keys() const { return {static_cast<char>('a' + row), static_cast<char>('0' + column)}; }
};

struct StartPipe {
    GridCell cell;
    GridCell outlet;  // the neighbour the fluid runs into first
};

// The start pipe of a load before any piece is placed: the one cell drawn
// in placed-pipe colours, its opening read from its picture.
std::optional<StartPipe> findStartPipe(const VtermScreen& screen);
// The piece offered now (the NOW box) is the cross, which takes fluid from
// every side.
bool nowPieceIsCross(const VtermScreen& screen);
// The load's score beside "This Game:"; nullopt when no number stands there.
std::optional<int> shownLoadScore(const VtermScreen& screen);

}  // namespace dw::e2e
