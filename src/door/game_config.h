#pragma once
// The door's configuration file: eleven text lines, read whole.
#include <cstdint>
#include <optional>
#include <string>

#include "platform/node_files.h"

namespace dw {

inline constexpr const char* kDefaultConfigPath = "DUCTW.CFG";
inline constexpr int kMostGamesPerTurn = 7;
inline constexpr int kMostTurnsPerCall = 7;

struct GameConfig {
    std::string bbsName;
    std::string sysopName;          // lines 3 and 4, trailing blanks removed
    std::int32_t gamesPerTurn = 0;  // at most 7; no lower limit
    std::int32_t turnsPerCall = 0;  // at most 7; no lower limit
    std::int32_t serialIrq = 0;
    std::string asciiBulletinPath;  // as written, for opening; see bulletinOff
    std::string ansiBulletinPath;
    std::string greetingName;
};

struct ConfigResult {
    std::optional<GameConfig> config;
    std::string errorLine;  // set when the file is missing or too short
};

// The configuration path of the command tail, or DUCTW.CFG when it names none.
std::string configPathFor(const std::string& tailConfigPath);

ConfigResult readGameConfig(NodeFiles& files, const std::string& path);

// A bulletin path of "NONE", in any case, switches that bulletin off.
bool bulletinOff(const std::string& path);

}  // namespace dw
