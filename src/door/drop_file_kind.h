#pragma once
#include <string_view>

#include "door/caller_info.h"

namespace dw {

// Which drop file an upper-cased path names, by its file name (the last
// component) alone: DORINFO*.DEF, or exactly one of the other kinds' names.
// So EXITINFO.BBS is no INFO.BBS, and a folder named like a kind decides
// nothing. An empty path is Local.
DropFileKind recogniseDropFile(std::string_view upperCasedPath);

}  // namespace dw
