#pragma once
// One call per player: a player in play holds a lock file of his own in
// the node folder's DUCTW.ON, whatever port he came by (telnet, the web
// page, SSH). The kernel drops the lock with the process, so a door that
// was killed never leaves a player locked out.
#include <string>
#include <string_view>

#include "platform/platform.h"

namespace dw {

inline constexpr const char* kPlayingFolder = "DUCTW.ON";

// The lock file of the player whose name matches by key: the key's bytes
// in hexadecimal, so no name can reach outside the folder or pass for
// another's file.
std::string playerLockPath(std::string_view key);

// That lock, taken when no other call holds it.
TriedLock lockPlayer(Platform& platform, std::string_view key);

// What a second call of a player in play is told before it ends.
inline std::string playingElsewhere(const std::string& name) {
    return name + " is playing on another line just now. Goodbye.";
}

}  // namespace dw
