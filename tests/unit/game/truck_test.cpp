/*
 * Checks the shuffled truck, the random draws behind it and the choice of the start pipe. A
 * PipeRandom is seeded once and passed by reference to shuffle or chooseStartPipe, and shuffle
 * also reads a clock and reports its progress through a callback. Fixed seeds and made-up clock
 * readings make each run repeatable, so even the statistical tests give the same result each time.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <map>
#include <set>
#include <vector>

#include "game/start_pipe.h"
#include "game/truck.h"

namespace dw {
namespace {

ClockReading clockAt(int day, int hour, int minute, int second) {
    ClockReading reading;
    reading.now = DateTime{2026, 12, day, hour, minute, second, 0};
    // The ticks run at 18.2 a second, computed in whole numbers: 10:00:00 is 36000 seconds, and
    // 36000 * 182 / 10 = 655200. Multiplying first keeps the fraction, and a full day still fits
    // an int.
    reading.ticks = static_cast<std::uint32_t>(((hour * 60 + minute) * 60 + second) * 182 / 10);
    return reading;
}

// Uses a new generator and truck for each call, so the order depends on the two arguments alone
// and on nothing left from an earlier shuffle.
std::vector<int> shuffled(std::uint64_t seed, ClockReading reading) {
    PipeRandom random(seed);
    Truck truck;
    truck.shuffle(random, [&] { return reading; }, [](int) {});
    std::vector<int> order;
    for (int slot = 1; slot <= kTruckSize; ++slot) order.push_back(truck.TruckLoad(slot));
    return order;
}

// The two lines a piece number is drawn with, by the number's range.
Picture pictureOfNumber(int number) {
    struct Range {
        int last;
        const char* top;
        const char* bottom;
    } ranges[] = {
        {17, "\xDC\xDC\xDC\xDC\xDC", "\xDF\xDF\xDF\xDF\xDF"},  {35, "\xDC\xDB\xDB\xDB\xDC", "\xDF\xDB\xDB\xDB\xDF"},
        {52, " \xDB\xDB\xDB ", " \xDB\xDB\xDB "},            {69, " \xDC\xDC\xDC\xDC", " \xDB\xDB\xDB\xDF"},
        {86, " \xDB\xDB\xDB\xDC", " \xDF\xDF\xDF\xDF"},        {103, "\xDC\xDB\xDB\xDB ", "\xDF\xDF\xDF\xDF "},
        {120, "\xDC\xDC\xDC\xDC ", "\xDF\xDB\xDB\xDB "},
    };
    // The ranges are in rising order and only their ends are listed, so the first end not below
    // the number decides: 18 is past 17 and falls under 35.
    for (const Range& range : ranges) {
        if (number <= range.last) return Picture{range.top, range.bottom};
    }
    return Picture{};
}

TEST(GameTruck, ShuffleDeliversEveryPieceOnceWithTheFixedMix) {
    PipeRandom random(7);
    Truck truck;
    std::vector<int> counts;
    truck.shuffle(random, [] { return clockAt(17, 10, 0, 0); }, [&](int count) { counts.push_back(count); });

    std::vector<int> expectedCounts(kTruckSize);
    for (int i = 0; i < kTruckSize; ++i) expectedCounts[static_cast<std::size_t>(i)] = i + 1;
    // The callback must have reported 1, 2, 3 and so on up to 120, once each and in order.
    EXPECT_EQ(counts, expectedCounts);
    EXPECT_EQ(truck.TruckCount(), 120);

    std::set<int> numbers;
    std::map<PieceKind, int> kinds;
    for (int slot = 1; slot <= kTruckSize; ++slot) {
        numbers.insert(truck.TruckLoad(slot));
        ++kinds[pieceKind(truck.TruckLoad(slot))];
        EXPECT_EQ(truck.PieceGlyph(slot), pictureOfNumber(truck.TruckLoad(slot))) << slot;
    }
    // With 120 slots, 120 different numbers, a lowest of 1 and a highest of 120, no number can be
    // missing or doubled.
    EXPECT_EQ(numbers.size(), 120u);
    EXPECT_EQ(*numbers.begin(), 1);
    EXPECT_EQ(*numbers.rbegin(), 120);
    const std::map<PieceKind, int> mix = {
        {PieceKind::Horizontal, 17},     {PieceKind::Cross, 18},       {PieceKind::Vertical, 17},
        {PieceKind::ElbowRightDown, 17}, {PieceKind::ElbowUpRight, 17}, {PieceKind::ElbowUpLeft, 17},
        {PieceKind::ElbowLeftDown, 17},
    };
    // Six kinds of 17 and 18 crosses make 6 * 17 + 18 = 120. Comparing the maps also catches a
    // kind that should not be there.
    EXPECT_EQ(kinds, mix);
}

TEST(GameTruck, SameSeedAndClockGiveTheSameOrder) {
    const ClockReading morning = clockAt(17, 10, 0, 0);
    EXPECT_EQ(shuffled(3, morning), shuffled(3, morning));
    EXPECT_NE(shuffled(3, morning), shuffled(4, morning));
    EXPECT_NE(shuffled(3, morning), shuffled(3, clockAt(17, 10, 0, 1)));
    // The time of day and so the ticks are equal here, and only the date differs; the date must
    // therefore affect the shuffle too.
    EXPECT_NE(shuffled(3, morning), shuffled(3, clockAt(18, 10, 0, 0)));
    // Midnight on the 1st must not collapse the reseeds into one sequence.
    EXPECT_NE(shuffled(3, clockAt(1, 0, 0, 0)), shuffled(4, clockAt(1, 0, 0, 0)));
}

// Pearson's statistic of counts against an even spread.
double chiSquare(const std::array<int, kTruckSize>& counts, double expected) {
    double sum = 0;
    // With 20 expected, a count of 25 adds 5 * 5 / 20 = 1.25 to the sum.
    for (const int count : counts) sum += (count - expected) * (count - expected) / expected;
    return sum;
}

TEST(GameTruck, OrderIsUniform) {
    // 119 degrees of freedom: 180 lies far out in the tail of a fair shuffle
    // (p < 0.0003), and a biased one lands well beyond it.
    constexpr int kShuffles = 2400;
    std::array<int, kTruckSize> firstOffered{};
    std::array<int, kTruckSize> slotOfPieceOne{};
    int consecutiveSideBySide = 0;
    PipeRandom random(11);
    Truck truck;
    int second = 0;
    for (int n = 0; n < kShuffles; ++n) {
        // The seconds run from 0 to 59 and start again, so the clock readings repeat after 60
        // shuffles. The generator is kept for the whole loop and not seeded anew.
        const ClockReading reading = clockAt(17, 10, 0, second++ % 60);
        truck.shuffle(random, [&] { return reading; }, [](int) {});
        ++firstOffered[static_cast<std::size_t>(truck.currentPiece() - 1)];
        // The truck turned inside out: indexed by piece number, it gives the slot. The extra
        // element lets piece 120 be used as an index, and element 0 stays unused.
        std::array<int, kTruckSize + 1> slotOf{};
        for (int slot = 1; slot <= kTruckSize; ++slot) slotOf[static_cast<std::size_t>(truck.TruckLoad(slot))] = slot;
        ++slotOfPieceOne[static_cast<std::size_t>(slotOf[1] - 1)];
        // Stops at piece 119, because each piece is compared with the one numbered next. That
        // makes 119 pairs in each shuffle, and either order of the two counts.
        for (std::size_t piece = 1; piece < kTruckSize; ++piece) {
            if (std::abs(slotOf[piece] - slotOf[piece + 1]) == 1) ++consecutiveSideBySide;
        }
    }
    // 2400 shuffles over 120 places give 20 for each. The cast makes the division one of doubles
    // whatever the constants are set to.
    const double expected = kShuffles / static_cast<double>(kTruckSize);
    EXPECT_LT(chiSquare(firstOffered, expected), 180.0);
    EXPECT_LT(chiSquare(slotOfPieceOne, expected), 180.0);
    // Pieces n and n + 1 stand in neighbouring slots with probability 1/60
    // each; a shuffle that probes for a free slot puts them together far
    // more often.
    const double sideBySide = kShuffles * (kTruckSize - 1) / 60.0;
    // The expected number is 2400 * 119 / 60 = 4760, and 7 percent allows about 333 either way.
    // Too few neighbours fail as well as too many.
    EXPECT_NEAR(consecutiveSideBySide, sideBySide, 0.07 * sideBySide);
}

TEST(GameTruck, PiecesGoFromSlot120Down) {
    PipeRandom random(5);
    Truck truck;
    truck.shuffle(random, [] { return clockAt(17, 10, 0, 0); }, [](int) {});
    EXPECT_EQ(truck.currentPiece(), truck.TruckLoad(120));
    truck.takeCurrent();
    EXPECT_EQ(truck.TruckCount(), 119);
    EXPECT_EQ(truck.currentPiece(), truck.TruckLoad(119));
    // One piece is already gone, so 118 more leave just the one in slot 1. The truck must not call
    // itself empty until that one is taken too.
    for (int i = 0; i < 118; ++i) truck.takeCurrent();
    EXPECT_EQ(truck.currentPiece(), truck.TruckLoad(1));
    EXPECT_FALSE(truck.isEmpty());
    truck.takeCurrent();
    EXPECT_TRUE(truck.isEmpty());
}

TEST(GameTruck, DrawsStayInRangeAndReachEveryValue) {
    PipeRandom random(9);
    for (const int count : {1, 4, 7, 120}) {
        std::set<int> seen;
        // The number of draws grows with the range, 50 for each possible value, so that a value
        // missing from the set points to a fault in the draw and not to bad luck. A count of 1 can
        // give nothing but 1.
        for (int n = 0; n < 50 * count; ++n) {
            const int value = random.draw(count);
            ASSERT_GE(value, 1);
            ASSERT_LE(value, count);
            seen.insert(value);
        }
        EXPECT_EQ(seen.size(), static_cast<std::size_t>(count));
    }
}

TEST(GameStartPipe, NeverOnTheBorderAndEveryInnerCellAndKindOccurs) {
    PipeRandom random(13);
    const Board empty;
    std::set<int> cells;
    std::set<StartKind> kinds;
    for (int n = 0; n < 2000; ++n) {
        const StartPipe start = chooseStartPipe(random, empty);
        ASSERT_GE(start.row, 2);
        ASSERT_LE(start.row, 8);
        ASSERT_GE(start.column, 2);
        ASSERT_LE(start.column, 8);
        cells.insert(start.cell());
        kinds.insert(start.kind);
    }
    // Rows 2 to 8 and columns 2 to 8 make 7 * 7 = 49 cells, from 10 + 2 = 12 to 70 + 8 = 78. With
    // 2000 draws each cell should come up about 40 times.
    EXPECT_EQ(cells.size(), 49u);
    EXPECT_EQ(*cells.begin(), 12);
    EXPECT_EQ(*cells.rbegin(), 78);
    EXPECT_EQ(kinds.size(), 4u);
}

TEST(GameStartPipe, AnOccupiedCellIsDrawnAgain) {
    Board board;
    // Every inner cell but C3 (cell 24) is taken.
    for (int row = 2; row <= 8; ++row) {
        for (int column = 2; column <= 8; ++column) {
            const int cell = (row - 1) * 10 + column;
            if (cell != 24) board.putPiece(cell, 1, 1);
        }
    }
    PipeRandom random(17);
    // Cells outside rows and columns 2 to 8 are free as well but may not be chosen, so 24 is the
    // one possible answer, however many draws it takes.
    EXPECT_EQ(chooseStartPipe(random, board).cell(), 24);
}

}  // namespace
}  // namespace dw
