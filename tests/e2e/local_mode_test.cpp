// The sysop plays at the console alone: no drop file, no link.
#include <gtest/gtest.h>

#include <string>

#include "support/caller_visit.h"
#include "support/door_run.h"
#include "support/door_session.h"

namespace dw::e2e {
namespace {

TEST(LocalModeE2e, SysopPlaysAVisitAtTheConsole) {
    NodeFolder node;
    writeSampleConfig(node);
    DoorSession door(doorLaunch(node, {}));

    door.expectConsoleText("Your Choice ?");
    door.typeAtConsole("3");
    door.expectConsoleText(kRowPrompt);
    // Typed ahead: the door takes the keys in order as each prompt comes.
    // Rows A and J are never the start pipe's, so all three are laid.
    door.typeAtConsole("a0yj9ya9yxy");
    door.expectConsoleText("Play Another One? ");
    EXPECT_EQ(door.console().text(6, 2, 16), "Pipes Used: 3   ");
    const std::optional<int> score = shownLoadScore(door.console());
    ASSERT_TRUE(score.has_value()) << door.dumpScreens();

    // "n" ends the play; the "y" behind it cuts the pauses short and then
    // answers the question about the scores.
    door.typeAtConsole("ny");
    door.expectConsoleText("Press Any Key");
    // One key for the score board, one that cuts the goodbye's pauses short.
    door.typeAtConsole("  ");
    const std::optional<int> status = door.waitForExit();
    ASSERT_TRUE(exitedWithZero(status)) << "the door " << describeStatus(status) << "\n" << doorErrors(node);

    const std::optional<std::string> data = node.read("DUCTW.DAT");
    ASSERT_TRUE(data.has_value());
    EXPECT_EQ(data->size(), kDataFileSize);
    const std::optional<SavedPlayer> saved = savedPlayer(*data, "Unknown");
    ASSERT_TRUE(saved.has_value());
    EXPECT_EQ(saved->weekScore, *score);
    EXPECT_EQ(saved->dayFlags[static_cast<std::size_t>(todayNumber() - 1)], '2') << saved->dayFlags;
    EXPECT_TRUE(node.read("DUCTW.ASC").has_value());
    EXPECT_TRUE(node.read("DUCTW.ANS").has_value());
    EXPECT_EQ(modeDifferences(door.process().consoleModeAtStart(), *door.process().consoleMode()), "");
}

}  // namespace
}  // namespace dw::e2e
