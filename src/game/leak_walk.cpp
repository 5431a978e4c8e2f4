/*
 * Follows the fluid from the start pipe one cell at a time, over its own copy of the cell kinds,
 * so the board itself is never changed. The constructor finds the start, its direction and the
 * first cell to enter. Each call of next() then looks up the way through that cell, marks it and
 * works out the following one, until the fluid meets an edge or a cell that does not let it in.
 * flowCount is complete only once next() has returned nothing.
 */
#include "game/leak_walk.h"

namespace dw {

namespace {

// flowCount only asks whether a mark is above zero.
constexpr std::int16_t kReached = 5;

// One way through a cell: the direction of entry and the kind met, then the points, the direction
// of leaving and, for a first pass of a cross, the kind it turns into.
struct TableRow {
    FlowDirection moving;
    LeakKind kind;
    FlowTransition transition;
};

using D = FlowDirection;
using K = LeakKind;

// Moving right means the fluid enters through the cell's left side.
constexpr TableRow kTransitions[] = {
    {D::Right, K::Horizontal, {kPassPoints, D::Right, std::nullopt}},
    {D::Right, K::Cross, {kPassPoints, D::Right, K::CrossLeftRightUsed}},
    {D::Right, K::ElbowUpLeft, {kPassPoints, D::Up, std::nullopt}},
    {D::Right, K::ElbowLeftDown, {kPassPoints, D::Down, std::nullopt}},
    {D::Right, K::CrossUpDownUsed, {kCrossBonusPoints, D::Right, std::nullopt}},
    {D::Left, K::Horizontal, {kPassPoints, D::Left, std::nullopt}},
    {D::Left, K::Cross, {kPassPoints, D::Left, K::CrossLeftRightUsed}},
    {D::Left, K::ElbowRightDown, {kPassPoints, D::Down, std::nullopt}},
    {D::Left, K::ElbowUpRight, {kPassPoints, D::Up, std::nullopt}},
    {D::Left, K::CrossUpDownUsed, {kCrossBonusPoints, D::Left, std::nullopt}},
    {D::Up, K::Vertical, {kPassPoints, D::Up, std::nullopt}},
    {D::Up, K::Cross, {kPassPoints, D::Up, K::CrossUpDownUsed}},
    {D::Up, K::ElbowRightDown, {kPassPoints, D::Right, std::nullopt}},
    {D::Up, K::ElbowLeftDown, {kPassPoints, D::Left, std::nullopt}},
    {D::Up, K::CrossLeftRightUsed, {kCrossBonusPoints, D::Up, std::nullopt}},
    {D::Down, K::Vertical, {kPassPoints, D::Down, std::nullopt}},
    {D::Down, K::Cross, {kPassPoints, D::Down, K::CrossUpDownUsed}},
    {D::Down, K::ElbowUpRight, {kPassPoints, D::Right, std::nullopt}},
    {D::Down, K::ElbowUpLeft, {kPassPoints, D::Left, std::nullopt}},
    {D::Down, K::CrossLeftRightUsed, {kCrossBonusPoints, D::Down, std::nullopt}},
};

// Every channel can be passed once and a cell has at most two.
constexpr int kMaxPasses = 2 * kCells;

}  // namespace

LeakKind leakKindOf(int boardValue) {
    if (boardValue <= 0) return LeakKind::Empty;
    if (boardValue <= kTruckSize) return static_cast<LeakKind>(pieceKind(boardValue));
    // Start values 121..124 become 11..14, so the start kinds in LeakKind must keep those numbers.
    return static_cast<LeakKind>(boardValue - 110);
}

// A pair without a row is a closed side. Start pipes have no rows at all, so fluid that comes back
// to the start stops there.
std::optional<FlowTransition> flowTransition(FlowDirection moving, LeakKind kind) {
    for (const TableRow& row : kTransitions) {
        if (row.moving == moving && row.kind == kind) return row.transition;
    }
    return std::nullopt;
}

LeakWalk::LeakWalk(const Board& board) {
    for (int cell = 1; cell <= kCells; ++cell) {
        kinds_[index(cell)] = leakKindOf(board.at(cell));
        // This relies on the order of LeakKind: among the kinds a board can give, only start pipes
        // may rank above Empty.
        if (!start_ && kinds_[index(cell)] > LeakKind::Empty) start_ = cell;
    }
    // cell_ stays empty, so the first next() ends the walk.
    if (!start_) return;
    marks_[index(*start_)] = kReached;
    switch (kindAt(*start_)) {
        case LeakKind::StartLeft: direction_ = FlowDirection::Left; break;
        case LeakKind::StartUp: direction_ = FlowDirection::Up; break;
        case LeakKind::StartDown: direction_ = FlowDirection::Down; break;
        default: direction_ = FlowDirection::Right; break;
    }
    // The walk begins beside the start pipe, which is marked as reached but earns no points.
    cell_ = following(*start_);
}

std::optional<int> LeakWalk::following(int cell) const {
    const int column = gridColumn(cell);
    switch (direction_) {
        case FlowDirection::Right:
            // The column has to be checked, because cell 10 + 1 is 11, the first cell of the next
            // row.
            if (column == kGridSize) return std::nullopt;
            return cell + 1;
        case FlowDirection::Left:
            if (column == 1) return std::nullopt;
            return cell - 1;
        case FlowDirection::Up:
            // From cell 10 this gives 0, off the grid; from cell 11 it gives cell 1.
            if (cell - kGridSize < 1) return std::nullopt;
            return cell - kGridSize;
        case FlowDirection::Down:
            if (cell + kGridSize > kCells) return std::nullopt;
            return cell + kGridSize;
    }
    return std::nullopt;
}

std::optional<FlowStep> LeakWalk::next() {
    if (!cell_ || passes_ >= kMaxPasses) return std::nullopt;
    const int cell = *cell_;
    // Cleared before the lookup, so that a leak leaves the walk ended and later calls return
    // nothing too.
    cell_.reset();
    const auto transition = flowTransition(direction_, kindAt(cell));
    // An empty cell has no row in the table either: the fluid leaks out.
    if (!transition) return std::nullopt;
    ++passes_;
    // A cross first passed sideways becomes CrossLeftRightUsed, and passing it later up or down
    // then finds the row with kCrossBonusPoints.
    if (transition->mark) kinds_[index(cell)] = *transition->mark;
    // following() reads direction_, so the turn must be stored before the next cell is worked out.
    direction_ = transition->leaves;
    marks_[index(cell)] = kReached;
    cell_ = following(cell);
    return FlowStep{cell, transition->points};
}

// Counts cells and not passes: a cross passed twice adds one. With the start included, a fully
// used grid gives 100.
int LeakWalk::flowCount() const {
    int count = 0;
    for (const std::int16_t mark : marks_) count += mark > 0 ? 1 : 0;
    return count;
}

}  // namespace dw
