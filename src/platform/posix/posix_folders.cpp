/*
 * Lists, moves, creates and removes files and folders through direct system calls, holding no
 * state between calls, so order matters only inside a function. Failure comes back as false,
 * nullopt or an empty list, never as an exception thrown for a failed system call. The two
 * listings judge an entry by itself, not by what a link points to, while the permission query and
 * the check for an existing folder follow links.
 */
#include "platform/posix/posix_folders.h"

#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace dw::posixfolders {

// A folder that cannot be opened gives the same empty list as one with no matching files.
std::vector<std::string> listFiles(const std::string& folder) {
    std::vector<std::string> names;
    DIR* dir = opendir(folder.c_str());
    if (dir == nullptr) return names;
    while (const dirent* entry = readdir(dir)) {
        // Drops "." and ".." along with every hidden name.
        if (entry->d_name[0] == '.') continue;
        struct stat info {};
        if (fstatat(dirfd(dir), entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(info.st_mode)) continue;
        names.emplace_back(entry->d_name);
    }
    closedir(dir);
    std::sort(names.begin(), names.end());
    return names;
}

std::vector<FolderEntry> listEntries(const std::string& folder) {
    std::vector<FolderEntry> entries;
    DIR* dir = opendir(folder.c_str());
    if (dir == nullptr) return entries;
    while (const dirent* entry = readdir(dir)) {
        const std::string_view name = entry->d_name;
        // Hidden names stay in this listing, unlike in listFiles.
        if (name == "." || name == "..") continue;
        struct stat info {};
        if (fstatat(dirfd(dir), entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0) continue;
        FolderEntry one{entry->d_name, FolderEntry::Kind::Other, static_cast<std::int64_t>(info.st_mtime)};
        if (S_ISREG(info.st_mode)) one.kind = FolderEntry::Kind::Regular;
        if (S_ISDIR(info.st_mode)) one.kind = FolderEntry::Kind::Folder;
        if (S_ISLNK(info.st_mode)) one.kind = FolderEntry::Kind::Link;
        entries.push_back(std::move(one));
    }
    closedir(dir);
    // readdir promises no order, so sorting by name makes the result repeatable.
    std::sort(entries.begin(), entries.end(),
              [](const FolderEntry& a, const FolderEntry& b) { return a.name < b.name; });
    return entries;
}

bool moveFile(const std::string& from, const std::string& to) {
    if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
    // An existing target gives EEXIST and ends here; only a missing flag or system call goes on to
    // the link.
    if (errno != EINVAL && errno != ENOSYS) return false;
    // A file system without the flag: a hard link fails on an existing name just as well.
    if (::link(from.c_str(), to.c_str()) != 0) return false;
    return ::unlink(from.c_str()) == 0;
}

bool removeFile(const std::string& path) { return ::unlink(path.c_str()) == 0; }

bool makeFolder(const std::string& path) {
    if (::mkdir(path.c_str(), 0755) == 0) return true;
    struct stat info {};
    // EEXIST also comes for a plain file of that name, so stat must confirm a folder.
    return errno == EEXIST && ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// A folder already gone counts as removed; one that still has entries fails.
bool removeFolder(const std::string& path) { return ::rmdir(path.c_str()) == 0 || errno == ENOENT; }

std::optional<unsigned> filePermissions(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
    // Drops the file type bits: 0100644 becomes 0644.
    return static_cast<unsigned>(info.st_mode & 07777);
}

bool createPrivateFile(const std::string& path, std::string_view bytes) {
    // O_EXCL refuses any existing name, so the unlink below can only follow a creation made here.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    // The umask can take bits from open's mode; fchmod sets exactly 0600.
    bool ok = fchmod(fd, 0600) == 0;
    while (ok && !bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        ok = n > 0;
        if (ok) bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    // The call stands before ok so that it runs even after a failed write, as does close.
    ok = fsync(fd) == 0 && ok;
    ok = ::close(fd) == 0 && ok;
    if (!ok) ::unlink(path.c_str());
    return ok;
}

}  // namespace dw::posixfolders
