#pragma once
#include <string_view>

#include "door/caller_info.h"

namespace dw {

// Which drop file an upper-cased path names, by its text alone. The rules
// are tried in the order of their codes and the last one that matches wins,
// so CALLINFO.BBS is CallInfo although it also ends with INFO.BBS. An empty
// path is Local.
DropFileKind recogniseDropFile(std::string_view upperCasedPath);

}  // namespace dw
