#pragma once
// The truck of one load: the 120 pieces in shuffled order, used from slot
// 120 down to slot 1. TruckCount is both the current slot and the pieces left.
#include <array>
#include <cstdint>
#include <functional>

#include "game/pieces.h"
#include "game/pipe_random.h"
#include "platform/date_time.h"

namespace dw {

// The clock as the shuffle reads it before each draw.
struct ClockReading {
    DateTime now;
    std::uint32_t ticks = 0;
};

class Truck {
public:
    // Refills the truck with every piece number once in random order. Before each of the 120 draws it tells
    // showCount how many pieces are being delivered and reseeds the
    // generator from the clock.
    void shuffle(PipeRandom& random, const std::function<ClockReading()>& clock,
                 const std::function<void(int)>& showCount);

    int TruckCount() const { return count_; }
    // The piece number in slot 1..120.
    int TruckLoad(int slot) const { return load_[index(slot)]; }
    // The picture of the piece in slot 1..120.
    const Picture& PieceGlyph(int slot) const { return piecePicture(pieceKind(TruckLoad(slot))); }

    bool isEmpty() const { return count_ < 1; }
    // The piece offered now: the one in slot TruckCount.
    int currentPiece() const { return TruckLoad(count_); }
    // The current piece leaves the truck, placed or killed.
    void takeCurrent() { --count_; }

private:
    static std::size_t index(int slot) { return static_cast<std::size_t>(slot - 1); }

    std::array<std::int16_t, kTruckSize> load_{};
    int count_ = 0;
};

}  // namespace dw
