/*
 * Starts a program in a child process, either on a pseudo-terminal of its own or on descriptors
 * the launch names, and collects its wait status. The constructor opens the terminal and forks;
 * the child then runs startChild, which ends in exec or in exit code 127. The parent keeps both
 * ends of the terminal, so its mode can still be read after the program has ended. Once poll has
 * reaped the child it keeps the status, and from then on neither signal nor the destructor sends
 * anything to that process number, which the system may give to another process.
 */
#include "support/child_process.h"

#include <fcntl.h>
#include <grp.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utmp.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

namespace dw::e2e {

namespace {

// Lowest number for the temporary copies of inherited descriptors. Target numbers must stay below
// it, or a dup2 could overwrite a copy that is still needed.
constexpr int kHighDescriptors = 200;

void closeOnExec(int fd) { fcntl(fd, F_SETFD, fcntl(fd, F_GETFD) | FD_CLOEXEC); }

// Ends the child before its program ran, saying why on standard error.
[[noreturn]] void failStart(const char* step) {
    const char* reason = std::strerror(errno);
    for (const char* part : {"cannot start the program: ", step, ": ", reason, "\n"}) {
        if (write(STDERR_FILENO, part, std::strlen(part)) < 0) break;
    }
    // _exit skips the exit handlers and buffered output that the fork copied from the parent.
    _exit(127);
}

// The child's side of the start, between fork and exec: nothing here
// returns, and every failure ends the child with 127.
[[noreturn]] void startChild(const Launch& launch, int slave, const std::vector<char*>& argv) {
    if (slave >= 0) {
        if (login_tty(slave) != 0) failStart("login_tty");
    } else {
        // A new session has no controlling terminal yet, which TIOCSCTTY below depends on.
        setsid();
        if (launch.standardIo >= 0) {
            dup2(launch.standardIo, STDIN_FILENO);
            dup2(launch.standardIo, STDOUT_FILENO);
            // Its hang-up then reaches the program as it does under a BBS.
            if (isatty(STDIN_FILENO) == 1 && ioctl(STDIN_FILENO, TIOCSCTTY, 0) != 0) failStart("TIOCSCTTY");
        }
    }
    // errorFd wins over errorPath. With neither, a program on the pseudo-terminal keeps its errors
    // there, and one without it has them dropped.
    if (launch.errorFd >= 0) {
        if (dup2(launch.errorFd, STDERR_FILENO) < 0) failStart("dup2");
    } else if (!launch.errorPath.empty()) {
        // Opened before the change of user, so the file may lie where that user cannot write.
        const int error = open(launch.errorPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        if (error < 0 || dup2(error, STDERR_FILENO) < 0) failStart(launch.errorPath.c_str());
    } else if (slave < 0) {
        const int nowhere = open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (nowhere < 0 || dup2(nowhere, STDERR_FILENO) < 0) failStart("/dev/null");
    }
    // Out of the way first, so that no target number overwrites a source.
    std::vector<int> moved;
    for (const InheritedDescriptor& passed : launch.inherited) {
        const int copy = fcntl(passed.fd, F_DUPFD_CLOEXEC, kHighDescriptors);
        if (copy < 0) failStart("dup");
        moved.push_back(copy);
    }
    for (std::size_t i = 0; i < moved.size(); ++i) {
        // dup2 leaves close-on-exec off on the target, so the program keeps these numbers while
        // the high copies vanish at exec. If 5 and 9 are to be swapped, both sources are still
        // there as copies.
        if (dup2(moved[i], launch.inherited[i].number) < 0) failStart("dup2");
    }
    if (launch.userId >= 0) {
        const auto id = static_cast<uid_t>(launch.userId);
        // The groups go first, because after setuid the process may lack the right to change them.
        if (setgroups(0, nullptr) != 0 || setgid(id) != 0 || setuid(id) != 0) failStart("setuid");
    }
    if (chdir(launch.folder.c_str()) != 0) failStart(launch.folder.c_str());
    for (const auto& [name, value] : launch.environment) setenv(name.c_str(), value.c_str(), 1);
    // An ignored signal stays ignored across exec, so the default is restored here.
    signal(SIGPIPE, SIG_DFL);
    execvp(argv[0], argv.data());
    failStart(argv[0]);
}

}  // namespace

ChildProcess::ChildProcess(const Launch& launch) {
    if (launch.command.empty()) throw std::invalid_argument("no program to start");
    std::vector<std::string> words = launch.command;
    std::vector<char*> argv;
    // argv points into words, which must stay unchanged from here until the exec.
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);

    if (launch.console) {
        winsize size{};
        size.ws_row = 25;
        size.ws_col = 80;
        if (openpty(&master_, &slave_, nullptr, nullptr, &size) != 0) throw std::runtime_error("openpty failed");
        // login_tty gives the child its own copies as 0, 1 and 2; these two descriptors must not
        // reach the program as well.
        closeOnExec(master_);
        closeOnExec(slave_);
        fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
        // Read before the fork, so the program cannot have changed the mode yet.
        tcgetattr(slave_, &startMode_);
    }
    pid_ = fork();
    if (pid_ < 0) {
        const std::string reason = std::strerror(errno);
        if (master_ >= 0) close(master_);
        if (slave_ >= 0) close(slave_);
        throw std::runtime_error("fork failed: " + reason);
    }
    if (pid_ == 0) startChild(launch, launch.console ? slave_ : -1, argv);
}

ChildProcess::~ChildProcess() {
    // Reaps a child that has already ended; only one still running is killed, then waited for so
    // that no zombie remains.
    if (!poll()) {
        kill(pid_, SIGKILL);
        int status = 0;
        while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
        }
    }
    if (master_ >= 0) close(master_);
    if (slave_ >= 0) close(slave_);
}

std::optional<termios> ChildProcess::consoleMode() const {
    termios mode{};
    if (slave_ < 0 || tcgetattr(slave_, &mode) != 0) return std::nullopt;
    return mode;
}

void ChildProcess::signal(int number) const {
    if (!status_) kill(pid_, number);
}

std::optional<int> ChildProcess::poll() {
    if (status_) return status_;
    int status = 0;
    pid_t done = 0;
    do {
        done = waitpid(pid_, &status, WNOHANG);
    } while (done < 0 && errno == EINTR);
    // waitpid gives 0 while the child runs, which leaves status_ empty. What is stored is the raw
    // wait status, not the exit code: exit code 1 is kept as 256.
    if (done == pid_) status_ = status;
    return status_;
}

// Empty when the modes agree. Echo left switched off would show as, for example, "c_lflag 35387
// became 35379; ".
std::string modeDifferences(const termios& expected, const termios& actual) {
    std::string differences;
    auto compare = [&differences](const char* name, unsigned long want, unsigned long got) {
        if (want == got) return;
        differences += std::string(name) + " " + std::to_string(want) + " became " + std::to_string(got) + "; ";
    };
    compare("c_iflag", expected.c_iflag, actual.c_iflag);
    compare("c_oflag", expected.c_oflag, actual.c_oflag);
    compare("c_cflag", expected.c_cflag, actual.c_cflag);
    compare("c_lflag", expected.c_lflag, actual.c_lflag);
    for (std::size_t i = 0; i < NCCS; ++i) {
        compare(("c_cc[" + std::to_string(i) + "]").c_str(), expected.c_cc[i], actual.c_cc[i]);
    }
    compare("input speed", cfgetispeed(&expected), cfgetispeed(&actual));
    compare("output speed", cfgetospeed(&expected), cfgetospeed(&actual));
    return differences;
}

}  // namespace dw::e2e
