#pragma once
// A file put in an outbound box that binkd sends from. The new file goes
// in under its own name; the earlier files it replaces are removed after
// it is there. One that binkd is sending at that moment is sent all the
// same (binkd holds it open), and the new one waits for the next session.
#include <functional>
#include <string>
#include <string_view>

#include "platform/node_files.h"

namespace dw {

// False, with the box as it was, when the file cannot be written.
bool putInOutbox(NodeFiles& files, const std::string& box, const std::string& name, std::string_view bytes);

// Removes the regular files of the box whose names match.
void removeFromBox(NodeFiles& files, const std::string& box, const std::function<bool(const std::string&)>& matches);

}  // namespace dw
