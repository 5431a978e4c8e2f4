#include "game/truck.h"

namespace dw {

void Truck::shuffle(PipeRandom& random, const std::function<ClockReading()>& clock,
                    const std::function<void(int)>& showCount) {
    load_.fill(0);
    for (int piece = 1; piece <= kTruckSize; ++piece) {
        showCount(piece);
        const ClockReading reading = clock();
        random.reseed(reading.now, reading.ticks);
        // A uniform pick among the slots still empty: the same permutation
        // law as redrawing until an empty slot comes up, in bounded work.
        int wanted = random.draw(kTruckSize + 1 - piece);
        for (std::int16_t& slot : load_) {
            if (slot == 0 && --wanted == 0) {
                slot = static_cast<std::int16_t>(piece);
                break;
            }
        }
    }
    count_ = kTruckSize;
}

}  // namespace dw
