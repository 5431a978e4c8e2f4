#pragma once
// The door's files on a POSIX file system: DOS-style existence checks,
// whole-file reads, crash-safe replacement and locks shared between nodes.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/platform.h"

namespace dw::posixfiles {

// How many entries that are not directories match path; its last part may
// hold the DOS wildcards * and ?. Names starting with a dot (hidden, and
// the temporaries of writeFileAtomic) match only a pattern that starts
// with a dot.
int countMatches(const std::string& path);

// The file's bytes, at most mostBytes of them (a longer file gives its
// first mostBytes); nullopt when it cannot be opened or read or is not a
// regular file. Opening never blocks, not even on a FIFO.
std::optional<std::string> readFile(const std::string& path, std::size_t mostBytes);

// Replaces the file with bytes through a flushed temporary file renamed
// over it; false on any failure, and then the old file is untouched. A
// symbolic link is written through: its target is replaced and the link
// stays. A new file gets 0644 less the umask, an old one keeps its mode;
// anything but a regular file is refused.
bool writeFileAtomic(const std::string& path, std::string_view bytes);

// Removes the temporaries that writes of path left behind (a process
// killed in the middle of one) once they are more than an hour old.
void removeStaleTemporaries(const std::string& path);

// Sleeps between tries for a lock for about millis; false when the wait is
// to end at once (a stop request).
using LockPause = std::function<bool(int millis)>;
// A plain sleep that no stop request ends.
bool plainPause(int millis);
// How long a lock held elsewhere is waited for.
inline constexpr int kLockWaitMillis = 10'000;

// An exclusive lock on the lock file at path (created when missing; never
// through a link, never anything but a regular file), tried again with a
// growing pause while another process holds it, for waitMillis at most;
// null when it cannot be taken.
std::unique_ptr<FileLock> lockFile(const std::string& path, const LockPause& pause = plainPause,
                                   int waitMillis = kLockWaitMillis);

// That lock tried once, without waiting.
TriedLock tryLockFile(const std::string& path);

}  // namespace dw::posixfiles
