#include "harness/child_process.h"

#include <fcntl.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utmp.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <string_view>

#include "harness/monotonic_nanos.h"

extern char** environ;

namespace dw::harness {

namespace {

constexpr int kHighDescriptors = 200;

void closeOnExec(int fd) { fcntl(fd, F_SETFD, fcntl(fd, F_GETFD) | FD_CLOEXEC); }

// Everything the child needs, made before the fork: after vfork the child
// runs in our memory until it execs, so it only makes system calls and
// fills in what is already there.
struct StartPlan {
    std::vector<std::string> words;
    std::vector<char*> argv;
    std::vector<std::string> settings;  // NAME=value, ours with the launch's on top
    std::vector<char*> envp;            // empty: ours as it is
    std::vector<int> moved;             // the inherited descriptors' copies, out of the way
};

std::vector<char*> pointersTo(std::vector<std::string>& texts) {
    std::vector<char*> pointers;
    for (std::string& text : texts) pointers.push_back(text.data());
    pointers.push_back(nullptr);
    return pointers;
}

std::vector<std::string> environmentWith(const std::vector<std::pair<std::string, std::string>>& changes) {
    std::vector<std::string> settings;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string_view setting(*entry);
        const std::string_view name = setting.substr(0, setting.find('='));
        if (std::none_of(changes.begin(), changes.end(), [name](const auto& change) { return change.first == name; }))
            settings.emplace_back(setting);
    }
    for (const auto& [name, value] : changes) settings.push_back(name + "=" + value);
    return settings;
}

// Ends the child before its program ran, saying why on standard error.
// strerrordesc_np, unlike strerror, takes no locale lock.
[[noreturn]] void failStart(const char* step) {
    const char* reason = strerrordesc_np(errno);
    for (const char* part : {"cannot start the program: ", step, ": ", reason != nullptr ? reason : "?", "\n"}) {
        if (write(STDERR_FILENO, part, std::strlen(part)) < 0) break;
    }
    _exit(127);
}

// The child's side of the start, between vfork and exec: nothing here
// returns, and every failure ends the child with 127.
[[noreturn]] void startChild(const Launch& launch, int slave, StartPlan& plan) {
    if (slave >= 0) {
        if (login_tty(slave) != 0) failStart("login_tty");
    } else {
        setsid();
        if (launch.standardIo >= 0) {
            dup2(launch.standardIo, STDIN_FILENO);
            dup2(launch.standardIo, STDOUT_FILENO);
            // Its hang-up then reaches the program as it does under a BBS.
            if (isatty(STDIN_FILENO) == 1 && ioctl(STDIN_FILENO, TIOCSCTTY, 0) != 0) failStart("TIOCSCTTY");
        }
    }
    if (launch.errorFd >= 0) {
        if (dup2(launch.errorFd, STDERR_FILENO) < 0) failStart("dup2");
    } else if (!launch.errorPath.empty()) {
        const int error = open(launch.errorPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        if (error < 0 || dup2(error, STDERR_FILENO) < 0) failStart(launch.errorPath.c_str());
    } else if (slave < 0) {
        const int nowhere = open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (nowhere < 0 || dup2(nowhere, STDERR_FILENO) < 0) failStart("/dev/null");
    }
    // Out of the way first, so that no target number overwrites a source.
    for (std::size_t i = 0; i < launch.inherited.size(); ++i) {
        plan.moved[i] = fcntl(launch.inherited[i].fd, F_DUPFD_CLOEXEC, kHighDescriptors);
        if (plan.moved[i] < 0) failStart("dup");
    }
    for (std::size_t i = 0; i < launch.inherited.size(); ++i) {
        if (dup2(plan.moved[i], launch.inherited[i].number) < 0) failStart("dup2");
    }
    if (launch.userId >= 0) {
        // The raw calls: libc's would also signal every thread it knows
        // of, and in our memory the child knows ours.
        const auto id = static_cast<uid_t>(launch.userId);
        if (syscall(SYS_setgroups, 0, nullptr) != 0 || syscall(SYS_setgid, id) != 0 || syscall(SYS_setuid, id) != 0)
            failStart("setuid");
    }
    if (chdir(launch.folder.c_str()) != 0) failStart(launch.folder.c_str());
    signal(SIGPIPE, SIG_DFL);
    execvpe(plan.argv[0], plan.argv.data(), plan.envp.empty() ? environ : plan.envp.data());
    failStart(plan.argv[0]);
}

}  // namespace

ChildProcess::ChildProcess(const Launch& launch) {
    if (launch.command.empty()) throw std::invalid_argument("no program to start");
    StartPlan plan;
    plan.words = launch.command;
    plan.argv = pointersTo(plan.words);
    if (!launch.environment.empty()) {
        plan.settings = environmentWith(launch.environment);
        plan.envp = pointersTo(plan.settings);
    }
    plan.moved.resize(launch.inherited.size(), -1);

    if (launch.console) {
        winsize size{};
        size.ws_row = 25;
        size.ws_col = 80;
        if (openpty(&master_, &slave_, nullptr, nullptr, &size) != 0) throw std::runtime_error("openpty failed");
        closeOnExec(master_);
        closeOnExec(slave_);
        fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
        tcgetattr(slave_, &startMode_);
    }
    // vfork copies no page tables: the start measured is the program's, not
    // that of a large parent's fork.
    started_ = monotonicNanos();
    pid_ = vfork();
    if (pid_ == 0) startChild(launch, launch.console ? slave_ : -1, plan);
    if (pid_ < 0) {
        const std::string reason = std::strerror(errno);
        if (master_ >= 0) close(master_);
        if (slave_ >= 0) close(slave_);
        throw std::runtime_error("vfork failed: " + reason);
    }
}

ChildProcess::~ChildProcess() {
    if (!poll()) {
        kill(pid_, SIGKILL);
        wait();
    }
    if (master_ >= 0) close(master_);
    if (slave_ >= 0) close(slave_);
}

std::optional<termios> ChildProcess::consoleMode() const {
    termios mode{};
    if (slave_ < 0 || tcgetattr(slave_, &mode) != 0) return std::nullopt;
    return mode;
}

void ChildProcess::closeConsole() {
    if (master_ >= 0) close(master_);
    master_ = -1;
}

void ChildProcess::signal(int number) const {
    if (!status_) kill(pid_, number);
}

std::optional<int> ChildProcess::poll() { return reap(WNOHANG); }

std::optional<int> ChildProcess::wait() { return reap(0); }

std::optional<int> ChildProcess::reap(int options) {
    if (status_) return status_;
    int status = 0;
    pid_t done = 0;
    do {
        done = waitpid(pid_, &status, options);
    } while (done < 0 && errno == EINTR);
    if (done == pid_) status_ = status;
    return status_;
}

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

}  // namespace dw::harness
