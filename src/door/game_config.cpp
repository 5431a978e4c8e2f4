#include "door/game_config.h"

#include <algorithm>
#include <vector>

#include "door/text_file.h"
#include "text/decimal_value.h"
#include "text/text_lines.h"
#include "text/upper_case.h"

namespace dw {

namespace {

constexpr std::size_t kConfigLines = 11;

std::int32_t lineNumber(const std::string& line) { return nearestInteger(decimalValue(line)); }

}  // namespace

std::string configPathFor(const std::string& tailConfigPath) {
    // A tail whose second part sorts at or below one blank names no file.
    if (tailConfigPath <= std::string(" ")) return kDefaultConfigPath;
    return tailConfigPath;
}

bool bulletinOff(const std::string& path) { return upperCase(path) == "NONE"; }

ConfigResult readGameConfig(NodeFiles& files, const std::string& path) {
    ConfigResult result;
    const auto bytes = readTextFile(files, path);
    const std::vector<std::string> lines = bytes ? splitTextLines(*bytes) : std::vector<std::string>{};
    if (lines.size() < kConfigLines) {
        result.errorLine = "ERROR: " + path + (bytes ? " has fewer than 11 lines." : " not found.");
        return result;
    }
    GameConfig config;
    config.bbsName = lines[1];
    config.sysopName = withoutTrailingBlanks(lines[2]) + " " + withoutTrailingBlanks(lines[3]);
    config.gamesPerTurn = std::min(lineNumber(lines[5]), kMostGamesPerTurn);
    config.turnsPerCall = std::min(lineNumber(lines[6]), kMostTurnsPerCall);
    config.serialIrq = lineNumber(lines[7]);
    // Trailing blanks are no part of a path, as a DOS name could not hold them.
    config.asciiBulletinPath = withoutTrailingBlanks(lines[8]);
    config.ansiBulletinPath = withoutTrailingBlanks(lines[9]);
    config.greetingName = upperCase(lines[10]) == "NONE" ? config.sysopName : lines[10];
    result.config = std::move(config);
    return result;
}

}  // namespace dw
