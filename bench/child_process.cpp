#include "child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace dw::bench {

namespace {

void closeOnExec(int fd) { fcntl(fd, F_SETFD, fcntl(fd, F_GETFD) | FD_CLOEXEC); }

std::string readProcFile(pid_t pid, const char* name) {
    std::ifstream file("/proc/" + std::to_string(pid) + "/" + name);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// The number after "label:" in a /proc status text, or 0.
std::int64_t statusField(const std::string& status, const std::string& label) {
    const std::size_t at = status.find("\n" + label + ":");
    if (at == std::string::npos) return 0;
    return std::stoll(status.substr(at + label.size() + 2));
}

}  // namespace

std::int64_t monotonicNanos() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<std::int64_t>(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

ChildProcess::ChildProcess(const Setup& setup) {
    char folder[] = "/tmp/dw-bench-XXXXXX";
    if (mkdtemp(folder) == nullptr) throw std::runtime_error("cannot make a node folder");
    folder_ = folder;
    for (const auto& [name, bytes] : setup.files) std::ofstream(folder_ + "/" + name, std::ios::binary) << bytes;

    int pair[2];
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair) != 0) {
        std::filesystem::remove_all(folder_);
        throw std::runtime_error("cannot make the caller's socket");
    }
    int master = -1;
    int slave = -1;
    winsize size{25, 80, 0, 0};
    if (openpty(&master, &slave, nullptr, nullptr, &size) != 0) {
        close(pair[0]);
        close(pair[1]);
        std::filesystem::remove_all(folder_);
        throw std::runtime_error("cannot open a pseudo-terminal for the console");
    }
    closeOnExec(master);
    closeOnExec(slave);

    // Everything the child needs is ready before the fork: after it, only
    // system calls. vfork copies no page tables, so the start measured is
    // the program's, not that of a large benchmark process's fork.
    std::vector<std::string> words{setup.program};
    words.insert(words.end(), setup.arguments.begin(), setup.arguments.end());
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    const char* program = setup.program.c_str();
    const int peer = pair[1];

    started_ = monotonicNanos();
    pid_ = vfork();
    if (pid_ == 0) {
        setsid();
        if (dup2(slave, STDIN_FILENO) < 0 || dup2(slave, STDOUT_FILENO) < 0 || dup2(slave, STDERR_FILENO) < 0)
            _exit(127);
        ioctl(STDIN_FILENO, TIOCSCTTY, 0);
        // dup2 onto itself would keep close-on-exec set.
        if (peer == kCallerDescriptor) {
            fcntl(peer, F_SETFD, 0);
        } else if (dup2(peer, kCallerDescriptor) < 0) {
            _exit(127);
        }
        if (chdir(folder) != 0) _exit(127);
        execv(program, argv.data());
        _exit(127);
    }
    close(slave);
    close(pair[1]);
    caller_ = pair[0];
    console_ = master;
    if (pid_ < 0) {
        close(caller_);
        close(console_);
        std::filesystem::remove_all(folder_);
        throw std::runtime_error("cannot fork");
    }
    int stop[2];
    if (pipe2(stop, O_CLOEXEC) != 0) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
        close(caller_);
        close(console_);
        std::filesystem::remove_all(folder_);
        throw std::runtime_error("cannot make the drainer's stop pipe");
    }
    stopRead_ = stop[0];
    stopWrite_ = stop[1];
    drainer_ = std::thread(&ChildProcess::drainConsole, this);
}

ChildProcess::~ChildProcess() {
    if (!reaped_) {
        kill(pid_, SIGKILL);
        while (waitpid(pid_, nullptr, 0) < 0 && errno == EINTR) {
        }
    }
    close(stopWrite_);
    drainer_.join();
    close(stopRead_);
    close(caller_);
    close(console_);
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
}

// Reads and drops what the program paints on its console, so that a full
// pseudo-terminal never holds it up. Sleeps until there is output or the
// stop pipe closes: a thousand idle nodes add no wake-ups of their own.
void ChildProcess::drainConsole() {
    char bytes[4096];
    for (;;) {
        pollfd ready[2] = {{console_, POLLIN, 0}, {stopRead_, POLLIN, 0}};
        if (poll(ready, 2, -1) < 0) {
            if (errno == EINTR) continue;
            return;
        }
        if (ready[1].revents != 0) return;
        if (ready[0].revents != 0 && read(console_, bytes, sizeof bytes) <= 0) return;  // every slave side is closed
    }
}

std::int64_t ChildProcess::send(std::string_view bytes) {
    const std::int64_t at = monotonicNanos();
    while (!bytes.empty()) {
        const ssize_t written = ::send(caller_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) throw std::runtime_error("the program's end of the link is gone");
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return at;
}

// Sleeps in poll like any caller's program. (Spinning instead would hold the
// CPU the scheduler likes to wake the program on, and delay it.)
ChildProcess::Answer ChildProcess::readUntil(std::string_view end, int timeoutMillis) {
    const std::int64_t deadline = monotonicNanos() + std::int64_t{timeoutMillis} * 1'000'000;
    std::int64_t lastRead = monotonicNanos();
    char bytes[8192];
    for (;;) {
        if (const std::size_t at = pending_.find(end); at != std::string::npos) {
            Answer answer{pending_.substr(0, at + end.size()), lastRead};
            pending_.erase(0, at + end.size());
            return answer;
        }
        const std::int64_t left = deadline - monotonicNanos();
        if (left <= 0) {
            throw std::runtime_error("the program did not send what was expected within " +
                                     std::to_string(timeoutMillis) + " ms");
        }
        pollfd ready{caller_, POLLIN, 0};
        if (poll(&ready, 1, static_cast<int>(left / 1'000'000) + 1) <= 0) continue;
        const ssize_t count = recv(caller_, bytes, sizeof bytes, MSG_DONTWAIT);
        lastRead = monotonicNanos();
        if (count > 0) {
            pending_.append(bytes, static_cast<std::size_t>(count));
        } else if (count == 0 || (errno != EAGAIN && errno != EINTR)) {
            throw std::runtime_error("the program closed the link before it sent what was expected");
        }
    }
}

std::int64_t ChildProcess::waitForExit() {
    while (waitpid(pid_, nullptr, 0) < 0 && errno == EINTR) {
    }
    reaped_ = true;
    return monotonicNanos();
}

ProcessCounters ChildProcess::counters() const {
    ProcessCounters counters;
    // schedstat: nanoseconds on a CPU, nanoseconds waiting to run, slices.
    std::istringstream(readProcFile(pid_, "schedstat")) >> counters.cpuNanos;
    // stat: utime and stime are fields 14 and 15, the 12th and 13th after the ")" of the name.
    const std::string stat = readProcFile(pid_, "stat");
    if (const std::size_t name = stat.rfind(')'); name != std::string::npos) {
        std::istringstream fields(stat.substr(name + 1));
        std::string skipped;
        for (int field = 3; field < 14; ++field) fields >> skipped;
        std::int64_t user = 0;
        std::int64_t system = 0;
        fields >> user >> system;
        counters.tickedCpuNanos = (user + system) * (1'000'000'000 / sysconf(_SC_CLK_TCK));
    }
    const std::string status = readProcFile(pid_, "status");
    counters.voluntarySwitches = statusField(status, "voluntary_ctxt_switches");
    counters.involuntarySwitches = statusField(status, "nonvoluntary_ctxt_switches");
    return counters;
}

}  // namespace dw::bench
