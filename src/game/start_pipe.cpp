#include "game/start_pipe.h"

namespace dw {

StartPipe chooseStartPipe(PipeRandom& random, const Board& board) {
    for (;;) {
        StartPipe start;
        start.row = random.draw(7) + 1;
        start.column = random.draw(7) + 1;
        start.kind = static_cast<StartKind>(random.draw(4));
        // A new load's board is empty; the check matters only if it is not.
        if (board.isEmpty(start.cell())) return start;
    }
}

}  // namespace dw
