#pragma once
// What bench_echo, the trivial program beside the door, sends first: the
// last words of the door's main menu, so that its start-up ends where the
// door's does.
#include <string_view>

namespace dw::bench {

inline constexpr std::string_view kTrivialGreeting = "Your Choice ?";

}  // namespace dw::bench
