#include "login/player_lock.h"

namespace dw {

std::string playerLockPath(std::string_view key) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string path = std::string(kPlayingFolder) + "/";
    for (const char c : key) {
        const auto byte = static_cast<unsigned char>(c);
        path += kDigits[byte >> 4];
        path += kDigits[byte & 0x0F];
    }
    return path + ".LCK";
}

TriedLock lockPlayer(Platform& platform, std::string_view key) {
    if (!platform.makeFolder(kPlayingFolder)) return {};
    return platform.tryLockFile(playerLockPath(key));
}

}  // namespace dw
