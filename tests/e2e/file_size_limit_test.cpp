// Why e2e: RLIMIT_FSIZE and SIGXFSZ act only on a real process writing real files.
// The real program started by a BBS that set a file-size limit below the
// size of DUCTW.DAT and left SIGXFSZ at its default: every write must fail
// cleanly instead of killing the door in the middle of a save.
#include <gtest/gtest.h>

#include <string>

#include "support/caller_visit.h"
#include "support/door_run.h"
#include "support/door_session.h"

namespace dw::e2e {
namespace {

TEST(FileSizeLimitE2e, WritesFailAndTheVisitEndsWithItsGoodbye) {
    NodeFolder node;
    writeSampleConfig(node);
    Launch launch = doorLaunch(node, {});
    // 2 blocks (1 or 2 kB, as the shell counts them), below the 4275 bytes of DUCTW.DAT.
    launch.command.insert(launch.command.begin(), {"/bin/sh", "-c", "ulimit -f 2 && exec \"$0\" \"$@\""});
    DoorSession door(launch);
    door.expectConsoleText("Your Choice ?");
    door.typeAtConsole("4");
    door.expectConsoleText(kGoodbyeText);
    const std::optional<int> status = door.waitForExit();
    ASSERT_TRUE(exitedWithZero(status)) << "the door " << describeStatus(status) << "\n" << doorErrors(node);
    // The data file could not be created, and no temporary stayed behind.
    for (const std::string& name : node.names()) EXPECT_NE(name.front(), '.') << name;
    EXPECT_FALSE(node.read("DUCTW.DAT").has_value());
}

}  // namespace
}  // namespace dw::e2e
