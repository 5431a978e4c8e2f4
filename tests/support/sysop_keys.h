#pragma once
// The sysop's keys as the keyboard gives them: the hot keys that steer a
// call, and the keys that chat and the shell see.
#include "platform/local_key.h"

namespace dw::test {

inline constexpr LocalKey kAltCKey{0, 46, true};
inline constexpr LocalKey kAltJKey{0, 36, true};
inline constexpr LocalKey kAltHKey{0, 35, true};
inline constexpr LocalKey kAltMinusKey{0, 130, true};
inline constexpr LocalKey kAltEqualsKey{0, 131, true};
inline constexpr LocalKey kEscKey{27, 1, false};
inline constexpr LocalKey kUpArrowKey{0, 72, false};

}  // namespace dw::test
