#include "platform/posix/posix_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <fnmatch.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>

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

// DOS knows only * and ?: brackets and backslashes are plain characters.
std::string dosPattern(const std::string& name) {
    std::string pattern;
    for (const char c : name) {
        if (c == '[' || c == ']' || c == '\\') pattern += '\\';
        pattern += c;
    }
    return pattern;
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
    const std::string pattern = dosPattern(parts.name);
    int count = 0;
    while (const dirent* entry = readdir(folder)) {
        if (fnmatch(pattern.c_str(), entry->d_name, FNM_PERIOD) != 0) continue;
        if (isNonDirectory(dirfd(folder), entry->d_name)) ++count;
    }
    closedir(folder);
    return count;
}

std::optional<std::string> readFile(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    std::string bytes;
    char chunk[16384];
    for (;;) {
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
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
    const PathParts parts = splitPath(path);
    if (parts.name.empty()) return false;
    struct stat old {};
    const mode_t mode = ::stat(path.c_str(), &old) == 0 ? (old.st_mode & 0777)
                                                        : (0644 & ~currentUmask());
    // A dot name keeps the temporary out of the door's wildcard matches.
    std::string temporary = parts.folder + "/." + parts.name + ".XXXXXX";
    const int fd = mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) return false;
    bool ok = fchmod(fd, mode) == 0 && writeAll(fd, bytes) && fsync(fd) == 0;
    ok = (::close(fd) == 0) && ok;
    if (!ok || ::rename(temporary.c_str(), path.c_str()) != 0) {
        ::unlink(temporary.c_str());
        return false;
    }
    syncFolder(parts.folder);
    return true;
}

std::unique_ptr<FileLock> lockFile(const std::string& path) {
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOCTTY | O_CLOEXEC, 0644);
    // A lock file that exists but may not be written can still be locked.
    if (fd < 0) fd = ::open(path.c_str(), O_RDONLY | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return nullptr;
    while (flock(fd, LOCK_EX) != 0) {
        if (errno != EINTR) {
            ::close(fd);
            return nullptr;
        }
    }
    return std::make_unique<PosixFileLock>(fd);
}

}  // namespace dw::posixfiles
