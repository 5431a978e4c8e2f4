#pragma once
// The door's files on a POSIX file system: DOS-style existence checks,
// whole-file reads, crash-safe replacement and locks shared between nodes.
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

// The whole file as bytes; nullopt when it cannot be opened or read.
std::optional<std::string> readFile(const std::string& path);

// Replaces the file with bytes through a flushed temporary file renamed
// over it; false on any failure, and then the old file is untouched.
bool writeFileAtomic(const std::string& path, std::string_view bytes);

// An exclusive lock on the lock file at path (created when missing),
// waiting for any other holder; null when it cannot be taken.
std::unique_ptr<FileLock> lockFile(const std::string& path);

}  // namespace dw::posixfiles
