#pragma once
// The picture in the middle of the title screen: the game's name in pipe
// lettering, a pipe-fitter at work beside it, the credit and a brick wall.
#include <span>
#include <string_view>

namespace dw {

inline constexpr int kTitleArtTopRow = 5;
inline constexpr int kTitleArtColumn = 7;
inline constexpr int kTitleArtWidth = 66;  // visible characters a line may hold

// The picture's lines from the top row down, colour-coded CP437 text.
std::span<const std::string_view> titleArt();

}  // namespace dw
