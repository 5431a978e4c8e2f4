#pragma once
// Boards laid by hand for the leak test: a run of cells joined by the
// pieces whose openings face the cell before and the cell after.
#include <stdexcept>
#include <vector>

#include "game/board.h"
#include "game/leak_walk.h"

namespace dw::test {

// The way from one cell to a neighbouring one.
inline FlowDirection stepDirection(int from, int to) {
    if (to == from + 1) return FlowDirection::Right;
    if (to == from - 1) return FlowDirection::Left;
    if (to == from - 10) return FlowDirection::Up;
    if (to == from + 10) return FlowDirection::Down;
    throw std::invalid_argument("cells are not neighbours");
}

// The first piece number of the kind that joins fluid arriving while
// moving `in` to fluid leaving while moving `out`.
inline int joiningPiece(FlowDirection in, FlowDirection out) {
    using D = FlowDirection;
    if (in == out) return in == D::Left || in == D::Right ? 1 : 36;  // Horizontal, Vertical
    // An elbow has the side the fluid came in by and the side it goes out by.
    const bool fromLeft = in == D::Right, fromRight = in == D::Left, fromTop = in == D::Down;
    const bool toRight = out == D::Right, toLeft = out == D::Left, toTop = out == D::Up;
    if ((fromRight || toRight) && !(fromTop || toTop)) return 53;   // ElbowRightDown
    if ((fromRight || toRight) && (fromTop || toTop)) return 70;    // ElbowUpRight
    if ((fromLeft || toLeft) && (fromTop || toTop)) return 87;      // ElbowUpLeft
    return 104;                                                      // ElbowLeftDown
}

inline StartKind startTowards(FlowDirection out) {
    switch (out) {
        case FlowDirection::Right: return StartKind::StartRight;
        case FlowDirection::Left: return StartKind::StartLeft;
        case FlowDirection::Up: return StartKind::StartUp;
        case FlowDirection::Down: return StartKind::StartDown;
    }
    return StartKind::StartRight;
}

// A start pipe in path[0] pointing at path[1], then a piece in every other
// cell carrying the fluid on to the next; the last one sends it `lastOut`.
inline void layPath(Board& board, const std::vector<int>& path, FlowDirection lastOut) {
    board.putStart(path[0], startTowards(stepDirection(path[0], path[1])));
    for (std::size_t i = 1; i < path.size(); ++i) {
        const FlowDirection in = stepDirection(path[i - 1], path[i]);
        const FlowDirection out = i + 1 < path.size() ? stepDirection(path[i], path[i + 1]) : lastOut;
        board.putPiece(path[i], joiningPiece(in, out), static_cast<int>(i));
    }
}

// Every cell once: along row A, then snaking through columns 1..9 of rows
// B..J, then up column 0; the run starts at C4 (cell 25) and ends at C3,
// which sends the fluid back into the start pipe.
inline std::vector<int> wholeGridPath() {
    std::vector<int> cycle;
    for (int column = 1; column <= 10; ++column) cycle.push_back(column);
    for (int row = 2; row <= 10; ++row) {
        for (int step = 0; step < 9; ++step) {
            const int column = row % 2 == 0 ? 10 - step : 2 + step;
            cycle.push_back((row - 1) * 10 + column);
        }
    }
    for (int row = 10; row >= 2; --row) cycle.push_back((row - 1) * 10 + 1);
    std::vector<int> path;
    std::size_t at = 0;
    while (cycle[at] != 25) ++at;
    for (std::size_t n = 0; n < cycle.size(); ++n) path.push_back(cycle[(at + n) % cycle.size()]);
    return path;
}

}  // namespace dw::test
