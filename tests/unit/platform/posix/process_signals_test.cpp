#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

#include "platform/posix/process_signals.h"

namespace dw {
namespace {

struct StopCase {
    const char* name;
    int signal;
    StopRequest request;
};

void PrintTo(const StopCase& c, std::ostream* os) { *os << c.name; }

class ProcessSignalsStop : public ::testing::TestWithParam<StopCase> {};

// A read that would block for ever returns at the stop signal, and the
// request is kept for the wait that follows.
TEST_P(ProcessSignalsStop, EndsABlockingReadAndIsKept) {
    const StopCase& c = GetParam();
    int ready[2], never[2];
    ASSERT_EQ(pipe(ready), 0);
    ASSERT_EQ(pipe(never), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ProcessSignals signals;
        if (write(ready[1], "R", 1) != 1) _exit(90);
        char byte = 0;
        const ssize_t n = read(never[0], &byte, 1);
        if (n != -1 || errno != EINTR) _exit(91);
        if (ProcessSignals::stopRequest() != c.request) _exit(92);
        char wake = 0;
        if (read(ProcessSignals::wakeDescriptor(), &wake, 1) != 1) _exit(93);
        _exit(0);
    }
    char go = 0;
    ASSERT_EQ(read(ready[0], &go, 1), 1);
    // Again until it is gone, in case the first came before the read began.
    int status = 0;
    pid_t ended = 0;
    for (int tries = 0; ended == 0 && tries < 250; ++tries) {
        kill(child, c.signal);
        usleep(20000);
        ended = waitpid(child, &status, WNOHANG);
    }
    if (ended == 0) {
        kill(child, SIGKILL);
        waitpid(child, &status, 0);
    }
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    for (int fd : {ready[0], ready[1], never[0], never[1]}) close(fd);
}

const StopCase kStops[] = {
    {"Sighup", SIGHUP, StopRequest::HangUp},
    {"Sigterm", SIGTERM, StopRequest::Terminate},
    {"Sigint", SIGINT, StopRequest::Terminate},
};
INSTANTIATE_TEST_SUITE_P(Stops, ProcessSignalsStop, ::testing::ValuesIn(kStops),
                         [](const auto& info) { return std::string(info.param.name); });

// A resize is noted once, wakes a wait, and is no request to stop.
TEST(ProcessSignals, ResizeIsNotedOnceAndWakesAWait) {
    ProcessSignals signals;
    EXPECT_FALSE(ProcessSignals::takeResize());
    ASSERT_EQ(raise(SIGWINCH), 0);
    EXPECT_EQ(ProcessSignals::stopRequest(), StopRequest::None);
    char wake = 0;
    EXPECT_EQ(read(ProcessSignals::wakeDescriptor(), &wake, 1), 1);
    EXPECT_TRUE(ProcessSignals::takeResize());
    EXPECT_FALSE(ProcessSignals::takeResize());
}

// Where the terminal is no caller's line, its hang-up asks nothing and
// wakes nothing, while SIGTERM still stops; the next owner hears SIGHUP again.
TEST(ProcessSignals, AHangUpThatIsNoCallersAsksNothing) {
    {
        ProcessSignals signals({}, false);
        ASSERT_EQ(raise(SIGHUP), 0);
        EXPECT_EQ(ProcessSignals::stopRequest(), StopRequest::None);
        char wake = 0;
        EXPECT_EQ(read(ProcessSignals::wakeDescriptor(), &wake, 1), -1);
        ASSERT_EQ(raise(SIGTERM), 0);
        EXPECT_EQ(ProcessSignals::stopRequest(), StopRequest::Terminate);
    }
    ProcessSignals signals;
    ASSERT_EQ(raise(SIGHUP), 0);
    EXPECT_EQ(ProcessSignals::stopRequest(), StopRequest::HangUp);
}

}  // namespace
}  // namespace dw
