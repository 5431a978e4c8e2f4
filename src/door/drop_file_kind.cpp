#include "door/drop_file_kind.h"

namespace dw {
namespace {

bool contains(std::string_view text, std::string_view part) { return text.find(part) != std::string_view::npos; }

}  // namespace

DropFileKind recogniseDropFile(std::string_view path) {
    if (path.empty()) return DropFileKind::Local;
    DropFileKind kind = DropFileKind::Unrecognised;
    if (contains(path, "DORINFO")) kind = DropFileKind::Dorinfo;
    if (contains(path, "DOOR.SYS")) kind = DropFileKind::DoorSys;
    if (path.ends_with("INFO.BBS")) kind = DropFileKind::InfoBbs;
    if (contains(path, "CALLINF")) kind = DropFileKind::CallInfo;
    if (contains(path, "SF") && contains(path, ".DAT")) kind = DropFileKind::SfDoors;
    if (contains(path, "CHAIN.TXT")) kind = DropFileKind::ChainTxt;
    if (contains(path, "PCBOARD")) kind = DropFileKind::PcBoard;
    if (contains(path, "DOOR32.SYS")) kind = DropFileKind::Door32;
    return kind;
}

}  // namespace dw
