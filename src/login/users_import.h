#pragma once
// The players' store of the login mode, opened for one call, with the
// players of an older DUCTW.USR ("Name<TAB>hash" a line) taken in the first
// time: the file is read once and left as it is.
#include <memory>
#include <string>

#include "login/player_store.h"
#include "platform/platform.h"

namespace dw {

inline constexpr const char* kUsersFileName = "DUCTW.USR";

struct OpenedPlayers {
    std::unique_ptr<PlayerStore> store;  // null when the players cannot be read
    std::string logLine;                 // why not, or what the import did; empty when nothing to say
};

// The players' store where the machine keeps it; null when it cannot be
// opened, and then failure says why.
std::unique_ptr<PlayerStore> openPlayerStore(Platform& platform, std::string& failure);
OpenedPlayers openPlayers(Platform& platform);

// The players on the lines of a DUCTW.USR; lines that are not a player's,
// or whose name registration would refuse (one that could pass for
// another's, or holds a control byte such as ESC), are left out.
std::vector<StoredPlayer> usersFilePlayers(std::string_view contents, std::int64_t now);

}  // namespace dw
