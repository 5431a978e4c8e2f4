/*
 * Checks that a terminal is raw while a TerminalMode holds it and has its earlier settings back
 * afterwards. The first tests work in one process and read the settings through the slave side of
 * a pseudo-terminal. The last forks a child onto a pseudo-terminal, ends it in a different way for
 * each case, and reads the settings through the master. Parent and child keep in step by bytes: a
 * newline lets the child begin, "R" says the terminal is held, and then "x" or a signal makes it
 * end.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <iterator>
#include <new>
#include <string>

#include "platform/posix/process_signals.h"
#include "platform/posix/terminal_mode.h"

namespace dw {
namespace {

bool sameMode(const termios& a, const termios& b) {
    // Field by field rather than memcmp, because padding or members not compared here may differ
    // between equal modes.
    return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag && a.c_lflag == b.c_lflag &&
           std::equal(std::begin(a.c_cc), std::end(a.c_cc), std::begin(b.c_cc));
}

bool isRaw(const termios& mode) {
    // VMIN and VTIME both 0 make a read return at once, even with nothing typed, so code reading
    // in this mode has to poll first.
    return (mode.c_lflag & (ICANON | ECHO | ISIG)) == 0 && (mode.c_iflag & (ICRNL | IXON)) == 0 &&
           (mode.c_oflag & OPOST) == 0 && mode.c_cc[VMIN] == 0 && mode.c_cc[VTIME] == 0;
}

// Reads from the pty's master side until wanted has arrived, the child's
// side is closed, or five seconds pass.
std::string readUntil(int master, const std::string& wanted) {
    std::string got;
    // An empty wanted is found in any string at position 0, so it needs its own test; it means
    // reading on until the other side closes or falls silent.
    while (got.find(wanted) == std::string::npos || wanted.empty()) {
        pollfd in{master, POLLIN, 0};
        // The five seconds start afresh with each poll, so output that trickles in can keep the
        // loop going longer.
        if (poll(&in, 1, 5000) <= 0) break;
        char buffer[256];
        ssize_t count = read(master, buffer, sizeof buffer);
        // On Linux a master read fails with EIO once the last slave descriptor is closed, so -1 is
        // the usual end here and not an error.
        if (count <= 0) break;
        got.append(buffer, static_cast<std::size_t>(count));
    }
    return got;
}

TEST(TerminalMode, RawWhileHeldSavedModeBackAfter) {
    int master = -1, slave = -1;
    ASSERT_EQ(openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
    termios original{};
    ASSERT_EQ(tcgetattr(slave, &original), 0);
    {
        TerminalMode mode(slave, -1);
        ASSERT_TRUE(mode.isTerminal());
        termios now{};
        tcgetattr(slave, &now);
        EXPECT_TRUE(isRaw(now));
        mode.suspend();
        tcgetattr(slave, &now);
        EXPECT_TRUE(sameMode(now, original));
        mode.resume();
        tcgetattr(slave, &now);
        EXPECT_TRUE(isRaw(now));
    }
    termios after{};
    tcgetattr(slave, &after);
    EXPECT_TRUE(sameMode(after, original));
    close(master);
    close(slave);
}

// The caller's link, when it goes, points standard input at /dev/null;
// the terminal's mode must come back all the same.
TEST(TerminalMode, RestoresAfterTheDescriptorWasPointedElsewhere) {
    int master = -1, slave = -1;
    ASSERT_EQ(openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
    // The duplicate gives the object a number that can be redirected, while slave stays on the
    // terminal to read its mode.
    const int held = dup(slave);
    ASSERT_GE(held, 0);
    termios original{};
    ASSERT_EQ(tcgetattr(slave, &original), 0);
    {
        TerminalMode mode(held, -1);
        ASSERT_TRUE(mode.isTerminal());
        const int nowhere = open("/dev/null", O_RDWR);
        ASSERT_GE(nowhere, 0);
        // From here the number held means /dev/null, so setting the mode through it would not
        // reach the terminal; the destructor needs another way there.
        ASSERT_EQ(dup2(nowhere, held), held);
        close(nowhere);
        termios now{};
        tcgetattr(slave, &now);
        EXPECT_TRUE(isRaw(now));
    }
    termios after{};
    tcgetattr(slave, &after);
    EXPECT_TRUE(sameMode(after, original));
    close(held);
    close(master);
    close(slave);
}

TEST(TerminalMode, LeavesWhatIsNoTerminalAlone) {
    int pipeFds[2];
    ASSERT_EQ(pipe(pipeFds), 0);
    TerminalMode mode(pipeFds[0], pipeFds[1]);
    EXPECT_FALSE(mode.isTerminal());
    mode.suspend();  // harmless
    mode.resume();
    close(pipeFds[0]);
    close(pipeFds[1]);
}

// How the child that holds the terminal ends.
enum class Ending {
    Destroy,  // the object goes out of scope
    Exit,     // std::exit with the object still alive
    Stopped,  // the parent sends a stop signal; the child sees the request and returns
    Raised,   // the child raises it itself, as a crash would
};

// The signal is 0 where the ending sends none, and request matters only for Ending::Stopped.
struct EndingCase {
    const char* name;
    Ending ending;
    int signal;
    StopRequest request = StopRequest::None;  // what a stop signal asks for
};

void PrintTo(const EndingCase& c, std::ostream* os) { *os << c.name; }

// Leaves by _exit, std::exit or a signal, so the child never returns into the test runner. As
// _exit runs no destructors or exit handlers, the Destroy and Stopped endings call the destructor
// themselves. Codes 90 to 95 tell the parent which step failed.
[[noreturn]] void runChild(const EndingCase& c) {
    // The crash cases would otherwise leave core files behind.
    rlimit noCore{0, 0};
    setrlimit(RLIMIT_CORE, &noCore);
    char line[16];
    // Holding here until the newline comes gives the parent time to read the original mode.
    if (read(STDIN_FILENO, line, sizeof line) <= 0) _exit(90);  // the parent's go, in cooked mode
    // Static storage: objects that are never destroyed and are no leak.
    alignas(TerminalMode) static unsigned char storage[sizeof(TerminalMode)];
    alignas(ProcessSignals) static unsigned char signalStorage[sizeof(ProcessSignals)];
    // Made before the terminal turns raw: in the other order, a signal landing in between would
    // end the process with the mode not restored.
    new (signalStorage) ProcessSignals(SignalCleanUp{TerminalMode::restoreForSignal, TerminalMode::restoreAtExit});
    auto* mode = new (storage) TerminalMode(STDIN_FILENO, STDOUT_FILENO);
    if (!mode->isTerminal() || write(STDOUT_FILENO, "R", 1) != 1) _exit(91);
    if (c.ending == Ending::Stopped) {
        pollfd wake{ProcessSignals::wakeDescriptor(), POLLIN, 0};
        int ready = 0;
        // The stop signal may itself interrupt the poll; the next round then finds the wake
        // descriptor readable.
        while ((ready = poll(&wake, 1, 5000)) < 0 && errno == EINTR) {
        }
        if (ready != 1 || ProcessSignals::stopRequest() != c.request) _exit(95);
        mode->~TerminalMode();
        _exit(0);
    }
    pollfd in{STDIN_FILENO, POLLIN, 0};
    // The read alone would return 0 at once in raw mode, so the poll does the waiting.
    if (poll(&in, 1, 5000) != 1 || read(STDIN_FILENO, line, 1) != 1) _exit(92);
    switch (c.ending) {
        case Ending::Destroy: mode->~TerminalMode(); _exit(0);
        case Ending::Exit: std::exit(0);
        // Reached past raise only if the signal failed to kill the child, which 93 then reports.
        case Ending::Raised: raise(c.signal); _exit(93);
        case Ending::Stopped: break;
    }
    _exit(94);
}

class TerminalModeEnding : public ::testing::TestWithParam<EndingCase> {};

TEST_P(TerminalModeEnding, RestoresTheTerminal) {
    const EndingCase& c = GetParam();
    int master = -1;
    // The child gets the slave as its standard input and output, which is what runChild hands to
    // TerminalMode.
    pid_t child = forkpty(&master, nullptr, nullptr, nullptr);
    ASSERT_GE(child, 0);
    if (child == 0) runChild(c);

    termios original{};
    // Must come before the newline is written, as the child may change the mode as soon as it
    // reads it.
    ASSERT_EQ(tcgetattr(master, &original), 0);
    ASSERT_EQ(write(master, "\n", 1), 1);
    std::string shown = readUntil(master, "R");
    // The terminal was still cooked when the newline came, so it was echoed, with LF turned into
    // CR LF.
    ASSERT_EQ(shown, "\r\nR");  // the echoed go, then the child's word
    termios held{};
    tcgetattr(master, &held);
    EXPECT_TRUE(isRaw(held));

    if (c.ending == Ending::Stopped) {
        kill(child, c.signal);
    } else {
        ASSERT_EQ(write(master, "x", 1), 1);
    }
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    // Read after the child has gone, so this is all it wrote after "R".
    std::string last = readUntil(master, "");
    termios after{};
    ASSERT_EQ(tcgetattr(master, &after), 0);
    EXPECT_TRUE(sameMode(after, original));

    if (c.ending != Ending::Raised) {
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
        EXPECT_EQ(last, "");
    } else {
        // Killed by the same signal with its default action, after the reset.
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == c.signal) << status;
        // The sequence resets the text attributes and shows the cursor. Only the raised endings
        // write it; the others must leave the output empty.
        EXPECT_EQ(last, "\x1b[0m\x1b[?25h");
    }
    close(master);
}

const EndingCase kEndings[] = {
    {"Destructor", Ending::Destroy, 0},
    {"Exit", Ending::Exit, 0},
    {"Sigterm", Ending::Stopped, SIGTERM, StopRequest::Terminate},
    {"Sighup", Ending::Stopped, SIGHUP, StopRequest::HangUp},
    {"Sigint", Ending::Stopped, SIGINT, StopRequest::Terminate},
    {"Segfault", Ending::Raised, SIGSEGV},
    {"Abort", Ending::Raised, SIGABRT},
    {"BusError", Ending::Raised, SIGBUS},
};
INSTANTIATE_TEST_SUITE_P(Endings, TerminalModeEnding, ::testing::ValuesIn(kEndings),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace dw
