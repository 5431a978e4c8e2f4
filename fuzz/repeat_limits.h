#pragma once
// The limits of a ^V^Y repeat for the fuzz targets: a nested repeat still
// runs out of them, but in a few thousand steps instead of millions, so a
// target tries many more inputs in its time.
#include "term/local_screen.h"

namespace dw::fuzz {

inline constexpr LocalScreen::RepeatLimits kRepeatLimits{2048, 32768};

}  // namespace dw::fuzz
