#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <thread>

#include "platform/posix/posix_platform.h"

namespace dw {
namespace {

struct TickCase {
    int secondsOfDay;
    int microseconds;
    std::uint32_t ticks;
};

// One tick is 86400 s / 1573040 = 54925.4 microseconds.
const TickCase kTicks[] = {
    {0, 0, 0},
    {0, 54925, 0},
    {0, 54926, 1},
    {1, 0, 18},
    {43200, 0, 786520},
    {86399, 999999, 1573039},
    {86400, 0, 1573039},  // a leap second stays in the day's last tick
};

TEST(PosixPlatform, TicksSinceMidnight) {
    for (const TickCase& c : kTicks) {
        SCOPED_TRACE(c.secondsOfDay * 1000000LL + c.microseconds);
        EXPECT_EQ(ticksSinceMidnight(c.secondsOfDay, c.microseconds), c.ticks);
    }
}

struct SteadyCase {
    std::int64_t micros;
    std::int64_t ticks;
    int millisToNext;
};

// The steady clock counts on past a day: it has no midnight.
const SteadyCase kSteady[] = {
    {0, 0, 55},
    {54925, 0, 1},
    {54926, 1, 55},
    {1000000, 18, 44},
    {86'399'999'999, 1573039, 1},
    {86'400'000'000, 1573040, 55},
    {864'000'000'000'000, 15'730'400'000, 55},  // ten thousand days
};

TEST(PosixPlatform, SteadyTicksAndToTheNext) {
    for (const SteadyCase& c : kSteady) {
        SCOPED_TRACE(c.micros);
        EXPECT_EQ(steadyTicksAt(c.micros), c.ticks);
        EXPECT_EQ(millisUntilTickAt(c.micros, c.ticks + 1), c.millisToNext);
        EXPECT_EQ(millisUntilTickAt(c.micros, c.ticks), 0);
        // The first microsecond of the next tick is the next tick's, the one before it is not.
        EXPECT_EQ(steadyTicksAt(firstMicrosOfTick(c.ticks + 1)), c.ticks + 1);
        EXPECT_EQ(steadyTicksAt(firstMicrosOfTick(c.ticks + 1) - 1), c.ticks);
    }
}

TEST(PosixPlatform, ClockReadsTheLocalTime) {
    PosixPlatform platform(false);
    DateTime now = platform.now();
    std::time_t wall = std::time(nullptr);
    std::tm local{};
    localtime_r(&wall, &local);
    EXPECT_EQ(now.year, local.tm_year + 1900);
    EXPECT_EQ(now.month, local.tm_mon + 1);
    EXPECT_LT(platform.biosTicks(), kTicksPerDay);
    int toNext = platform.millisUntilTick(platform.steadyTicks() + 1);
    EXPECT_GE(toNext, 1);
    EXPECT_LE(toNext, 55);
}

// A link whose only part the wait uses is its descriptor.
class SocketLink : public LinkDevice {
public:
    explicit SocketLink(int fd) : fd_(fd) {}
    std::size_t send(std::string_view) override { return 0; }
    std::size_t receive(char*, std::size_t) override { return 0; }
    bool carrierLost() override { return false; }
    void setDtr(bool) override {}
    void discardInput() override {}
    int waitDescriptor() const override { return fd_; }

private:
    int fd_;
};

using Clock = std::chrono::steady_clock;

long long millisSince(Clock::time_point start) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
}

TEST(PosixPlatform, WaitEndsOnLinkBytesOrTimeout) {
    PosixPlatform platform(false);
    int pair[2];
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, pair), 0);
    SocketLink link(pair[0]);

    auto start = Clock::now();
    platform.waitForActivity(&link, 30);
    EXPECT_GE(millisSince(start), 30);

    ASSERT_EQ(write(pair[1], "x", 1), 1);
    start = Clock::now();
    platform.waitForActivity(&link, 5000);
    EXPECT_LT(millisSince(start), 1000);

    start = Clock::now();
    platform.waitForActivity(nullptr, 20);  // no link: the byte does not count
    EXPECT_GE(millisSince(start), 20);
    close(pair[0]);
    close(pair[1]);
}

// A caller who stops reading shows on no poll; the write the wait makes
// first fails, and the wait returns at once so that the loss is acted on.
TEST(PosixPlatform, WaitReturnsAtOnceWhenItsWriteFindsTheCallerGone) {
    PosixPlatform platform(false);
    int pair[2];
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, pair), 0);
    std::string failure;
    auto link = platform.openLink({LinkRequest::Kind::Descriptor, pair[0], false, {}}, failure);
    ASSERT_NE(link, nullptr) << failure;
    ASSERT_EQ(shutdown(pair[1], SHUT_RD), 0);
    link->send("Play Another One? ");
    EXPECT_FALSE(link->carrierLost());  // gathered, not written yet

    const auto start = Clock::now();
    platform.waitForActivity(link.get(), 5000);
    EXPECT_LT(millisSince(start), 1000);
    EXPECT_TRUE(link->carrierLost());
    link.reset();
    close(pair[1]);
}

