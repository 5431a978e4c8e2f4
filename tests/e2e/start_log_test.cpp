// Why e2e: the dated lines on standard error and the exit code are the real program's.
// What the sysop reads on standard error when a call cannot start, or can
// start but not be saved: one dated line, exit code 0, and for a refused
// call not one byte to the caller and no score file.
#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "support/caller_visit.h"
#include "support/door_files.h"
#include "support/door_run.h"
#include "support/door_session.h"
#include "support/sysop_log_lines.h"

namespace dw::e2e {
namespace {

// Where the BBS keeps the caller's socket for the door.
constexpr int kCallerSocket = 5;
// The user "nobody": the door runs as it where root would write anyway.
constexpr int kUnprivilegedUser = 65534;

std::string upperCase(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::toupper(c); });
    return text;
}

struct RefusalCase {
    const char* name;
    const char* dropFile;
    std::string (*contents)();
    std::vector<std::string> options;
    const char* caller;                                // in the log line; empty before the drop file is read
    std::string (*message)(const std::string& dropPath);  // the path as given on the command line
};

class StartRefusalE2e : public testing::TestWithParam<RefusalCase> {};

TEST_P(StartRefusalE2e, LogsTheReasonAndSendsTheCallerNothing) {
    const RefusalCase& refusal = GetParam();
    NodeFolder node;
    writeSampleConfig(node);
    node.write(refusal.dropFile, refusal.contents());
    const std::string dropPath = node.pathOf(refusal.dropFile);
    std::vector<std::string> arguments = refusal.options;
    arguments.push_back(dropPath);
    auto [callerEnd, doorEnd] = callerLink();
    Launch launch = doorLaunch(node, arguments);
    launch.inherited.push_back({kCallerSocket, doorEnd.get()});
    DoorSession door(launch);
    doorEnd.reset();

    const std::optional<int> status = door.waitForExit();
    ASSERT_TRUE(exitedWithZero(status)) << "the door " << describeStatus(status) << "\n" << doorErrors(node);
    EXPECT_EQ(unstampedLines(doorErrors(node)),
              std::vector<std::string>{logEntry(node, refusal.caller, refusal.message(dropPath))});
    char received = 0;
    EXPECT_EQ(recv(callerEnd.get(), &received, 1, MSG_DONTWAIT), 0) << "the caller did not read the end";
    EXPECT_FALSE(node.read("DUCTW.DAT").has_value());
}

INSTANTIATE_TEST_SUITE_P(
    Refusals, StartRefusalE2e,
    testing::Values(
        RefusalCase{"HandleNotOpen", "DOOR32.SYS", [] { return door32Sys(2, 9, "Ada Lovelace"); }, {}, "Ada Lovelace",
                    [](const std::string&) -> std::string {
                        return "ERROR: the caller's connection cannot be opened: descriptor 9 is not open.";
                    }},
        RefusalCase{"NoSuchSerialDevice", "DOOR.SYS", [] { return test::doorSys("Grace Hopper", "45", "GR"); },
                    {"--serial=/dev/nonexistent-tty"}, "Grace Hopper",
                    [](const std::string&) -> std::string {
                        return "ERROR: the caller's connection cannot be opened: /dev/nonexistent-tty: No such file "
                               "or directory.";
                    }},
        RefusalCase{"UnknownDropFile", "EXITINFO.BBS", [] { return test::doorSys("Grace Hopper", "45", "GR"); }, {},
                    "", [](const std::string& dropPath) {
                        return "ERROR: " + upperCase(dropPath) + " not found or BBS type not recognized.";
                    }}),
    [](const testing::TestParamInfo<RefusalCase>& info) { return info.param.name; });

// Whether a program run as userId (-1: as we are) finds the folder closed
// to writing: root ignores the permission bits, so the test needs a user
// that does not.
bool folderClosedFor(const std::string& folder, int userId) {
    const pid_t child = fork();
    if (child == 0) {
        if (userId >= 0 && (setgid(static_cast<gid_t>(userId)) != 0 || setuid(static_cast<uid_t>(userId)) != 0)) {
            _exit(2);
        }
        _exit(access(folder.c_str(), W_OK) == 0 ? 1 : 0);
    }
    int status = 0;
    return child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The node folder read-only for the test's span, writable again for its removal.
class ReadOnlyFolder {
public:
    explicit ReadOnlyFolder(const NodeFolder& node) : node_(node) {
        // Its parent is the scratch folder, made private by mkdtemp.
        chmod(node.besidePath("").c_str(), 0755);
        chmod(node.path().c_str(), 0555);
    }
    ~ReadOnlyFolder() { chmod(node_.path().c_str(), 0755); }
    ReadOnlyFolder(const ReadOnlyFolder&) = delete;
    ReadOnlyFolder& operator=(const ReadOnlyFolder&) = delete;

private:
    const NodeFolder& node_;
};

TEST(StartLogE2e, ReadOnlyNodeFolderIsLoggedAndPlayGoesOn) {
    NodeFolder node;
    writeSampleConfig(node);
    node.write("DOOR32.SYS", door32Sys(2, kCallerSocket, "Ada Lovelace"));
    const ReadOnlyFolder readOnly(node);
    const int userId = geteuid() == 0 ? kUnprivilegedUser : -1;
    if (!folderClosedFor(node.path(), userId)) {
        GTEST_SKIP() << "no user at hand for whom a folder of mode 0555 is read-only (as root: setuid to "
                     << kUnprivilegedUser << " failed)";
    }
    auto [callerEnd, doorEnd] = callerLink();
    Launch launch = doorLaunch(node, {"DOOR32.SYS"});
    launch.inherited.push_back({kCallerSocket, doorEnd.get()});
    launch.userId = userId;
    DoorSession door(launch, callerEnd.release());
    doorEnd.reset();
    CallerVisit visit(door);

    visit.reachMenu();
    door.typeAsCaller("4");
    const std::optional<int> status = door.waitForExit();
    ASSERT_TRUE(exitedWithZero(status)) << "the door " << describeStatus(status) << "\n" << doorErrors(node);
    EXPECT_EQ(door.caller().rowText(11), "Returning you to Ductwright Test BBS") << door.dumpScreens();
    // The warning at the start, then the score file's own lock, which
    // cannot be made there either.
    const std::vector<std::string> expected = {
        logEntry(node, "Ada Lovelace",
                 "WARNING: the node folder " + folderAsLogged(node) +
                     " cannot be written (Permission denied): no score will be saved."),
        logEntry(node, "Ada Lovelace", "DUCTW.LCK cannot be locked: scores not saved"),
    };
    EXPECT_EQ(unstampedLines(doorErrors(node)), expected);
    EXPECT_FALSE(node.read("DUCTW.DAT").has_value());
}

}  // namespace
}  // namespace dw::e2e
