/*
 * Checks how a log line is put together from time, folder, caller and message, and that the log
 * object hands such lines to the platform.
 */
#include "term/sysop_log.h"

#include <gtest/gtest.h>

#include "support/simulated_platform.h"

namespace dw::test {
namespace {

TEST(SysopLog, OneDatedLineWithFolderAndCaller) {
    const DateTime when{2026, 12, 21, 5, 9, 3, 42};
    EXPECT_EQ(sysopLogLine(when, "/srv/bbs/node1", "John Smith", "carrier lost"),
              "2026-12-21 05:09:03 /srv/bbs/node1 John Smith: carrier lost");
    // An empty caller name also drops the space before it.
    EXPECT_EQ(sysopLogLine(when, "/srv/bbs/node1", "", "ERROR: X not found."),
              "2026-12-21 05:09:03 /srv/bbs/node1: ERROR: X not found.");
}

TEST(SysopLog, ControlBytesCannotReachTheSysopsTerminal) {
    const DateTime when{2026, 1, 2, 3, 4, 5, 0};
    // Each control byte becomes one space, so "\r\n" leaves two; the "\n" in the folder is a
    // newline too.
    EXPECT_EQ(sysopLogLine(when, "/n\node", "Evil\x1b]0;owned\a\x7f", "a\r\nb"),
              "2026-01-02 03:04:05 /n ode Evil ]0;owned  : a  b");
}

TEST(SysopLog, WritesThroughThePlatformWithTheCallersName) {
    SimulatedPlatform machine(DateTime{2026, 12, 17, 10, 0, 0, 0});
    SysopLog log(machine);
    log.write("first");
    log.setCaller("Mary Jones");
    log.write("second");
    // Stops here on a wrong count, as the indexing below needs both lines.
    ASSERT_EQ(machine.logLines.size(), 2u);
    EXPECT_EQ(machine.logLines[0], "2026-12-17 10:00:00 /node: first");
    EXPECT_EQ(machine.logLines[1], "2026-12-17 10:00:00 /node Mary Jones: second");
}

}  // namespace
}  // namespace dw::test