// The address the login's limits count: systemd's $REMOTE_ADDR, else the
// peer of a socket on standard input, else the client sshd names.
TEST(PosixPlatform, CallerAddressFromTheEnvironmentOrTheSocket) {
    struct Case {
        const char* remote;  // $REMOTE_ADDR; null: unset
        const char* ssh;     // $SSH_CONNECTION; null: unset
        bool unixSocket;     // standard input a Unix socket, else /dev/null
        std::string address;
    };
    const Case cases[] = {
        {"192.0.2.7", nullptr, false, "192.0.2.7"},
        {"2001:db8:1:2:3:4:5:6", "198.51.100.4 50022 192.0.2.1 22", false, "2001:db8:1:2::/64"},
        {nullptr, "198.51.100.4 50022 192.0.2.1 22", false, "198.51.100.4"},
        {nullptr, "2001:db8::1 50022 ::1 22", false, "2001:db8::/64"},
        {nullptr, "not an address 1 2 3", false, ""},
        {nullptr, nullptr, false, ""},
        // A socket's own peer wins over the environment of a shell before it.
        {nullptr, "198.51.100.4 50022 192.0.2.1 22", true, ""},
    };
    const int savedInput = dup(STDIN_FILENO);
    ASSERT_GE(savedInput, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address);
        int pair[2] = {-1, -1};
        int input = -1;
        if (c.unixSocket) {
            ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, pair), 0);
            input = pair[0];
        } else {
            input = ::open("/dev/null", O_RDONLY);
        }
        ASSERT_GE(input, 0);
        dup2(input, STDIN_FILENO);
        c.remote != nullptr ? setenv("REMOTE_ADDR", c.remote, 1) : unsetenv("REMOTE_ADDR");
        c.ssh != nullptr ? setenv("SSH_CONNECTION", c.ssh, 1) : unsetenv("SSH_CONNECTION");
        PosixPlatform platform(false);
        EXPECT_EQ(platform.callerAddress(), c.address);
        dup2(savedInput, STDIN_FILENO);
        close(input);
        if (pair[1] >= 0) close(pair[1]);
    }
    close(savedInput);
    unsetenv("REMOTE_ADDR");
    unsetenv("SSH_CONNECTION");
}

TEST(PosixPlatform, NoConsoleMeansNoKeysNoShellNoLink) {
    PosixPlatform platform(false);
    EXPECT_EQ(platform.peekKey(), std::nullopt);
    EXPECT_EQ(platform.readKey(), std::nullopt);
    EXPECT_FALSE(platform.runShell());
}

TEST(PosixPlatform, ALinkThatCannotBeOpenedSaysWhy) {
    PosixPlatform platform(false);
    struct Case {
        LinkRequest request;
        std::string failure;
    };
    const Case cases[] = {
        {{LinkRequest::Kind::Descriptor, 987, false, {}}, "descriptor 987 is not open"},
        {{LinkRequest::Kind::Descriptor, 988, true, {}}, "descriptor 988 is not open"},
        {{LinkRequest::Kind::Descriptor, -3, false, {}}, "descriptor -3 is not open"},
        {{LinkRequest::Kind::SerialDevice, 1, false, "/nonexistent/ttyUSB9"},
         "/nonexistent/ttyUSB9: No such file or directory"},
        {{LinkRequest::Kind::SerialDevice, 1, false, "/dev/null"}, "/dev/null: not a serial device"},
    };
    for (const Case& c : cases) {
        std::string failure;
        EXPECT_EQ(platform.openLink(c.request, failure), nullptr) << c.failure;
        EXPECT_EQ(failure, c.failure);
    }
}

struct StopCase {
    const char* name;
    int first;
    int second;
    StopRequest request;
};

void PrintTo(const StopCase& c, std::ostream* os) { *os << c.name; }

class PosixPlatformStop : public ::testing::TestWithParam<StopCase> {};

// A signal from another thread while the door sleeps or waits ends the
// pause at once; the first request stays for the rest of the run.
TEST_P(PosixPlatformStop, SignalEndsWaitAndStays) {
    const StopCase& c = GetParam();
    PosixPlatform platform(false);
    EXPECT_EQ(platform.stopRequest(), StopRequest::None);

    auto start = Clock::now();
    std::thread sender([&c] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        kill(getpid(), c.first);
    });
    platform.waitForActivity(nullptr, 5000);
    sender.join();
    EXPECT_LT(millisSince(start), 1000);
    EXPECT_EQ(platform.stopRequest(), c.request);

    kill(getpid(), c.second);
    EXPECT_EQ(platform.stopRequest(), c.request);
    start = Clock::now();
    platform.sleep(5000);  // a pending request ends a pause before it starts
    platform.waitForActivity(nullptr, 5000);
    EXPECT_LT(millisSince(start), 1000);
}

const StopCase kStops[] = {
    {"HangUp", SIGHUP, SIGTERM, StopRequest::HangUp},
    {"Terminate", SIGTERM, SIGHUP, StopRequest::Terminate},
    {"Interrupt", SIGINT, SIGHUP, StopRequest::Terminate},
};
INSTANTIATE_TEST_SUITE_P(Signals, PosixPlatformStop, ::testing::ValuesIn(kStops),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PosixPlatform, SleepLastsItsTimeAndEndsOnASignal) {
    PosixPlatform platform(false);
    auto start = Clock::now();
    platform.sleep(30);
    EXPECT_GE(millisSince(start), 30);

    start = Clock::now();
    std::thread sender([] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        kill(getpid(), SIGTERM);
    });
    platform.sleep(5000);
    sender.join();
    EXPECT_LT(millisSince(start), 1000);
    EXPECT_EQ(platform.stopRequest(), StopRequest::Terminate);
}

}  // namespace
}  // namespace dw
