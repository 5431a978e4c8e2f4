/*
 * Tells the kind of drop file from the last component of its path, first by the DORINFO pattern
 * and then by exact match in a table. The comparison is case-sensitive, so the path must already
 * be upper-cased.
 */
#include "door/drop_file_kind.h"

namespace dw {
namespace {

struct KindName {
    std::string_view name;
    DropFileKind kind;
};

constexpr KindName kKindNames[] = {
    {"DOOR.SYS", DropFileKind::DoorSys},      {"INFO.BBS", DropFileKind::InfoBbs},
    {"CALLINFO.BBS", DropFileKind::CallInfo}, {"SFDOORS.DAT", DropFileKind::SfDoors},
    {"CHAIN.TXT", DropFileKind::ChainTxt},    {"PCBOARD.SYS", DropFileKind::PcBoard},
    {"DOOR32.SYS", DropFileKind::Door32},
};

// The last component; a DOS-style path separates with backslashes.
std::string_view fileName(std::string_view path) {
    const std::size_t separator = path.find_last_of("/\\");
    return separator == std::string_view::npos ? path : path.substr(separator + 1);
}

}  // namespace

DropFileKind recogniseDropFile(std::string_view path) {
    if (path.empty()) return DropFileKind::Local;
    // DORINFO.DEF itself has 11 characters, so the size test demands at least one character
    // between the two parts.
    const std::string_view name = fileName(path);
    // DORINFO1.DEF, and the node-numbered ones: DORINFOA.DEF, DORINFO10.DEF.
    if (name.size() > 11 && name.starts_with("DORINFO") && name.ends_with(".DEF")) return DropFileKind::Dorinfo;
    for (const KindName& k : kKindNames) {
        if (name == k.name) return k.kind;
    }
    // A path ending in a separator has an empty name and ends here too.
    return DropFileKind::Unrecognised;
}

}  // namespace dw
