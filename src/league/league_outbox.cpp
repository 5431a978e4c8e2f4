#include "league/league_outbox.h"

#include "league/league_file_names.h"

namespace dw {

namespace {

std::string pathIn(const std::string& box, const std::string& name) {
    std::string path = box;
    path += '/';
    path += name;
    return path;
}

// A killed write of a league file leaves ".NAME.XXXXXX" under a name no
// later write uses again; the platform removes such leftovers once they are
// too old to be a live write's.
void removeLeftovers(NodeFiles& files, const std::string& box) {
    constexpr std::size_t kRandomPart = 7;  // ".XXXXXX"
    for (const FolderEntry& entry : files.listEntries(box)) {
        const std::string& name = entry.name;
        if (!name.starts_with('.') || name.size() <= kRandomPart + 1) continue;
        const std::string written = name.substr(1, name.size() - 1 - kRandomPart);
        if (isLeagueFileName(written)) files.removeStaleTemporaries(pathIn(box, written));
    }
}

}  // namespace

bool putInOutbox(NodeFiles& files, const std::string& box, const std::string& name, std::string_view bytes) {
    removeLeftovers(files, box);
    if (!files.writeFileAtomic(pathIn(box, name), bytes)) return false;
    removeFromBox(files, box, [&](const std::string& other) { return supersededBy(other, name); });
    return true;
}

void removeFromBox(NodeFiles& files, const std::string& box, const std::function<bool(const std::string&)>& matches) {
    for (const std::string& name : files.listFiles(box)) {
        if (matches(name)) files.removeFile(pathIn(box, name));
    }
}

}  // namespace dw
