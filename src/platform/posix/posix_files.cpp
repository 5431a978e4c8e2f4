#include "platform/posix/posix_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <fstream>

#include "platform/dos_wildcard.h"

namespace dw::posixfiles {

namespace {

struct PathParts {
    std::string folder;
    std::string name;
};

// The folder a path's last part lives in ("." when it names none) and that part.
PathParts splitPath(const std::string& path) {
    const auto slash = path.rfind('/');
    if (slash == std::string::npos) return {".", path};
    return {slash == 0 ? "/" : path.substr(0, slash), path.substr(slash + 1)};
}

bool isNonDirectory(int folderFd, const char* name) {
    struct stat info {};
    return fstatat(folderFd, name, &info, 0) == 0 && !S_ISDIR(info.st_mode);
}

// The process's umask, read without changing it where /proc tells it.
mode_t currentUmask() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("Umask:", 0) == 0) {
            return static_cast<mode_t>(std::strtoul(line.c_str() + 6, nullptr, 8));
        }
    }
    const mode_t mask = umask(022);
    umask(mask);
    return mask;
}

bool writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// Makes a finished rename survive a crash. Some file systems cannot sync
// a folder; the new file is in place all the same.
void syncFolder(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    fsync(fd);
    ::close(fd);
}

// The name of a temporary of writeFileAtomic for name, without its six
// random characters.
std::string temporaryPrefix(const std::string& name) { return "." + name + "."; }

// Where a write to path lands: path, or the end of its chain of symbolic
// links (which need not exist yet); nullopt for a chain that loops.
std::optional<std::string> writeTarget(std::string path) {
    constexpr int kMostLinks = 40;  // as the kernel follows
    for (int hop = 0; hop < kMostLinks; ++hop) {
        struct stat info {};
        if (::lstat(path.c_str(), &info) != 0) {
            if (errno == ENOENT) return path;
            return std::nullopt;
        }
        if (!S_ISLNK(info.st_mode)) return path;
        std::string link(PATH_MAX, '\0');
        const ssize_t n = ::readlink(path.c_str(), link.data(), link.size());
        if (n <= 0 || static_cast<std::size_t>(n) >= link.size()) return std::nullopt;
        link.resize(static_cast<std::size_t>(n));
        if (link.front() == '/') {
            path = link;
        } else {
            path = splitPath(path).folder;
            path += '/';
            path += link;
        }
    }
    return std::nullopt;
}

// Opens a file to read without blocking (a FIFO or a device would) and
// keeps it only when it is a regular file.
int openRegular(const std::string& path, int flags, mode_t mode = 0) {
    const int fd = ::open(path.c_str(), flags | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, mode);
    if (fd < 0) return -1;
    struct stat info {};
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return -1;
    }
    return fd;
}

class PosixFileLock final : public FileLock {
public:
    explicit PosixFileLock(int fd) : fd_(fd) {}
    PosixFileLock(const PosixFileLock&) = delete;
    PosixFileLock& operator=(const PosixFileLock&) = delete;
    ~PosixFileLock() override { ::close(fd_); }

private:
    int fd_;
};

}  // namespace

int countMatches(const std::string& path) {
    if (path.empty()) return 0;
    const PathParts parts = splitPath(path);
    if (parts.name.find_first_of("*?") == std::string::npos) {
        return isNonDirectory(AT_FDCWD, path.c_str()) ? 1 : 0;
    }
    DIR* folder = opendir(parts.folder.c_str());
    if (folder == nullptr) return 0;
    int count = 0;
    while (const dirent* entry = readdir(folder)) {
        if (!dosNameMatches(parts.name, entry->d_name)) continue;
        if (isNonDirectory(dirfd(folder), entry->d_name)) ++count;
    }
    closedir(folder);
    return count;
}

