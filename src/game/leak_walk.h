#pragma once
// The leak test's fluid: from the start pipe's outlet through every piece
// whose openings line up, one cell at a time, with the points each pass earns.
#include <array>
#include <cstdint>
#include <optional>

#include "game/board.h"

namespace dw {

enum class FlowDirection {
    Right = 1,  // next cell + 1
    Left,       // - 1
    Up,         // - 10
    Down,       // + 10
};

// What a cell is to the fluid.
enum class LeakKind : std::int16_t {
    Horizontal = 1,
    Cross,  // neither channel used yet
    Vertical,
    ElbowRightDown,
    ElbowUpRight,
    ElbowUpLeft,
    ElbowLeftDown,
    CrossUpDownUsed,     // a cross after the fluid went through it up or down
    CrossLeftRightUsed,  // a cross after the fluid went through it sideways
    Empty,
    StartRight,
    StartLeft,
    StartUp,
    StartDown,
};

LeakKind leakKindOf(int boardValue);

// One row of the transition table: what a pass through a cell earns, the
// way the fluid leaves it, and what a cross becomes once a channel is used.
struct FlowTransition {
    int points;
    FlowDirection leaves;
    std::optional<LeakKind> mark;
    friend bool operator==(const FlowTransition&, const FlowTransition&) = default;
};

// None when the cell has no opening facing fluid that moves this way.
std::optional<FlowTransition> flowTransition(FlowDirection moving, LeakKind kind);

// Points for a second pass through a cross, at right angles to the first.
inline constexpr int kCrossBonusPoints = 75;
inline constexpr int kPassPoints = 25;

struct FlowStep {
    int cell;
    int points;
    friend bool operator==(const FlowStep&, const FlowStep&) = default;
};

class LeakWalk {
public:
    // Reads the board and marks the start pipe (the lowest-numbered one).
    explicit LeakWalk(const Board& board);

    // None when the board holds no start pipe: then there is no walk.
    std::optional<int> startCell() const { return start_; }
    // The next cell the fluid passes and its points; none once it stops.
    std::optional<FlowStep> next();

    LeakKind kindAt(int cell) const { return kinds_[index(cell)]; }
    // 5 once the fluid has reached the cell, else 0.
    std::int16_t FlowMark(int cell) const { return marks_[index(cell)]; }
    // Cells the fluid has reached, the start pipe included.
    int flowCount() const;

private:
    static std::size_t index(int cell) { return static_cast<std::size_t>(cell - 1); }
    // The cell after this one in the fluid's direction; none off the grid.
    std::optional<int> following(int cell) const;

    std::array<LeakKind, kCells> kinds_{};
    std::array<std::int16_t, kCells> marks_{};
    std::optional<int> start_;
    std::optional<int> cell_;
    FlowDirection direction_ = FlowDirection::Right;
    int passes_ = 0;
};

}  // namespace dw
