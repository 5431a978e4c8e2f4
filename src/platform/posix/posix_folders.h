#pragma once
// Folders of files that other programs fill and empty (a mailer's boxes):
// listing, moving aside without replacing, removing, and private files.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.h"

namespace dw::posixfolders {

// Regular files only, by name, sorted; dot names are temporaries and left out.
std::vector<std::string> listFiles(const std::string& folder);
// Every entry, dot names too (not "." and ".."), links not followed, sorted by name.
std::vector<FolderEntry> listEntries(const std::string& folder);
// A rename that never replaces a file already at to.
bool moveFile(const std::string& from, const std::string& to);
bool removeFile(const std::string& path);
// True when the folder exists afterwards (made now or before).
bool makeFolder(const std::string& path);
// An empty folder removed; true when none is there afterwards.
bool removeFolder(const std::string& path);
std::optional<unsigned> filePermissions(const std::string& path);
// O_EXCL with mode 0600, written whole and flushed; a part-written file is removed.
bool createPrivateFile(const std::string& path, std::string_view bytes);

}  // namespace dw::posixfolders
