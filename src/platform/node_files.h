#pragma once
// The node folder's files as the records, the league and the screens use
// them, with the local date they go by and the sysop's log line their
// problems are told in. The machine (Platform) is one; a consumer that
// needs no more of the machine takes only this.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/calendar.h"
#include "platform/date_time.h"

namespace dw {

// An advisory lock held for as long as the object lives.
class FileLock {
public:
    virtual ~FileLock() = default;
};

// One entry of a folder as a mailer's box is read.
struct FolderEntry {
    enum class Kind { Regular, Folder, Link, Other };  // Other: a FIFO, a socket, a device
    std::string name;
    Kind kind = Kind::Regular;
    std::int64_t modifiedSeconds = 0;  // on the wall clock, as wallSeconds() counts
};

class NodeFiles {
public:
    virtual ~NodeFiles() = default;

    // The local date and time, on the wall clock, which may step.
    virtual DateTime now() = 0;
    // Seconds since 1970 on the wall clock: what times kept from one call
    // to the next are counted in. Like the wall clock it may step.
    virtual std::int64_t wallSeconds() {
        const DateTime t = now();
        return daysFromCivil(t.year, t.month, t.day) * 86'400 + t.hour * 3'600 + t.minute * 60 + t.second;
    }
    // One line of the sysop's log (standard error), without its newline.
    // It never reaches the caller, even where standard error is the
    // caller's terminal.
    virtual void logLine(std::string_view line) = 0;

    // Files, by the path as given.
    virtual int countMatches(const std::string& path) = 0;  // DOS wildcards * and ?
    // The file's bytes, at most mostBytes of them: a caller that must know a
    // file is longer asks for one byte more than it takes. Nullopt when it
    // cannot be read or is not a regular file (a FIFO, a device, a folder).
    virtual std::optional<std::string> readFile(const std::string& path, std::size_t mostBytes) = 0;
    // Replaces a whole file safely: a temporary file in the same folder,
    // flushed and renamed over the old one. False on any failure, and then
    // the old file is untouched.
    // A symbolic link is written through to its target and kept.
    virtual bool writeFileAtomic(const std::string& path, std::string_view bytes) = 0;
    // Removes what writes of path left behind when a killed process could
    // not finish them, once those are old enough to be no live write's.
    virtual void removeStaleTemporaries(const std::string& /*path*/) {}
    // Holds an advisory lock shared by every node on the lock file at
    // path until the returned object is destroyed; null when it fails. A
    // lock held elsewhere is waited for a few seconds at most, and a stop
    // request ends the wait at once.
    virtual std::unique_ptr<FileLock> lockFile(const std::string& path) = 0;

    // The names of the regular files in folder, sorted, dot names left
    // out (they are temporaries); empty when it cannot be read.
    virtual std::vector<std::string> listFiles(const std::string& /*folder*/) { return {}; }
    // Every entry of folder, dot names too, links not followed, sorted by name.
    virtual std::vector<FolderEntry> listEntries(const std::string& /*folder*/) { return {}; }
    // Renames a file, never over one that exists; false when it cannot.
    virtual bool moveFile(const std::string& /*from*/, const std::string& /*to*/) { return false; }
    virtual bool removeFile(const std::string& /*path*/) { return false; }
    // Creates a folder; true when it is there afterwards.
    virtual bool makeFolder(const std::string& /*path*/) { return false; }
    // Removes an empty folder; true when it is not there afterwards.
    virtual bool removeFolder(const std::string& /*path*/) { return false; }
    // The permission bits of a regular file; nullopt when there is none.
    virtual std::optional<unsigned> filePermissions(const std::string& /*path*/) { return std::nullopt; }
    // Creates a new file that only its owner may read or write (0600);
    // false when it exists already or cannot be written whole.
    virtual bool createPrivateFile(const std::string& /*path*/, std::string_view /*bytes*/) { return false; }
};

}  // namespace dw
