#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "support/open_kit.h"

namespace dw::test {
namespace {

struct ConsoleCase {
    const char* name;
    std::optional<ConsoleSize> console;
    std::vector<std::string> log;
};

// A console smaller than the screen gets one line at start-up; a full-size
// or larger one, or none at all, gets nothing.
TEST(KitConsoleSize, OneLineOnTheLogForAConsoleSmallerThanTheScreen) {
    const std::string line = "2026-12-17 10:00:00 /node John Smith: The console is ";
    const std::string tail = ", smaller than the door's 80 x 25: what lies outside it is not shown.";
    const ConsoleCase cases[] = {
        {"80 x 24", ConsoleSize{24, 80}, {line + "80 x 24" + tail}},
        {"79 x 25", ConsoleSize{25, 79}, {line + "79 x 25" + tail}},
        {"40 x 12", ConsoleSize{12, 40}, {line + "40 x 12" + tail}},
        {"80 x 25", ConsoleSize{25, 80}, {}},
        {"132 x 50", ConsoleSize{50, 132}, {}},
        {"no console", std::nullopt, {}},
    };
    for (const ConsoleCase& c : cases) {
        SCOPED_TRACE(c.name);
        SimulatedPlatform machine;
        machine.console = c.console;
        Kit kit(machine);
        kit.setLogCaller("John Smith");
        openKit(kit, remoteCaller());
        EXPECT_EQ(machine.logLines, c.log);
    }
}

}  // namespace
}  // namespace dw::test