std::optional<std::string> readFile(const std::string& path, std::size_t mostBytes) {
    const int fd = openRegular(path, O_RDONLY);
    if (fd < 0) return std::nullopt;
    std::string bytes;
    char chunk[16384];
    while (bytes.size() < mostBytes) {
        const ssize_t n = ::read(fd, chunk, std::min(sizeof chunk, mostBytes - bytes.size()));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            ::close(fd);
            return std::nullopt;
        }
        if (n == 0) break;
        bytes.append(chunk, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return bytes;
}

bool writeFileAtomic(const std::string& path, std::string_view bytes) {
    // A sysop may link the file to shared storage: the link must stay.
    const std::optional<std::string> target = writeTarget(path);
    if (!target) return false;
    const PathParts parts = splitPath(*target);
    if (parts.name.empty()) return false;
    struct stat old {};
    mode_t mode = 0644 & ~currentUmask();
    if (::lstat(target->c_str(), &old) == 0) {
        if (!S_ISREG(old.st_mode)) return false;
        mode = old.st_mode & 0777;
    }
    // A dot name keeps the temporary out of the door's wildcard matches.
    std::string temporary = parts.folder + "/" + temporaryPrefix(parts.name) + "XXXXXX";
    const int fd = mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) return false;
    bool ok = fchmod(fd, mode) == 0 && writeAll(fd, bytes) && fsync(fd) == 0;
    ok = (::close(fd) == 0) && ok;
    if (!ok || ::rename(temporary.c_str(), target->c_str()) != 0) {
        ::unlink(temporary.c_str());
        return false;
    }
    syncFolder(parts.folder);
    return true;
}

void removeStaleTemporaries(const std::string& path) {
    const std::optional<std::string> target = writeTarget(path);
    if (!target) return;
    const PathParts parts = splitPath(*target);
    const std::string prefix = temporaryPrefix(parts.name);
    constexpr std::size_t kRandomPart = 6;  // mkostemp's XXXXXX
    constexpr std::time_t kStaleSeconds = 3600;
    DIR* folder = opendir(parts.folder.c_str());
    if (folder == nullptr) return;
    const std::time_t now = std::time(nullptr);
    while (const dirent* entry = readdir(folder)) {
        const std::string name = entry->d_name;
        if (name.size() != prefix.size() + kRandomPart || name.compare(0, prefix.size(), prefix) != 0) continue;
        struct stat info {};
        if (fstatat(dirfd(folder), name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) continue;
        // Only our own kind of file, and never one a live save may still be writing.
        if (!S_ISREG(info.st_mode) || info.st_uid != geteuid() || now - info.st_mtime <= kStaleSeconds) continue;
        unlinkat(dirfd(folder), name.c_str(), 0);
    }
    closedir(folder);
}

bool plainPause(int millis) {
    timespec pause{millis / 1000, static_cast<long>(millis % 1000) * 1'000'000};
    while (nanosleep(&pause, &pause) != 0 && errno == EINTR) {
    }
    return true;
}

std::unique_ptr<FileLock> lockFile(const std::string& path, const LockPause& pause, int waitMillis) {
    // Never through a link: the door must not create or lock a file elsewhere.
    int fd = openRegular(path, O_RDWR | O_CREAT | O_NOFOLLOW, 0644);
    // A lock file that exists but may not be written can still be locked.
    if (fd < 0) fd = openRegular(path, O_RDONLY | O_NOFOLLOW);
    if (fd < 0) return nullptr;
    using Clock = std::chrono::steady_clock;
    const Clock::time_point giveUp = Clock::now() + std::chrono::milliseconds(waitMillis);
    int pauseMillis = 2;
    while (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const bool held = errno == EWOULDBLOCK;
        if ((!held && errno != EINTR) || Clock::now() >= giveUp || (held && !pause(pauseMillis))) {
            ::close(fd);
            return nullptr;
        }
        if (held) pauseMillis = std::min(pauseMillis * 2, 100);
    }
    return std::make_unique<PosixFileLock>(fd);
}

TriedLock tryLockFile(const std::string& path) {
    int fd = openRegular(path, O_RDWR | O_CREAT | O_NOFOLLOW, 0600);
    if (fd < 0) fd = openRegular(path, O_RDONLY | O_NOFOLLOW);
    if (fd < 0) return {};
    while (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EINTR) continue;
        const bool held = errno == EWOULDBLOCK;
        ::close(fd);
        return {held ? TriedLock::Outcome::Held : TriedLock::Outcome::Unavailable, nullptr};
    }
    return {TriedLock::Outcome::Taken, std::make_unique<PosixFileLock>(fd)};
}

}  // namespace dw::posixfiles
