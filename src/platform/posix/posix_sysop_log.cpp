// The sysop's log on standard error, and the node folder it names.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/posix/posix_platform.h"

namespace dw {

namespace {

// Two descriptors on one file: the same terminal, pipe or socket.
bool sameFile(int a, int b) {
    struct stat first {
    }, second{};
    return fstat(a, &first) == 0 && fstat(b, &second) == 0 && first.st_dev == second.st_dev &&
           first.st_ino == second.st_ino;
}

// Writes a log line in as few writes as it takes; a log that cannot take it loses it.
void writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = write(fd, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return;
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
}

}  // namespace

std::string PosixPlatform::currentFolder() {
    char path[4096];
    return getcwd(path, sizeof path) != nullptr ? std::string(path) : std::string(".");
}

std::string PosixPlatform::folderWriteProblem(const std::string& folder) {
    return access(folder.c_str(), W_OK | X_OK) == 0 ? std::string() : std::string(std::strerror(errno));
}

void PosixPlatform::logLine(std::string_view line) {
    // Standard error may be the caller's own terminal (a BBS that hands the
    // door one pty for all three): nothing of the log goes there.
    if (callerOnStandardIo_ && (sameFile(STDERR_FILENO, STDIN_FILENO) || sameFile(STDERR_FILENO, STDOUT_FILENO))) {
        return;
    }
    std::string text(line);
    text += '\n';
    if (screen_ && sameFile(STDERR_FILENO, STDOUT_FILENO)) {
        heldLog_.push_back(std::move(text));
        return;
    }
    writeAll(STDERR_FILENO, text);
}

void PosixPlatform::writeHeldLog() {
    for (const std::string& text : heldLog_) writeAll(STDERR_FILENO, text);
    heldLog_.clear();
}

}  // namespace dw
