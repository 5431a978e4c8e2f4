/*
 * Looks players up in a text file and appends new ones, reading the file afresh on each call. find
 * takes no lock, so its answer may be out of date by the time add runs. add therefore locks, reads
 * and looks again before it rewrites the whole file.
 */
#include "door/users_file.h"

#include "door/text_file.h"
#include "text/upper_case.h"

namespace dw {

std::optional<std::string> storedHash(std::string_view contents, std::string_view name) {
    const std::string wanted = upperCase(name);
    while (!contents.empty()) {
        const std::size_t end = contents.find('\n');
        const std::string_view line = contents.substr(0, end);
        // A last line without a newline must end the loop here: npos + 1 wraps to 0, which would
        // give the same text again for ever.
        contents = end == std::string_view::npos ? std::string_view() : contents.substr(end + 1);
        const std::size_t tab = line.find('\t');
        if (tab == std::string_view::npos) continue;  // not a player's line; kept as it is
        if (upperCase(line.substr(0, tab)) == wanted) return std::string(line.substr(tab + 1));
    }
    return std::nullopt;
}

// Nullopt only for a file that exists and cannot be read: rewriting it
// would lose every player in it.
std::optional<std::string> UsersFile::contents() {
    if (std::optional<std::string> bytes = readTextFile(platform_, kUsersFileName)) return bytes;
    // A file over readTextFile's limit also ends up here, and so counts as unreadable, not as
    // absent.
    if (platform_.countMatches(kUsersFileName) > 0) return std::nullopt;
    return std::string();
}

UsersFile::Found UsersFile::find(std::string_view name) {
    const std::optional<std::string> bytes = contents();
    if (!bytes) return {Lookup::Unreadable, {}};
    std::optional<std::string> hash = storedHash(*bytes, name);
    if (!hash) return {Lookup::New, {}};
    return {Lookup::Known, std::move(*hash)};
}

UsersFile::Added UsersFile::add(std::string_view name, std::string_view hash) {
    const std::unique_ptr<FileLock> lock = platform_.lockFile(kUsersLockName);
    if (!lock) return Added::Failed;
    std::optional<std::string> bytes = contents();
    if (!bytes) return Added::Failed;
    if (storedHash(*bytes, name)) return Added::Taken;
    // Without this, the new name would run on from the end of an unfinished last line.
    if (!bytes->empty() && bytes->back() != '\n') *bytes += '\n';
    *bytes += std::string(name) + '\t' + std::string(hash) + '\n';
    return platform_.writeFileAtomic(kUsersFileName, *bytes) ? Added::Added : Added::Failed;
}

}  // namespace dw
