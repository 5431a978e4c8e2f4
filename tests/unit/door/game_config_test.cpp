/*
 * Passes config text to readGameConfig through a simulated machine and checks the fields, limits
 * and error lines that come back. configText builds the eleven-line file, with the lines that
 * tests vary as parameters; read stores it as DUCTW.CFG, parses it and returns the config. The
 * failure test calls readGameConfig itself, since read expects success.
 */
#include <gtest/gtest.h>

#include "door/game_config.h"
#include "support/simulated_platform.h"

namespace dw::test {
namespace {

std::string configText(const std::string& games, const std::string& turns, const std::string& greeting,
                       const std::string& ascii = "c:\\bbs\\ductw.asc", const std::string& eol = "\r\n") {
    // Position decides meaning: sixth games per turn, seventh turns per call, eighth the IRQ,
    // ninth and tenth the bulletin paths, eleventh the greeting. The two name lines end in blanks,
    // so a result of "Ned Sysop" shows both were trimmed.
    const std::string lines[] = {"Ductwright config", "The Pipe BBS", "Ned   ", "Sysop  ", "unused", games, turns,
                                 " 4", ascii, "none", greeting};
    std::string text;
    for (const auto& line : lines) text += line + eol;
    return text;
}

GameConfig read(const std::string& text) {
    SimulatedPlatform machine;
    machine.files["DUCTW.CFG"] = text;
    const ConfigResult result = readGameConfig(machine, "DUCTW.CFG");
    // A failed read is recorded with its error line but does not stop the test, so value_or must
    // cover the empty optional.
    EXPECT_TRUE(result.config) << result.errorLine;
    return result.config.value_or(GameConfig{});
}

TEST(GameConfig, ReadsEveryLine) {
    const GameConfig c = read(configText("3", "2", "The Boss"));
    EXPECT_EQ(c.bbsName, "The Pipe BBS");
    EXPECT_EQ(c.sysopName, "Ned Sysop");
    EXPECT_EQ(c.gamesPerTurn, 3);
    EXPECT_EQ(c.turnsPerCall, 2);
    EXPECT_EQ(c.serialIrq, 4);
    EXPECT_EQ(c.asciiBulletinPath, "c:\\bbs\\ductw.asc");  // case kept for opening
    EXPECT_FALSE(bulletinOff(c.asciiBulletinPath));
    EXPECT_TRUE(bulletinOff(c.ansiBulletinPath));  // "none" in any case
    EXPECT_EQ(c.greetingName, "The Boss");
}

TEST(GameConfig, BulletinPathsLoseTrailingBlanks) {
    const GameConfig c = read(configText("3", "2", "NONE", "/srv/bbs/ductw.asc  \t"));
    EXPECT_EQ(c.asciiBulletinPath, "/srv/bbs/ductw.asc  \t");  // only blanks go
    EXPECT_EQ(read(configText("3", "2", "NONE", "/srv/bbs/ductw.asc   ")).asciiBulletinPath, "/srv/bbs/ductw.asc");
    EXPECT_TRUE(bulletinOff(read(configText("3", "2", "NONE", "NONE  ")).asciiBulletinPath));
}

TEST(GameConfig, NumbersAndLimits) {
    // Both counts are cut to 7 from above, but nothing raises them from below: -2 stays -2. Halves
    // go to the even neighbour, 2.5 to 2 and 3.5 to 4, and text that is no number gives 0.
    struct Case {
        const char* games;
        const char* turns;
        int gamesPerTurn;
        int turnsPerCall;
    } cases[] = {
        {"9", "10", 7, 7}, {"7", "7", 7, 7}, {"0", "-2", 0, -2}, {"  2.5", "3.5", 2, 4}, {"x1", "", 0, 0},
    };
    for (const Case& c : cases) {
        const GameConfig config = read(configText(c.games, c.turns, "x"));
        EXPECT_EQ(config.gamesPerTurn, c.gamesPerTurn) << c.games;
        EXPECT_EQ(config.turnsPerCall, c.turnsPerCall) << c.turns;
    }
}

TEST(GameConfig, GreetingNoneNamesTheSysop) {
    for (const char* none : {"NONE", "none", "NoNe"}) EXPECT_EQ(read(configText("1", "1", none)).greetingName, "Ned Sysop");
    EXPECT_EQ(read(configText("1", "1", "none at all")).greetingName, "none at all");
}

TEST(GameConfig, LfLineEndsAndNoLastLineEnd) {
    std::string text = configText("1", "1", "Greeter", "a.asc", "\n");
    // Drops the one \n after the greeting, so the eleventh line must count without an end.
    text.pop_back();
    EXPECT_EQ(read(text).greetingName, "Greeter");
}

TEST(GameConfig, MissingOrShortFileIsAnError) {
    SimulatedPlatform machine;
    EXPECT_EQ(readGameConfig(machine, "DUCTW.CFG").errorLine, "ERROR: DUCTW.CFG not found.");
    std::string text = configText("1", "1", "x");
    machine.files["my.cfg"] = text.substr(0, text.rfind("x\r\n"));  // ten lines
    EXPECT_EQ(readGameConfig(machine, "my.cfg").errorLine, "ERROR: my.cfg has fewer than 11 lines.");
}

TEST(GameConfig, PathFromTheCommandTail) {
    EXPECT_EQ(configPathFor(""), "DUCTW.CFG");
    EXPECT_EQ(configPathFor(" "), "DUCTW.CFG");
    EXPECT_EQ(configPathFor("/etc/door.cfg"), "/etc/door.cfg");
}

}  // namespace
}  // namespace dw::test
