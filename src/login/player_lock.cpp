/*
 * Builds the lock's path from the key and makes the folder before trying the lock file in it.
 */
#include "login/player_lock.h"

#include "text/hex_byte.h"

namespace dw {

std::string playerLockPath(std::string_view key) {
    std::string path = std::string(kPlayingFolder) + "/";
    // Key "AB" gives DUCTW.ON/4142.LCK.
    for (const char c : key) appendHexByte(path, c);
    return path + ".LCK";
}

TriedLock lockPlayer(Platform& platform, std::string_view key) {
    if (!platform.makeFolder(kPlayingFolder)) return {};
    return platform.tryLockFile(playerLockPath(key));
}

}  // namespace dw
