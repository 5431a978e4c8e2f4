#pragma once
// The sysop's notice that the call was ended from outside, whatever the
// reason: on the local screen only.
#include "term/kit.h"

namespace dw {

inline void showLeaveNotice(Kit& kit) {
    kit.video.cells.fill(Cell{' ', 7});
    kit.screen.show("\x1b[1;1HLoss of Carrier has been detected.");
}

}  // namespace dw
