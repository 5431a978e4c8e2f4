#pragma once
// What start-up hands the visit: the caller and the game's configuration.
#include <memory>

#include "door/caller_info.h"
#include "door/game_config.h"
#include "platform/node_files.h"

namespace dw {

struct StartedCall {
    CallerInfo caller;  // userName proper-cased
    GameConfig config;
    std::unique_ptr<FileLock> playing;  // the login's player lock, held until the call ends
    std::string bbs;                    // a door server's caller: his BBS's tag
};

}  // namespace dw
