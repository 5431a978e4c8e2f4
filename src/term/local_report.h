#pragma once
// Lines for the sysop alone: written into the local status area and the
// sysop's log, never sent to the caller.
#include <string_view>

#include "term/kit.h"

namespace dw {

inline void reportToSysop(Kit& kit, std::string_view line) {
    if (line.empty()) return;
    kit.status.statusMessage(line.substr(0, 78));
    kit.log.write(line);
}

}  // namespace dw
