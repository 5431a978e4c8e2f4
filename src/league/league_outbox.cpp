#include "league/league_outbox.h"

#include "league/league_file_names.h"

namespace dw {

bool putInOutbox(Platform& platform, const std::string& box, const std::string& name, std::string_view bytes) {
    const std::string path = box + "/" + name;
    // A save killed part-way leaves a temporary that binkd never sends.
    platform.removeStaleTemporaries(path);
    if (!platform.writeFileAtomic(path, bytes)) return false;
    for (const std::string& other : platform.listFiles(box)) {
        if (supersededBy(other, name)) platform.removeFile(box + "/" + other);
    }
    return true;
}

}  // namespace dw
