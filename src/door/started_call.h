#pragma once
// What start-up hands the visit: the caller and the game's configuration.
#include "door/caller_info.h"
#include "door/game_config.h"

namespace dw {

struct StartedCall {
    CallerInfo caller;  // userName proper-cased
    GameConfig config;
};

}  // namespace dw
